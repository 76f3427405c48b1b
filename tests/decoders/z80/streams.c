/*
 * Runs every Z80 stream entry over the schedules of streams.awk in sz80:
 * two streams taking turns, A on the fixture screen and B on an array of
 * random runs, with the counts of each schedule (ones, threes and fours
 * that cut runs, 32 to 256, random counts with zeros, one call).
 *
 * Checked here, after every call: s->src against the bytes a one-shot
 * call for the cells written so far reads, the stack pointer (the callee
 * removes its arguments), and for tilecut_stream_unpack the guard byte
 * just past the cells written; after each schedule the cells in memory
 * and a guard before them. Last, tilecut_stream_unpack over an array of
 * 33001 cells that the program writes at BIG_SRC, in a call past 32771
 * cells that ends inside a run and one for the rest. The simulator
 * records what reaches PORT and
 * the I/O ports, and the time of each out to PACED_PORT; run.sh compares
 * those with streams.awk's lists and the least gap with 29 T-states.
 *
 * Memory: code from 0x200, the big array at 0x4000, dst A at 0x8001, dst
 * B at 0x8801, the big array's cells at 0x6100 to 0xe1e9 (after the
 * others are done), static data from 0xe400, PORT at 0xf000, the verdict
 * at 0xf100.
 */
#include "streams.h"
#include "tilecut_unpack.h"
#include "probes.h"
#include "ref.h"

#define DST_A ((unsigned char *)0x8001)
#define DST_B ((unsigned char *)0x8801)
#define PORT ((volatile unsigned char *)0xF000)
#define IO_PORT 0xBE
#define PACED_PORT 0xBC
#define IO2_PORT 0xBA
#define GUARD 0xA5
#define VERDICT ((volatile unsigned char *)0xF100)
#define BIG_SRC ((unsigned char *)0x4000)
#define BIG_DST ((unsigned char *)0x6100)
#define BIG_COUNT 33001u

/* VERDICT[]: DONE is 0x5a once everything ran; the first failure's entry,
   schedule and kind. */
enum { DONE, FAILS, FIRST_KIND, FIRST_SCHED, FIRST_WHAT };
enum { SRC = 1, CELLS, GUARD_PAST, GUARD_BEFORE, STACK, IY_LOST, ZERO_MOVED };
enum { RAM, TO_PORT, IO, PACED, IO2, NKINDS };

static unsigned char kind, sched;

static void fail(unsigned char what)
{
    if (VERDICT[FAILS] == 0) {
        VERDICT[FIRST_KIND] = kind;
        VERDICT[FIRST_SCHED] = sched;
        VERDICT[FIRST_WHAT] = what;
    }
    if (VERDICT[FAILS] != 255) {
        ++VERDICT[FAILS];
    }
}

struct side {
    tilecut_stream s;
    struct ref r;
    const unsigned char *plain;
    unsigned char *dst;
    unsigned int cells, done;
    const unsigned int *counts;
    unsigned char ncounts, at;
};

static void call(struct side *d, unsigned int n)
{
    const unsigned char *was_src = d->s.src;
    unsigned char was_cell = d->s.cell, was_left = d->s.left;

    sp_to_before();
    switch (kind) {
    case RAM:
        tilecut_stream_unpack(&d->s, d->dst + d->done, n);
        break;
    case TO_PORT:
        tilecut_stream_port(&d->s, PORT, n);
        break;
    case IO:
        tilecut_stream_io(&d->s, IO_PORT, n);
        break;
    case PACED:
        tilecut_stream_io_paced(&d->s, PACED_PORT, n);
        break;
    default:
        tilecut_stream_io2(&d->s, IO2_PORT, n, (unsigned char)(0x10 + sched));
        break;
    }
    sp_to_after();
    if (sp_before != sp_after) {
        fail(STACK);
    }
    /* A count of 0 leaves every byte of the stream as it was. */
    if (n == 0 && (d->s.src != was_src || d->s.cell != was_cell || d->s.left != was_left)) {
        fail(ZERO_MOVED);
    }
}

static void step(struct side *d)
{
    unsigned int n;

    if (d->done == d->cells) {
        return;
    }
    n = d->counts[d->at];
    if (++d->at == d->ncounts) {
        d->at = 0;
    }
    if (n > d->cells - d->done) {
        n = d->cells - d->done;
    }
    call(d, n);
    d->done += n;
    ref_advance(&d->r, n);
    if (d->s.src != d->r.p) {
        fail(SRC);
    }
    if (kind == RAM && d->dst[d->done] != GUARD) {
        fail(GUARD_PAST);
    }
}

static void begin(struct side *d, const unsigned char *packed, const unsigned char *plain,
                  unsigned int cells, unsigned char *dst, const unsigned int *counts, unsigned char ncounts)
{
    unsigned int i;

    tilecut_stream_start(&d->s, packed);
    d->r.p = packed;
    d->r.left = 0;
    d->plain = plain;
    d->dst = dst;
    d->cells = cells;
    d->done = 0;
    d->counts = counts;
    d->ncounts = ncounts;
    d->at = 0;
    for (i = 0; i <= cells + 1; ++i) {
        dst[(int)i - 1] = GUARD;
    }
}

static void check_cells(const struct side *d)
{
    unsigned int i;

    if (kind != RAM) {
        return;
    }
    if (d->dst[-1] != GUARD) {
        fail(GUARD_BEFORE);
    }
    for (i = 0; i < d->cells; ++i) {
        if (d->dst[i] != (d->plain ? d->plain[i] : (unsigned char)((i >> 2) & 0x3F))) {
            fail(CELLS);
            return;
        }
    }
}

static struct side a, b;
/* 32999 = 4 * 8249 + 3: the first call ends inside a run. */
static const unsigned int big_counts[] = { 32999u, 2u };

void main(void)
{
    const struct sched *t;
    unsigned int i;

    VERDICT[DONE] = 0;
    VERDICT[FAILS] = 0;
#ifdef CHECK_IY
    iy_set();
#endif
    for (kind = 0; kind < NKINDS; ++kind) {
        for (sched = 0; sched < nscheds; ++sched) {
            t = &scheds[sched];
            begin(&a, screen, screenp, 960, DST_A, t->a, t->na);
            begin(&b, packedb, plainb, cells_b, DST_B, t->b, t->nb);
            while (a.done < a.cells || b.done < b.cells) {
                step(&a);
                step(&b);
            }
            check_cells(&a);
            check_cells(&b);
        }
    }
    /* Runs of 4: byte j is 0xc0 | (j & 0x3f), cell i then (i >> 2) & 0x3f. */
    for (i = 0; i < (BIG_COUNT + 3) / 4; ++i) {
        BIG_SRC[i] = (unsigned char)(0xC0 | (i & 0x3F));
    }
    kind = RAM;
    sched = nscheds;
    begin(&a, BIG_SRC, 0, BIG_COUNT, BIG_DST, big_counts, 2);
    while (a.done < a.cells) {
        step(&a);
    }
    check_cells(&a);
#ifdef CHECK_IY
    iy_get();
    if (iy_after != 0x1DEA) {
        fail(IY_LOST);
    }
#endif
    VERDICT[DONE] = 0x5A;
}
