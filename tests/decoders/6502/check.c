/*
 * Runs the 6502 decoders in sim65 against tilecut's own listings: for each
 * decoder, fixture and count of cells, the cells written (to memory) or
 * the last cell (at a port) must be the plain listing's, nothing around
 * the destination may change, and the return value must be the number of
 * packed bytes that hold the first count cells.
 *
 * The streams write each fixture in pieces, for a table of splits: after
 * every call the piece's cells (or the last at a port) must be the plain
 * listing's, the bytes past it untouched, and the struct must say what the
 * one-shot decoder would: src as far on as the bytes that hold the cells
 * so far, left the cells of the last run begun still to write, cell its
 * cell. Two streams also take turns, each on its own fixture.
 *
 * Built twice by run.sh: with HAND_WRITTEN, against the assembly decoder
 * (both C entries and both zero-page entries); without, against the C in
 * tilecut_unpack.h as cc65 -O compiles it. The fixtures are made by run.sh.
 * The decoders to the NES PPU's $2007 write there: run.sh links the
 * program above that address.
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
void zp_stream_unpack(tilecut_stream *s, unsigned char *dst, unsigned int count);
void zp_stream_port(tilecut_stream *s, volatile unsigned char *port, unsigned int count);
unsigned int zp_unpack_ppu(unsigned int count, const unsigned char *src);
void zp_stream_ppu(tilecut_stream *s, unsigned int count);
extern unsigned char *zp_ptr1;
extern const unsigned char *zp_ptr2;
#else
#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"
#endif

/* The decoders to $2007, in the port decoders' form: the port given is
 * not used. */
#define PPU ((unsigned char *)0x2007)
static unsigned int unpack_ppu(volatile unsigned char *port, unsigned int count, const unsigned char *src)
{
    (void)port;
    return tilecut_unpack_ppu(count, src);
}
static void stream_ppu(tilecut_stream *s, volatile unsigned char *port, unsigned int count)
{
    (void)port;
    tilecut_stream_ppu(s, count);
}
#ifdef HAND_WRITTEN
static unsigned int unpack_ppu_zp(volatile unsigned char *port, unsigned int count, const unsigned char *src)
{
    (void)port;
    return zp_unpack_ppu(count, src);
}
static void stream_ppu_zp(tilecut_stream *s, volatile unsigned char *port, unsigned int count)
{
    (void)port;
    zp_stream_ppu(s, count);
}
#endif

struct decoder {
    const char *name;
    unsigned int (*to_ram)(unsigned char *dst, unsigned int count, const unsigned char *src);
    unsigned int (*to_port)(volatile unsigned char *port, unsigned int count, const unsigned char *src);
    unsigned char zp; /* a zero-page entry: ptr1 and ptr2 after it are checked too */
    unsigned char ppu; /* writes to $2007, not to the port given (ptr1 is not checked) */
};

