#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "capture.h"
#include "emit/emit.h"

namespace {

using Rows = std::vector<std::vector<int>>;

const time_t WHEN = 1700000000;

std::string plain(const Fixture &f) {
    Capture out;
    emit_plain(out.fp(), f.buf, f.bounds);
    return out.text();
}

std::string packed(const Fixture &f) {
    Capture out;
    emit_packed(out.fp(), f.buf, f.bounds);
    return out.text();
}

TEST(Emit, HeaderFileInFull) {
    Capture out;
    emit_header(out.fp(), "title", Bounds{0, 4, 12, -3}, WHEN);
    EXPECT_EQ(out.text(), std::string("/*\n * title.h\n * ") + std::ctime(&WHEN) +
                              " */\n"
                              "#ifndef title_H_INCLUDED\n"
                              "#define title_H_INCLUDED\n"
                              "#define title_W 12\n"
                              "#define title_H -3\n"
                              "extern const unsigned char title[];\n"
                              "#endif\n");
}

TEST(Emit, SourceFileInFull) {
    Fixture f(1, 2, {{10, 171}});
    Capture out;
    emit_source_head(out.fp(), "my-lvl", WHEN);  // the name goes in unchanged
    emit_plain(out.fp(), f.buf, f.bounds);
    emit_source_tail(out.fp());
    EXPECT_EQ(out.text(), std::string("/*\n * my-lvl.c\n * ") + std::ctime(&WHEN) +
                              " */\n"
                              "const unsigned char my-lvl[] = {\n"
                              "0x0a,0xab,\n"
                              "};\n");
}

TEST(Emit, CellLiteralIsLowercaseTwoDigits) {
    Capture out;
    for (unsigned v : {0u, 9u, 10u, 171u, 255u})
        put_cell(out.fp(), v);
    EXPECT_EQ(out.text(), "0x00,0x09,0x0a,0xab,0xff,");
}

TEST(Emit, PlainListingOneLinePerRow) {
    EXPECT_EQ(plain(Fixture(0, 0, {{5, 5, 5}, {5, 7, 7}})), "0x05,0x05,0x05,\n0x05,0x07,0x07,\n");
    EXPECT_EQ(plain(Fixture(0, 0, {{0x80, 0xFF}})), "0x80,0xff,\n");  // every value as it is

    Fixture f(0, 0, {});
    f.bounds = {3, 3, 0, 2};
    EXPECT_EQ(plain(f), "\n\n");  // rows without columns still end
    f.bounds = {3, 3, -4, 2};
    EXPECT_EQ(plain(f), "\n\n");
    f.bounds = {3, 3, 5, 0};
    EXPECT_EQ(plain(f), "");
    f.bounds = {3, 3, 5, -1};
    EXPECT_EQ(plain(f), "");
}

struct PackCase {
    Rows cells;
    const char *listing;  // lines joined, each with its newline
};

TEST(Emit, PackedListing) {
    const PackCase cases[] = {
        {{{5, 5, 5}, {5, 7, 7}}, "0xc5,\n0x47,\n"},
        {{{1, 2, 2, 2}}, "0x01,\n0x82,\n"},
        {{{16, 16, 16, 16, 16, 16, 16, 16, 16}}, "0xd0,0xd0,0x10,\n"},
        {{{16, 16, 16, 16, 16, 16, 16, 16}}, "0xd0,0xd0,\n"},
        {{{3, 3}, {3, 3}, {3, 4}}, "0xc3,0x03,\n0x04,\n"},  // rows that close no run add no line
        {{{1, 1, 2}, {3, 3, 3}, {3, 1, 1}}, "0x41,\n0x02,\n0xc3,\n0x41,\n"},
        {{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, "0xc9,0xc9,0x09,\n"},
        {{{1, 2, 3, 4}}, "0x01,0x02,0x03,\n0x04,\n"},
        {{{1, 2}, {3, 4}}, "0x01,\n0x02,0x03,\n0x04,\n"},  // a run goes on the line that ends it
        {{{63, 63, 0}}, "0x7f,\n0x00,\n"},
        {{{7}}, "0x07,\n"},
    };
    for (const PackCase &c : cases)
        EXPECT_EQ(packed(Fixture(2, 5, c.cells)), c.listing) << c.listing;
}

TEST(Emit, PackedListingRunsOnAcrossMapRows) {
    // 34 wide: the last two cells of each row are the first two of the next.
    Fixture f(0, 0, {});
    f.buf[32] = 1;
    f.buf[33] = 1;
    f.bounds = {0, 0, 34, 2};
    // Row 0 meets the first 1 and closes 32 zeros; row 1 closes the four
    // 1s (two seen in each row); the 32 zeros after them end the listing.
    const std::string zeros = "0xc0,0xc0,0xc0,0xc0,0xc0,0xc0,0xc0,0xc0,\n";
    EXPECT_EQ(packed(f), zeros + "0xc1,\n" + zeros);
}

TEST(Emit, PackedListingWithoutCellsIsEmptyAnywhere) {
    Fixture f(0, 0, {});
    for (Bounds b : {Bounds{0, 0, 0, 2}, Bounds{-5000, 90000, 3, 0}, Bounds{INT32_MAX, 0, 0, 0}}) {
        f.bounds = b;
        EXPECT_EQ(packed(f), "");
    }
}

TEST(Emit, FindUnpackableGivesFirstCellInScanOrder) {
    Fixture f(4, 2, {{1, 63, 2}, {64, 0, 0xFF}});
    int index = -1;
    ASSERT_TRUE(find_unpackable(f.buf, f.bounds, &index));
    EXPECT_EQ(index, 4 + 3 * 32);

    // Packed, these would merge the cell's top bits with the run length.
    Fixture merge(0, 0, {{0x01, 0x01, 0x41}});
    ASSERT_TRUE(find_unpackable(merge.buf, merge.bounds, &index));
    EXPECT_EQ(index, 2);
    Fixture pair(0, 0, {{0x41, 0x41}});
    ASSERT_TRUE(find_unpackable(pair.buf, pair.bounds, &index));
    EXPECT_EQ(index, 0);

    Fixture ok(4, 2, {{1, 63, 2}, {0, 0, 0}});
    EXPECT_FALSE(find_unpackable(ok.buf, ok.bounds, &index));
}

}  // namespace

namespace {

// A stream on a full disk: every write fails, and the test counts them.
class FullDisk {
  public:
    FullDisk() {
        cookie_io_functions_t io = {};
        io.write = [](void *self, const char *, size_t) -> ssize_t {
            static_cast<FullDisk *>(self)->writes++;
            errno = ENOSPC;
            return -1;
        };
        fp_ = fopencookie(this, "w", io);
        setvbuf(fp_, nullptr, _IOFBF, 64);
    }
    ~FullDisk() { std::fclose(fp_); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    FILE *fp() const { return fp_; }
    int writes = 0;

  private:
    FILE *fp_;
};

TEST(Emit, ListingsStopAtTheFirstFailedWrite) {
    // Many rows of nothing, and a whole map of alternating cells: either
    // would try the disk again for every buffer's worth.
    Fixture empty_rows(0, 0, {});
    empty_rows.bounds = {0, 0, 0, 1000000};
    Fixture alternating(0, 0, Rows(64, std::vector<int>(32, 0)));
    for (int i = 0; i < MAP_BYTES; i++)
        alternating.buf[i] = static_cast<unsigned char>(i % 2);
    const struct {
        const char *what;
        bool (*emit)(FILE *, const unsigned char *, const Bounds &);
        const Fixture &f;
    } cases[] = {
        {"plain, rows without cells", emit_plain, empty_rows},
        {"plain, whole map", emit_plain, alternating},
        {"packed, whole map", emit_packed, alternating},
    };
    for (const auto &c : cases) {
        FullDisk disk;
        EXPECT_FALSE(c.emit(disk.fp(), c.f.buf, c.f.bounds)) << c.what;
        EXPECT_EQ(disk.writes, 1) << c.what;
        EXPECT_TRUE(std::ferror(disk.fp())) << c.what;
    }
}

}  // namespace
