#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "map/map.h"

namespace {

// Loads a map stream holding len bytes, byte n being n * 7 + 1.
std::vector<unsigned char> load_bytes(size_t len) {
    FILE *fp = std::tmpfile();
    for (size_t n = 0; n < len; n++)
        std::fputc(static_cast<int>((n * 7 + 1) & 0xFF), fp);
    std::rewind(fp);
    std::vector<unsigned char> buf(MAP_BYTES, 0xEE);
    EXPECT_TRUE(load_map(fp, buf.data()));
    std::fclose(fp);
    return buf;
}

TEST(LoadMap, FillsFromFileAndZeroesTheRest) {
    for (size_t len : {size_t(0), size_t(1024), size_t(2048), size_t(5000)}) {
        std::vector<unsigned char> buf = load_bytes(len);
        for (size_t n = 0; n < MAP_BYTES; n++) {
            unsigned want = n < len ? ((n * 7 + 1) & 0xFF) : 0;
            ASSERT_EQ(buf[n], want) << "file of " << len << " bytes, index " << n;
        }
    }
}

TEST(LoadMap, ReportsReadErrors) {
    FILE *fp = std::fopen(".", "rb");  // a folder opens, but reading it fails
    ASSERT_NE(fp, nullptr);
    unsigned char buf[MAP_BYTES];
    EXPECT_FALSE(load_map(fp, buf));
    EXPECT_EQ(errno, EISDIR);
    std::fclose(fp);
}

TEST(CellIndex, RunsOnLinearlyAcrossMapRows) {
    struct {
        Bounds r;
        std::vector<long long> want;  // indexes in scan order
    } cases[] = {
        {{30, 0, 4, 1}, {30, 31, 32, 33}},
        {{0, 0, 34, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                         32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                         49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65}},
        {{40, 1, 2, 2}, {72, 73, 104, 105}},  // x past the row's end
        {{-3, 1, 2, 1}, {29, 30}},            // a negative x reaches back a row
    };
    for (const auto &c : cases) {
        std::vector<long long> got;
        for (int row = 0; row < c.r.h; row++)
            for (int col = 0; col < c.r.w; col++)
                got.push_back(cell_index(c.r, row, col));
        EXPECT_EQ(got, c.want) << c.r.x << "," << c.r.y << "," << c.r.w << "," << c.r.h;
    }
}

TEST(RectInMap, FirstAndLastCellMustLieInTheBuffer) {
    struct {
        Bounds r;
        bool inside;
    } cases[] = {
        {{0, 63, 32, 1}, true},   // the last row, indexes 2016 to 2047
        {{0, 63, 33, 1}, false},  // one past the end
        {{0, 0, 2048, 1}, true},
        {{0, 0, 32, 64}, true},
        {{0, 0, 32, 65}, false},
        {{-1, 0, 1, 1}, false},   // one before the start
        {{-32, 1, 1, 1}, true},   // index 0
        {{INT32_MIN, 67108864, 1, 1}, true},    // index 0, though 32 * y overflows 32 bits
        {{INT32_MAX, INT32_MAX, 1, 1}, false},
        {{0, 0, INT32_MAX, INT32_MAX}, false},
        {{5000, 5000, 0, 3}, true},             // no cells: nothing is read
        {{-9, -9, 3, -1}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rect_in_map(c.r), c.inside) << c.r.x << "," << c.r.y << "," << c.r.w << "," << c.r.h;
}

}  // namespace
