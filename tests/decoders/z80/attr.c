/*
 * Runs tilecut_stream_io2_attr and tilecut_unpack_io2_attr (the library's
 * or the header's C versions) in sz80 over
 * the cases of attr.py, in its order: the small arrays in two calls split
 * at every cell, so that a call ends at every place inside a run of
 * either array; the fixture screen with random flags in each schedule's
 * calls; the one-shot entry on both and with a count of 0.
 *
 * Checked here, after every stream call: each stream's src against the
 * bytes a one-shot call for the cells written so far reads, the stack
 * pointer (the callee removes its arguments), and after a call of 0 every
 * byte of both streams; the one-shot's result and the stack. Built with
 * --reserve-regs-iy, that IY is kept. The simulator records every out to
 * IO2_PORT, which attr.sh compares with the tile and flags pairs of the
 * plain listings.
 *
 * Memory: code from 0x200, static data from 0xe400, the verdict at 0xf100.
 */
#include "attr.h"
#include "tilecut_unpack.h"
#include "probes.h"
#include "ref.h"

#define IO2_PORT 0xBA
#define VERDICT ((volatile unsigned char *)0xF100)

/* VERDICT[]: DONE is 0x5a once everything ran; the first failure's case
   (0: the splits, 1: the schedules, 2: the one-shot), its number, kind. */
enum { DONE, FAILS, FIRST_CASE, FIRST_AT, FIRST_WHAT };
enum { TILE_SRC = 1, FLAGS_SRC, STACK, ZERO_MOVED, RESULT, IY_LOST };

static unsigned char kase, at;

static void fail(unsigned char what)
{
    if (VERDICT[FAILS] == 0) {
        VERDICT[FIRST_CASE] = kase;
        VERDICT[FIRST_AT] = at;
        VERDICT[FIRST_WHAT] = what;
    }
    if (VERDICT[FAILS] != 255) {
        ++VERDICT[FAILS];
    }
}

static tilecut_stream tiles, flags;
static struct ref tiles_ref, flags_ref;

static void begin(const unsigned char *t, const unsigned char *f)
{
    tilecut_stream_start(&tiles, t);
    tilecut_stream_start(&flags, f);
    tiles_ref.p = t;
    tiles_ref.left = 0;
    flags_ref.p = f;
    flags_ref.left = 0;
}

static void call(unsigned int n)
{
    tilecut_stream was_tiles, was_flags;

    was_tiles = tiles;
    was_flags = flags;
    sp_to_before();
    tilecut_stream_io2_attr(&tiles, &flags, IO2_PORT, n);
    sp_to_after();
    if (sp_before != sp_after) {
        fail(STACK);
    }
    if (n == 0 && (tiles.src != was_tiles.src || tiles.cell != was_tiles.cell ||
                   tiles.left != was_tiles.left || flags.src != was_flags.src ||
                   flags.cell != was_flags.cell || flags.left != was_flags.left)) {
        fail(ZERO_MOVED);
    }
    ref_advance(&tiles_ref, n);
    ref_advance(&flags_ref, n);
    if (tiles.src != tiles_ref.p) {
        fail(TILE_SRC);
    }
    if (flags.src != flags_ref.p) {
        fail(FLAGS_SRC);
    }
}

static void one_shot(unsigned int n, const unsigned char *t, const unsigned char *f, unsigned int bytes)
{
    unsigned int used;

    sp_to_before();
    used = tilecut_unpack_io2_attr(IO2_PORT, n, t, f);
    sp_to_after();
    if (sp_before != sp_after) {
        fail(STACK);
    }
    if (used != bytes) {
        fail(RESULT);
    }
}

void main(void)
{
    unsigned int k, done, n;
    const struct sched *s;

    VERDICT[DONE] = 0;
    VERDICT[FAILS] = 0;
#ifdef CHECK_IY
    iy_set();
#endif
    kase = 0;
    for (k = 0; k <= small_cells; ++k) {
        at = (unsigned char)k;
        begin(small_tiles, small_flags);
        call(k);
        call(small_cells - k);
    }
    kase = 1;
    for (at = 0; at < nscheds; ++at) {
        s = &scheds[at];
        begin(screen, big_flags);
        done = 0;
        k = 0;
        while (done < big_cells) {
            n = s->counts[k];
            if (++k == s->n) {
                k = 0;
            }
            if (n > big_cells - done) {
                n = big_cells - done;
            }
            call(n);
            done += n;
        }
    }
    kase = 2;
    at = 0;
    one_shot(small_cells, small_tiles, small_flags, small_tile_bytes);
    at = 1;
    one_shot(0, small_tiles, small_flags, 0);
    at = 2;
    one_shot(big_cells, screen, big_flags, big_tile_bytes);
#ifdef CHECK_IY
    iy_get();
    if (iy_after != 0x1DEA) {
        fail(IY_LOST);
    }
#endif
    VERDICT[DONE] = 0x5A;
}
