// Writing the header file and the source file, with either listing.
#ifndef TILECUT_EMIT_H
#define TILECUT_EMIT_H

#include <cstdio>
#include <ctime>

#include "types.h"

// Each writer returns false once a write to the stream has failed, and
// then stops: the stream's error and errno say why.

// The whole header file: comment block, include guard, size macros and
// the array's declaration.
bool emit_header(FILE *hfp, const char *varname, const Bounds &bounds, const time_t &timer);

// The source file's comment block and array head.
bool emit_source_head(FILE *cfp, const char *varname, const time_t &timer);

// One line per rectangle row, each cell as it is.
bool emit_plain(FILE *cfp, const unsigned char *buf, const Bounds &bounds);

// The run-length packed listing: each byte is a run of 1 to RUN_MAX equal
// cells, length less one in bits 7-6, the cell in bits 5-0. The cells must
// all be below PACK_LIMIT (find_unpackable).
bool emit_packed(FILE *cfp, const unsigned char *buf, const Bounds &bounds);

// The closing line of the array.
bool emit_source_tail(FILE *cfp);

// One cell literal, "0x%02x,".
void put_cell(FILE *fp, unsigned value);

// Looks for the first cell, in scan order, that a packed byte cannot hold.
// Returns false when there is none; otherwise stores its buffer index.
bool find_unpackable(const unsigned char *buf, const Bounds &bounds, int *index);

#endif
