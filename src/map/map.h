// The map buffer and the way a rectangle's cells are found in it.
#ifndef TILECUT_MAP_H
#define TILECUT_MAP_H

#include <cstdio>

#include "types.h"

// Zeroes all MAP_BYTES of buf, then reads up to MAP_BYTES bytes from the
// start of nfp into it. Bytes past MAP_BYTES are never read. Returns false
// on a read error (errno tells why); a short file is no error.
bool load_map(FILE *nfp, unsigned char *buf);

// True when the rectangle has at least one cell.
inline bool has_cells(const Bounds &r) { return r.w > 0 && r.h > 0; }

// Buffer index of a rectangle cell. Rows run on linearly: a rectangle
// wider than the space left in its map row continues in the next one.
// Computed in 64 bits, so any field values give the true index.
inline long long cell_index(const Bounds &r, int row, int col) {
    return static_cast<long long>(r.x) + (static_cast<long long>(r.y) + row) * MAP_PITCH + col;
}

// True when every cell of the rectangle lies in the buffer. The index
// grows with row and column, so the first and last cells bound the rest.
// A rectangle without cells reads nothing and always fits.
bool rect_in_map(const Bounds &r);

// The byte of buf at a rectangle cell; row < h, col < w, and the
// rectangle must lie in the buffer (rect_in_map).
inline unsigned char cell_at(const unsigned char *buf, const Bounds &r, int row, int col) {
    return buf[cell_index(r, row, col)];
}

#endif
