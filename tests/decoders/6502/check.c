/*
 * Runs the 6502 decoders in sim65 against tilecut's own listings: for each
 * decoder, fixture and count of cells, the cells written (to memory) or
 * the last cell (at a port) must be the plain listing's, nothing around
 * the destination may change, and the return value must be the number of
 * packed bytes that hold the first count cells.
 *
 * Built twice by run.sh: with HAND_WRITTEN, against the assembly decoder
 * (both C entries and both zero-page entries); without, against the C in
 * tilecut_unpack.h as cc65 -O compiles it. The fixtures are made by run.sh.
 */
#include <stdio.h>
#include <string.h>

#include "screen.h"
#include "screenp.h"
#include "noise.h"
#include "noisep.h"
#include "runs.h"
#include "runsp.h"
#include "pairs.h"
#include "pairsp.h"

#ifdef HAND_WRITTEN
#include "tilecut_unpack.h"
/* zp_entry.s: calls the zero-page entries and keeps ptr1 and ptr2 after. */
unsigned int zp_unpack(unsigned char *dst, unsigned int count, const unsigned char *src);
unsigned int zp_unpack_port(volatile unsigned char *port, unsigned int count, const unsigned char *src);
extern unsigned char *zp_ptr1;
extern const unsigned char *zp_ptr2;
#else
#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"
#endif

struct decoder {
    const char *name;
    unsigned int (*to_ram)(unsigned char *dst, unsigned int count, const unsigned char *src);
    unsigned int (*to_port)(volatile unsigned char *port, unsigned int count, const unsigned char *src);
    unsigned char zp; /* a zero-page entry: ptr1 and ptr2 after it are checked too */
};

static const struct decoder decoders[] = {
#ifdef HAND_WRITTEN
    { "tilecut_unpack (assembly)", tilecut_unpack, 0, 0 },
    { "tilecut_unpack_port (assembly)", 0, tilecut_unpack_port, 0 },
    { "tilecut_unpack_zp", zp_unpack, 0, 1 },
    { "tilecut_unpack_port_zp", 0, zp_unpack_port, 1 },
#else
    { "tilecut_unpack (C)", tilecut_unpack, 0, 0 },
    { "tilecut_unpack_port (C)", 0, tilecut_unpack_port, 0 },
#endif
};

struct fixture {
    const char *name;
    const unsigned char *packed;
    const unsigned char *plain;
    unsigned int cells;
    unsigned char every_count; /* every count from 0 to cells, or only the ranges below */
};

static const struct fixture fixtures[] = {
    /* The 32 x 30 game screen: all 961 counts cut every run at each place. */
    { "screen", screen, screenp, screen_W * screen_H, 1 },
    /* Whole random maps of 2048 cells: mostly single cells, runs of 1 to
     * 11 cut at random, and two cells in random runs. */
    { "noise", noise, noisep, noise_W * noise_H, 0 },
    { "runs", runs, runsp, runs_W * runs_H, 0 },
    { "pairs", pairs, pairsp, pairs_W * pairs_H, 0 },
};

/* The counts tried on the large fixtures: the first cells, the ends of
 * blocks of 256 cells (the assembly counts cells in such blocks), the end. */
static const unsigned int ranges[][2] = {
    { 0, 40 }, { 250, 262 }, { 506, 518 }, { 1018, 1030 }, { 1786, 1798 }, { 2036, 2048 }
};

#define GUARD 16
#define SPACE 2048
#define FILL 0xA5 /* over 63, so never a cell */

static unsigned char area[GUARD + SPACE + GUARD];
static unsigned char fill[sizeof area];
static unsigned long checks;

/* The packed bytes that hold the first n cells. */
static unsigned int bytes_for(const unsigned char *packed, unsigned int n)
{
    unsigned int used = 0;
    unsigned int cells = 0;

    while (cells < n) {
        cells += (packed[used] >> 6) + 1;
        ++used;
    }
    return used;
}

static int fail(const struct decoder *d, const struct fixture *f, unsigned int n, const char *what, unsigned int got, unsigned int want)
{
    printf("%s, %s, count %u: %s: got %u, want %u\n", d->name, f->name, n, what, got, want);
    return 1;
}

