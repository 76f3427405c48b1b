// Helpers shared by the unit tests.
#ifndef TILECUT_TEST_CAPTURE_H
#define TILECUT_TEST_CAPTURE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "types.h"

// A stream whose bytes the test can read back.
class Capture {
  public:
    Capture() : fp_(open_memstream(&data_, &size_)) {}
    ~Capture() {
        std::fclose(fp_);
        std::free(data_);
    }
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    FILE *fp() const { return fp_; }
    std::string text() {
        std::fflush(fp_);
        return std::string(data_, size_);
    }

  private:
    char *data_ = nullptr;
    size_t size_ = 0;
    FILE *fp_;
};

// A map buffer holding the given rows of cells at (x, y), zero elsewhere,
// and the bounds of that rectangle.
struct Fixture {
    unsigned char buf[MAP_BYTES] = {};
    Bounds bounds = {0, 0, 0, 0};

    Fixture(int x, int y, const std::vector<std::vector<int>> &rows) {
        bounds = {x, y, rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()),
                  static_cast<int32_t>(rows.size())};
        for (size_t r = 0; r < rows.size(); r++)
            for (size_t c = 0; c < rows[r].size(); c++)
                buf[x + (y + static_cast<int>(r)) * MAP_PITCH + static_cast<int>(c)] =
                    static_cast<unsigned char>(rows[r][c]);
    }
};

#endif
