#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "emit/emit.h"
#include "testfiles.h"

#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"

namespace {

std::vector<unsigned char> literals(const std::string &listing) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(read_literals(listing, &bytes)) << listing;
    return bytes;
}

// Runs of random length and value, so that runs of every length occur.
void fill_map(std::mt19937 &rng, unsigned char *buf) {
    const int palette = std::uniform_int_distribution<int>(1, 64)(rng);
    for (int i = 0; i < MAP_BYTES;) {
        int len = std::uniform_int_distribution<int>(1, 14)(rng);
        auto v = static_cast<unsigned char>(std::uniform_int_distribution<int>(0, palette - 1)(rng));
        for (; len > 0 && i < MAP_BYTES; len--)
            buf[i++] = v;
    }
}

// A rectangle with cells that lies in the buffer, often at its edges, with
// rows wider than a map row and columns past 31 or below 0.
Bounds random_rect(std::mt19937 &rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int h = pick(0, 3) == 0 ? 64 : pick(1, 64);
    const int room = MAP_BYTES - MAP_PITCH * (h - 1);  // for first index plus width
    const int first = pick(0, 3) == 0 ? 0 : pick(0, room - 1);
    const int w = pick(0, 3) == 0 ? room - first : pick(1, std::min(room - first, 80));
    const int shift = pick(-2, 2);  // the same first cell, spelled with another x and y
    return Bounds{first % MAP_PITCH + MAP_PITCH * shift, first / MAP_PITCH - shift, w, h};
}

TEST(RoundTrip, PackedDecodesToPlainAndIsNeverLonger) {
    std::mt19937 rng(20261222);
    unsigned char buf[MAP_BYTES];
    for (int trial = 0; trial < 3000; trial++) {
        if (trial % 20 == 0)
            fill_map(rng, buf);
        const Bounds b = random_rect(rng);
        Capture plain_out;
        Capture packed_out;
        emit_plain(plain_out.fp(), buf, b);
        emit_packed(packed_out.fp(), buf, b);
        const std::vector<unsigned char> plain = literals(plain_out.text());
        std::vector<unsigned char> packed = literals(packed_out.text());
        const unsigned count = static_cast<unsigned>(b.w) * static_cast<unsigned>(b.h);
        ASSERT_EQ(plain.size(), count);
        ASSERT_LE(packed.size(), count);

        std::vector<unsigned char> cells(count + 1, 0xAA);  // one guard byte
        const unsigned used = tilecut_unpack(cells.data(), count, packed.data());
        ASSERT_EQ(used, packed.size()) << "trial " << trial;
        ASSERT_EQ(cells[count], 0xAA) << "wrote past the count";
        cells.pop_back();
        ASSERT_EQ(cells, plain) << "trial " << trial << ": " << b.x << "," << b.y << "," << b.w
                                << "," << b.h;
    }
}

TEST(Unpack, CutsTheLastRunAtTheCount) {
    const unsigned char packed[] = {0xC5, 0x87};  // four 5s, three 7s
    unsigned char cells[8];
    for (unsigned count : {0u, 3u, 4u, 6u, 7u}) {
        std::fill(std::begin(cells), std::end(cells), 0xAA);
        const unsigned used = tilecut_unpack(cells, count, packed);
        EXPECT_EQ(used, count == 0 ? 0u : count <= 4 ? 1u : 2u) << count;
        for (unsigned i = 0; i < 8; i++)
            EXPECT_EQ(cells[i], i >= count ? 0xAA : i < 4 ? 5 : 7) << count << " cell " << i;
    }
}

}  // namespace
