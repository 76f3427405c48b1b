// Shared types and constants of tilecut.
#ifndef TILECUT_TYPES_H
#define TILECUT_TYPES_H

#include <cstdint>

// The rectangle cut out of the map, as given on the command line.
// The parser fills the fields by position (0 is x, 3 is h), so field()
// maps a position to its member; a table of member pointers keeps that
// well defined, where a union of a record and an array would not be.
struct Bounds {
    int32_t x;  // first column
    int32_t y;  // first row
    int32_t w;  // width in cells
    int32_t h;  // height in rows

    int32_t &field(int k) { return this->*MEMBERS[k]; }
    int32_t field(int k) const { return this->*MEMBERS[k]; }

    static constexpr int FIELDS = 4;
    static constexpr int32_t Bounds::*MEMBERS[FIELDS] = {&Bounds::x, &Bounds::y, &Bounds::w,
                                                         &Bounds::h};
};

// Option bits.
enum { FLAG_COMPRESS = 1 };

constexpr int MAP_PITCH = 32;        // cells in one map row
constexpr int MAP_BYTES = 2048;      // bytes of the map that are used: 64 rows
constexpr int PATH_LEN = 260;        // room for an output path and its terminator
constexpr int RUN_MAX = 4;           // cells one packed byte can stand for
constexpr unsigned PACK_LIMIT = 64;  // packed bytes keep six bits of a cell

#endif
