/*
 * Runs tilecut_unpack, tilecut_unpack_port, tilecut_unpack_io,
 * tilecut_unpack_io_paced and tilecut_unpack_io2 over every case of
 * cases.c in sz80, with whichever implementation is linked in: the
 * header's, or decoders/z80/tilecut_unpack.s.
 *
 * Checked here, for each case: the result against the bytes the count
 * takes; the cells in memory; guard bytes before dst, after its count
 * cells, and on both sides of the port address; the stack pointer around
 * each call (the callee removes src). The simulator records every store
 * to PORT and every out to IO_PORT, PACED_PORT (with the least time
 * between two) and IO2_PORT; run.sh compares those streams with the cells
 * expected (for io2, each followed by case number ^ 0x80), and counts the
 * outs to OTHER_IO_PORT.
 *
 * Memory: code from 0x200, the big case's packed array at BIG_SRC
 * (0x4000), dst at 0x6100 (33001 cells reach 0xe1e9), static data from
 * 0xe400 (--data-loc), PORT at 0xf000, the verdict at 0xf100, the stack
 * below 0x10000.
 */
#include "cases.h"
#include "tilecut_unpack.h"
#include "probes.h"

#define DST ((unsigned char *)0x6100)
#define PORT ((volatile unsigned char *)0xF000)
#define IO_PORT 0xBE
#define OTHER_IO_PORT 0x98
#define PACED_PORT 0xBC
#define IO2_PORT 0xBA
#define GUARD 0xA5
#define GUARDS_AFTER 4
#define VERDICT ((volatile unsigned char *)0xF100)

/* VERDICT[]: DONE is 0x5a once every case ran; AT the case running. */
enum { DONE, FAILS, FIRST_CASE, FIRST_WHAT, AT };
enum { RAM_RESULT = 1, RAM_CELLS, RAM_GUARD, PORT_RESULT, PORT_GUARD, IO_RESULT, STACK, IY_LOST, PACED_RESULT, IO2_RESULT };

static unsigned char current;

static void fail(unsigned char what)
{
    if (VERDICT[FAILS] == 0) {
        VERDICT[FIRST_CASE] = current;
        VERDICT[FIRST_WHAT] = what;
    }
    if (VERDICT[FAILS] != 255) {
        ++VERDICT[FAILS];
    }
}

static void check_stack(void)
{
    if (sp_before != sp_after) {
        fail(STACK);
    }
}

static unsigned char expected(const struct tc *t, unsigned int i)
{
    return t->plain ? t->plain[i] : (unsigned char)((i >> 2) & 0x3F);
}

static void run_case(const struct tc *t)
{
    unsigned char *guarded = DST - 1;
    unsigned int i;
    unsigned int r;

    for (i = 0; i < t->count + 1 + GUARDS_AFTER; ++i) {
        guarded[i] = GUARD;
    }
    sp_to_before();
    r = tilecut_unpack(DST, t->count, t->packed);
    sp_to_after();
    check_stack();
    if (r != t->used) {
        fail(RAM_RESULT);
    }
    for (i = 0; i < t->count; ++i) {
        if (DST[i] != expected(t, i)) {
            fail(RAM_CELLS);
            break;
        }
    }
    for (i = 0; i < GUARDS_AFTER; ++i) {
        if (DST[t->count + i] != GUARD) {
            fail(RAM_GUARD);
        }
    }
    if (guarded[0] != GUARD) {
        fail(RAM_GUARD);
    }

    PORT[-1] = GUARD;
    PORT[1] = GUARD;
    sp_to_before();
    r = tilecut_unpack_port(PORT, t->count, t->packed);
    sp_to_after();
    check_stack();
    if (r != t->used) {
        fail(PORT_RESULT);
    }
    if (PORT[-1] != GUARD || PORT[1] != GUARD) {
        fail(PORT_GUARD);
    }

    sp_to_before();
    r = tilecut_unpack_io(IO_PORT, t->count, t->packed);
    sp_to_after();
    check_stack();
    if (r != t->used) {
        fail(IO_RESULT);
    }

    sp_to_before();
    r = tilecut_unpack_io_paced(PACED_PORT, t->count, t->packed);
    sp_to_after();
    check_stack();
    if (r != t->used) {
        fail(PACED_RESULT);
    }

    sp_to_before();
    r = tilecut_unpack_io2(IO2_PORT, t->count, t->packed, (unsigned char)(current ^ 0x80));
    sp_to_after();
    check_stack();
    if (r != t->used) {
        fail(IO2_RESULT);
    }
}

void main(void)
{
    unsigned char *big = (unsigned char *)BIG_SRC;
    unsigned int j;

    VERDICT[DONE] = 0;
    VERDICT[FAILS] = 0;
    /* One byte past what the big case needs: reading it shows in the result. */
    for (j = 0; j <= cases[ncases - 1].used; ++j) {
        big[j] = (unsigned char)(0xC0 | (j & 0x3F));
    }
#ifdef CHECK_IY
    iy_set();
#endif
    for (current = 0; current < ncases; ++current) {
        VERDICT[AT] = current;
        run_case(&cases[current]);
    }
    /* The whole screen once more to another I/O port, which run.sh counts. */
    for (current = 0; current < ncases; ++current) {
        if (cases[current].packed == screen && cases[current].count == 960) {
            if (tilecut_unpack_io(OTHER_IO_PORT, 960, screen) != cases[current].used) {
                fail(IO_RESULT);
            }
            break;
        }
    }
#ifdef CHECK_IY
    iy_get();
    if (iy_after != 0x1DEA) {
        fail(IY_LOST);
    }
#endif
    VERDICT[DONE] = 0x5A;
}