static const struct decoder decoders[] = {
#ifdef HAND_WRITTEN
    { "tilecut_unpack (assembly)", tilecut_unpack, 0, 0, 0 },
    { "tilecut_unpack_port (assembly)", 0, tilecut_unpack_port, 0, 0 },
    { "tilecut_unpack_ppu (assembly)", 0, unpack_ppu, 0, 1 },
    { "tilecut_unpack_zp", zp_unpack, 0, 1, 0 },
    { "tilecut_unpack_port_zp", 0, zp_unpack_port, 1, 0 },
    { "tilecut_unpack_ppu_zp", 0, unpack_ppu_zp, 1, 1 },
#else
    { "tilecut_unpack (C)", tilecut_unpack, 0, 0, 0 },
    { "tilecut_unpack_port (C)", 0, tilecut_unpack_port, 0, 0 },
    { "tilecut_unpack_ppu (C)", 0, unpack_ppu, 0, 1 },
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
        unsigned char *port = d->ppu ? PPU : target;

        *port = FILL;
        used = d->to_port(port, n, f->packed);
        if (*port != (n == 0 ? FILL : f->plain[n - 1])) {
            return fail(d, f, n, "last value at the port", *port, n == 0 ? FILL : f->plain[n - 1]);
        }
        rest = d->ppu ? GUARD : GUARD + 1; /* the area is not the target */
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
        if (!d->ppu && zp_ptr1 != (d->to_ram != 0 ? target + n : target)) {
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
    unsigned char *port = d->ppu ? PPU : area + GUARD;

    *port = FILL;
    used = d->to_port(port, n, fours);
    if (used != want) {
        printf("%s, fours, count %u: bytes used: got %u, want %u\n", d->name, n, used, want);
        return 1;
    }
    if (*port != ((want - 1) & 63)) {
        printf("%s, fours, count %u: last value at the port: got %u, want %u\n", d->name, n, *port, (want - 1) & 63);
        return 1;
    }
    *port = FILL;
    ++checks;
    return 0;
}

/* ---------------------------------------------------------------- streams */

typedef void (*to_ram_fn)(tilecut_stream *s, unsigned char *dst, unsigned int count);
typedef void (*to_port_fn)(tilecut_stream *s, volatile unsigned char *port, unsigned int count);

#ifdef HAND_WRITTEN
/* The C entries and the zero-page ones taking turns on one stream: they
 * share its layout. */
static unsigned char turn;
static void mixed_unpack(tilecut_stream *s, unsigned char *dst, unsigned int count)
{
    (turn++ & 1 ? zp_stream_unpack : tilecut_stream_unpack)(s, dst, count);
}
static void mixed_port(tilecut_stream *s, volatile unsigned char *port, unsigned int count)
{
    (turn++ & 1 ? zp_stream_port : tilecut_stream_port)(s, port, count);
}
static void mixed_ppu(tilecut_stream *s, volatile unsigned char *port, unsigned int count)
{
    (turn++ & 1 ? stream_ppu_zp : stream_ppu)(s, port, count);
}
#endif

struct stream_decoder {
    const char *name;
    to_ram_fn to_ram;
    to_port_fn to_port;
    unsigned char zp; /* ptr1 after the call is checked too */
    unsigned char ppu; /* writes to $2007, not to the port given */
};

static const struct stream_decoder streams[] = {
#ifdef HAND_WRITTEN
    { "tilecut_stream_unpack (assembly)", tilecut_stream_unpack, 0, 0, 0 },
    { "tilecut_stream_port (assembly)", 0, tilecut_stream_port, 0, 0 },
    { "tilecut_stream_ppu (assembly)", 0, stream_ppu, 0, 1 },
    { "tilecut_stream_unpack_zp", zp_stream_unpack, 0, 1, 0 },
    { "tilecut_stream_port_zp", 0, zp_stream_port, 1, 0 },
    { "tilecut_stream_ppu_zp", 0, stream_ppu_zp, 0, 1 },
    { "stream_unpack, C and zero-page entries in turn", mixed_unpack, 0, 0, 0 },
    { "stream_port, C and zero-page entries in turn", 0, mixed_port, 0, 0 },
    { "stream_ppu, C and zero-page entries in turn", 0, mixed_ppu, 0, 1 },
#else
    { "tilecut_stream_unpack (C)", tilecut_stream_unpack, 0, 0, 0 },
    { "tilecut_stream_port (C)", 0, tilecut_stream_port, 0, 0 },
    { "tilecut_stream_ppu (C)", 0, stream_ppu, 0, 1 },
#endif
};

/* Cells a call: 1, 3 and 4 cut runs of 4 (and 3 and 2) at each place,
 * 255 and 256 end on either side of the assembly's blocks, and 3 and 4,
 * 131 and 132 on either side of the pieces the stream to RAM writes in
 * one pass; 5 cuts runs at each place in that pass too. */
#define RANDOM 0     /* 0 to 299 at random, 0 included */
#define ONE_CALL 0xFFFFu
static const unsigned int splits[] = { 1, 3, 4, 5, 32, 100, 128, 131, 132, 255, 256, RANDOM, ONE_CALL };

static unsigned long seed;
static unsigned int piece(unsigned int split, unsigned int left)
{
    unsigned int n = split;

    if (split == RANDOM) {
        seed = seed * 69069ul + 1;
        n = (unsigned int)(seed >> 16) % 300;
    }
    return n > left ? left : n;
}

/* What the struct must say once `done` cells are written: the one-shot
 * decoder's bytes, and what is left of the last run they begin. */
struct expect {
    unsigned int used;
    unsigned int cells; /* the cells of those bytes */
};

static void expect_at(struct expect *e, const unsigned char *packed, unsigned int done)
{
    while (e->cells < done) {
        e->cells += (packed[e->used] >> 6) + 1;
        ++e->used;
    }
}

/* One stream on one fixture: decoder d, cells in pieces of split, to
 * `out` (a buffer of GUARD + cells + GUARD or a port between guards).
 * Returns the cells done so far for the caller to call again, or -1. */
struct run {
    const struct stream_decoder *d;
    const struct fixture *f;
    unsigned int split;
    unsigned char *out; /* GUARD bytes into its area */
    tilecut_stream s;
    unsigned int done;
    struct expect e;
};

static void run_start(struct run *r, const struct stream_decoder *d, const struct fixture *f, unsigned int split, unsigned char *area_of)
{
    r->d = d;
    r->f = f;
    r->split = split;
    r->out = area_of + GUARD;
    r->done = 0;
    r->e.used = 0;
    r->e.cells = 0;
    tilecut_stream_start(&r->s, f->packed);
}

static int stream_fail(const struct run *r, unsigned int n, const char *what, unsigned int got, unsigned int want)
{
    printf("%s, %s, split %u, cells %u to %u: %s: got %u, want %u\n", r->d->name, r->f->name, r->split, r->done, r->done + n, what, got, want);
    return 1;
}

/* The next piece of r; 1 when something is wrong. */
static int run_step(struct run *r)
{
    const struct fixture *f = r->f;
    unsigned int n = piece(r->split, f->cells - r->done);
    unsigned int end = r->done + n;
    unsigned int i;
    unsigned char *from = r->d->to_ram != 0 ? r->out + r->done : r->out;
    unsigned char *after = r->d->to_ram != 0 ? r->out + end : r->out + 1;

    if (r->d->to_ram != 0) {
        r->d->to_ram(&r->s, from, n);
        for (i = 0; i < n; ++i) {
            if (from[i] != f->plain[r->done + i]) {
                return stream_fail(r, n, "a cell", from[i], f->plain[r->done + i]);
            }
        }
    } else {
        unsigned char *port = r->d->ppu ? PPU : r->out;

        r->d->to_port(&r->s, port, n);
        if (n != 0 && *port != f->plain[end - 1]) {
            return stream_fail(r, n, "last value at the port", *port, f->plain[end - 1]);
        }
        if (r->d->ppu && *r->out != FILL) {
            return stream_fail(r, n, "wrote to the port given", *r->out, FILL);
        }
    }
    for (i = 0; i < GUARD; ++i) {
        if (after[i] != FILL || r->out[(int)i - GUARD] != FILL) {
            return stream_fail(r, n, "wrote outside the target", i, 0);
        }
    }
#ifdef HAND_WRITTEN
    if (r->d->zp && n != 0 && zp_ptr1 != (r->d->to_ram != 0 ? from + n : r->out)) {
        return stream_fail(r, n, "ptr1 after, bytes past the target", zp_ptr1 - from, r->d->to_ram != 0 ? n : 0);
    }
#endif
    expect_at(&r->e, f->packed, end);
    if (r->s.src != f->packed + r->e.used) {
        return stream_fail(r, n, "src, bytes past the start", r->s.src - f->packed, r->e.used);
    }
    if (r->s.left != r->e.cells - end) {
        return stream_fail(r, n, "left", r->s.left, r->e.cells - end);
    }
    if (r->s.left != 0 && r->s.cell != (f->packed[r->e.used - 1] & 63)) {
        return stream_fail(r, n, "cell", r->s.cell, f->packed[r->e.used - 1] & 63);
    }
    r->done = end;
    ++checks;
    return 0;
}

/* A whole fixture; the area is all FILL again after it. */
static int run_all(struct run *r, unsigned char *area_of)
{
    while (r->done < r->f->cells) {
        if (run_step(r) != 0) {
            return 1;
        }
    }
    memset(area_of + GUARD, FILL, r->d->to_ram != 0 ? r->f->cells : 1);
    return 0;
}

static unsigned char area2[GUARD + SPACE + GUARD];

static int check_streams(void)
{
    unsigned char di;
    unsigned char fi;
    unsigned char si;
    struct run a;
    struct run b;

    memset(area2, FILL, sizeof area2);
    for (di = 0; di < sizeof streams / sizeof streams[0]; ++di) {
        for (fi = 0; fi < sizeof fixtures / sizeof fixtures[0]; ++fi) {
            for (si = 0; si < sizeof splits / sizeof splits[0]; ++si) {
                seed = 1987;
                run_start(&a, &streams[di], &fixtures[fi], splits[si], area);
                if (run_all(&a, area) != 0) {
                    return 1;
                }
            }
        }
        /* Two streams in turn, one a piece of 3, the other 4, then each
         * on alone to its end. */
        run_start(&a, &streams[di], &fixtures[0], 3, area);
        run_start(&b, &streams[di], &fixtures[2], 4, area2);
        while (a.done < a.f->cells && b.done < b.f->cells) {
            if (run_step(&a) != 0 || run_step(&b) != 0) {
                return 1;
            }
        }
        if (run_all(&a, area) != 0 || run_all(&b, area2) != 0) {
            return 1;
        }
    }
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
    if (check_streams() != 0) {
        return 1;
    }
    printf("%lu checks passed\n", checks);
    return 0;
}