static int check(const struct decoder *d, const struct fixture *f, unsigned int n)
{
    unsigned char *target = area + GUARD;
    unsigned int used;
    unsigned int want = bytes_for(f->packed, n);
    unsigned int rest; /* where the untouched bytes after the target start */
    unsigned int i;

    if (d->to_ram != 0) {
        used = d->to_ram(target, n, f->packed);
        if (memcmp(target, f->plain, n) != 0) {
            for (i = 0; target[i] == f->plain[i]; ++i) {
            }
            printf("%s, %s, count %u: cell %u is %u, not %u\n", d->name, f->name, n, i, target[i], f->plain[i]);
            return 1;
        }
        rest = GUARD + n;
    } else {
        used = d->to_port(target, n, f->packed);
        if (*target != (n == 0 ? FILL : f->plain[n - 1])) {
            return fail(d, f, n, "last value at the port", *target, n == 0 ? FILL : f->plain[n - 1]);
        }
        rest = GUARD + 1;
    }
    if (used != want) {
        return fail(d, f, n, "bytes used", used, want);
    }
    if (memcmp(area, fill, GUARD) != 0 || memcmp(area + rest, fill, sizeof area - rest) != 0) {
        for (i = 0; area[i] == FILL || (i >= GUARD && i < rest); ++i) {
        }
        printf("%s, %s, count %u: wrote outside the target, at its offset %d\n", d->name, f->name, n, (int)i - GUARD);
        return 1;
    }
    memset(target, FILL, rest - GUARD); /* the area is all FILL for the next check */
#ifdef HAND_WRITTEN
    if (d->zp) {
        if (zp_ptr2 != f->packed + used) {
            return fail(d, f, n, "ptr2 after, bytes past src", zp_ptr2 - f->packed, used);
        }
        if (zp_ptr1 != (d->to_ram != 0 ? target + n : target)) {
            return fail(d, f, n, "ptr1 after, bytes past the target", zp_ptr1 - target, d->to_ram != 0 ? n : 0);
        }
    }
#endif
    ++checks;
    return 0;
}

/* Counts past the 2048 cells of a map, to a port, where they fit: up to
 * 65535 cells, from runs of 4 of cells 0, 1, ... 63, 0, ... */
static unsigned char fours[16384];
static const unsigned int long_counts[] = { 2049u, 65024u, 65025u, 65280u, 65281u, 65535u };

static int check_long(const struct decoder *d, unsigned int n)
{
    unsigned int want = n / 4 + (n % 4 != 0);
    unsigned int used;

    area[GUARD] = FILL;
    used = d->to_port(area + GUARD, n, fours);
    if (used != want) {
        printf("%s, fours, count %u: bytes used: got %u, want %u\n", d->name, n, used, want);
        return 1;
    }
    if (area[GUARD] != ((want - 1) & 63)) {
        printf("%s, fours, count %u: last value at the port: got %u, want %u\n", d->name, n, area[GUARD], (want - 1) & 63);
        return 1;
    }
    area[GUARD] = FILL;
    ++checks;
    return 0;
}

int main(void)
{
    unsigned char di;
    unsigned char fi;
    unsigned char ri;
    unsigned int n;
    const struct fixture *f;
    const struct decoder *d;

    memset(fill, FILL, sizeof fill);
    memset(area, FILL, sizeof area);
    for (n = 0; n < sizeof fours; ++n) {
        fours[n] = (unsigned char)(0xC0 | (n & 63));
    }
    for (di = 0; di < sizeof decoders / sizeof decoders[0]; ++di) {
        d = &decoders[di];
        for (fi = 0; fi < sizeof fixtures / sizeof fixtures[0]; ++fi) {
            f = &fixtures[fi];
            if (f->every_count) {
                for (n = 0; n <= f->cells; ++n) {
                    if (check(d, f, n) != 0) {
                        return 1;
                    }
                }
                continue;
            }
            for (ri = 0; ri < sizeof ranges / sizeof ranges[0]; ++ri) {
                for (n = ranges[ri][0]; n <= ranges[ri][1] && n <= f->cells; ++n) {
                    if (check(d, f, n) != 0) {
                        return 1;
                    }
                }
            }
        }
        for (ri = 0; d->to_port != 0 && ri < sizeof long_counts / sizeof long_counts[0]; ++ri) {
            if (check_long(d, long_counts[ri]) != 0) {
                return 1;
            }
        }
    }
    printf("%lu checks passed\n", checks);
    return 0;
}
