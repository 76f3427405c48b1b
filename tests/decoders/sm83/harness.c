/*
 * Runs every Game Boy decoder of decoders/sm83/ over every case of
 * cases.c in ucsim's sz80 -t LR35902, and leaves a verdict in memory for
 * run.sh to read.
 *
 * For each case: tilecut_unpack and tilecut_unpack_vram in one call, and
 * tilecut_stream_unpack and tilecut_stream_vram over the count cut into
 * calls of each size of SPLITS (and of random sizes, 0 included), all
 * against the plain listing, with guard bytes before dst and after its
 * count cells. The one-shot results and, after the last call of a
 * stream, s.src - packed must be the bytes the count takes, and s.left
 * at most 3 after every call. The stack pointer must be the same before and after each call
 * (the callee removes its stack argument); SDCC's SM83 convention keeps
 * no other register. Two streams also run interleaved over the screen.
 *
 * ucsim does not emulate the LCD: STAT (0xff41) is RAM here, holding 0
 * (mode 0), so the video memory entries never wait; that they wait for
 * the LCD is tested on libmgba (tests/consoles/gb).
 *
 * Memory (ucsim's RAM is 0xa000-0xff7f): code and constants from 0x200,
 * static data from 0xa000 (--data-loc), the big case's packed array at
 * BIG_SRC (0xa100), the second stream's dst at DST2, dst at DST (0xb100;
 * 12001 cells reach 0xdf21), the verdict at 0xf100, the stack below
 * 0xff00.
 */
#include "cases.h"
#include "tilecut_unpack.h"
#include "tilecut_sm83.h"

#define DST ((unsigned char *)0xB100)
#define DST2 ((unsigned char *)0xAD00)
#define STAT (*(volatile unsigned char *)0xFF41)
#define GUARD 0xA5
#define GUARDS_AFTER 4
#define VERDICT ((volatile unsigned char *)0xF100)
/* The split that says "random sizes". */
#define RANDOM 0

/* VERDICT[]: DONE is 0x5a once every case ran; AT the case running. */
enum { DONE, FAILS, FIRST_CASE, FIRST_WHAT, AT, FIRST_SPLIT };
enum { RESULT = 1, CELLS, GUARD_HIT, STACK, STREAM_SRC, STREAM_LEFT, INTERLEAVED };
/* What was run, in FIRST_WHAT's high nibble. */
enum { ONE_SHOT = 0x00, ONE_SHOT_VRAM = 0x10, STREAM = 0x20, STREAM_VRAM = 0x30 };

static const unsigned int splits[] = { 1, 3, 4, 32, 100, 128, 255, 256, RANDOM, 65535u };
#define NSPLITS (sizeof splits / sizeof splits[0])

static unsigned char current;
static unsigned char split_at;
static unsigned int sp_before, sp_after;
static unsigned int seed;
static tilecut_stream st, st2;

static void fail(unsigned char what)
{
    if (VERDICT[FAILS] == 0) {
        VERDICT[FIRST_CASE] = current;
        VERDICT[FIRST_WHAT] = what;
        VERDICT[FIRST_SPLIT] = split_at;
    }
    if (VERDICT[FAILS] != 255) {
        ++VERDICT[FAILS];
    }
}

/* The stack pointer into sp_before or sp_after, no register changed. */
static void sp_to_before(void) __preserves_regs(a, b, c, d, e, h, l) __naked
{
    __asm
    ld      (_sp_before),sp
    ret
    __endasm;
}

static void sp_to_after(void) __preserves_regs(a, b, c, d, e, h, l) __naked
{
    __asm
    ld      (_sp_after),sp
    ret
    __endasm;
}

static void check_stack(unsigned char what)
{
    if (sp_before != sp_after) {
        fail(what | STACK);
    }
}

static unsigned char expected(const struct tc *t, unsigned int i)
{
    return t->plain ? t->plain[i] : (unsigned char)((i >> 2) & 0x3F);
}

static void guard(unsigned char *dst, unsigned int count)
{
    unsigned char *g = dst - 1;
    unsigned int i;

    for (i = 0; i < count + 1 + GUARDS_AFTER; ++i) {
        g[i] = GUARD;
    }
}

static void check_cells(const struct tc *t, unsigned char *dst, unsigned char what)
{
    unsigned int i;

    for (i = 0; i < t->count; ++i) {
        if (dst[i] != expected(t, i)) {
            fail(what | CELLS);
            break;
        }
    }
    for (i = 0; i < GUARDS_AFTER; ++i) {
        if (dst[t->count + i] != GUARD) {
            fail(what | GUARD_HIT);
        }
    }
    if (dst[-1] != GUARD) {
        fail(what | GUARD_HIT);
    }
}

/* A size from 0 to 299, from a fixed sequence. */
static unsigned int random_size(void)
{
    seed = seed * 25173u + 13849u;
    return (seed >> 4) % 300u;
}

static void run_stream(const struct tc *t, unsigned char vram)
{
    unsigned char what = vram ? STREAM_VRAM : STREAM;
    unsigned int split = splits[split_at];
    unsigned int done = 0;
    unsigned int n;

    guard(DST, t->count);
    tilecut_stream_start(&st, t->packed);
    seed = current;
    while (done < t->count) {
        n = split == RANDOM ? random_size() : split;
        if (n > t->count - done) {
            n = t->count - done;
        }
        sp_to_before();
        if (vram) {
            tilecut_stream_vram(&st, DST + done, n);
        } else {
            tilecut_stream_unpack(&st, DST + done, n);
        }
        sp_to_after();
        check_stack(what);
        if (st.left > 3) {
            fail(what | STREAM_LEFT);
        }
        done += n;
    }
    check_cells(t, DST, what);
    if ((unsigned int)(st.src - t->packed) != t->used) {
        fail(what | STREAM_SRC);
    }
}

static void run_case(const struct tc *t)
{
    unsigned int r;

    guard(DST, t->count);
    sp_to_before();
    r = tilecut_unpack(DST, t->count, t->packed);
    sp_to_after();
    check_stack(ONE_SHOT);
    if (r != t->used) {
        fail(ONE_SHOT | RESULT);
    }
    check_cells(t, DST, ONE_SHOT);

    guard(DST, t->count);
    sp_to_before();
    r = tilecut_unpack_vram(DST, t->count, t->packed);
    sp_to_after();
    check_stack(ONE_SHOT_VRAM);
    if (r != t->used) {
        fail(ONE_SHOT_VRAM | RESULT);
    }
    check_cells(t, DST, ONE_SHOT_VRAM);

    for (split_at = 0; split_at < NSPLITS; ++split_at) {
        run_stream(t, 0);
        run_stream(t, 1);
    }
    split_at = 0;
}

/* Two streams over the screen, their calls alternating (7 and 13 cells):
   each must see only its own state. */
static void run_interleaved(const struct tc *t)
{
    unsigned int a = 0, b = 0, n;

    guard(DST, t->count);
    guard(DST2, t->count);
    tilecut_stream_start(&st, t->packed);
    tilecut_stream_start(&st2, t->packed);
    while (a < t->count || b < t->count) {
        n = t->count - a < 7 ? t->count - a : 7;
        tilecut_stream_unpack(&st, DST + a, n);
        a += n;
        n = t->count - b < 13 ? t->count - b : 13;
        tilecut_stream_vram(&st2, DST2 + b, n);
        b += n;
    }
    check_cells(t, DST, INTERLEAVED);
    check_cells(t, DST2, INTERLEAVED);
    if ((unsigned int)(st.src - t->packed) != t->used || (unsigned int)(st2.src - t->packed) != t->used) {
        fail(INTERLEAVED | STREAM_SRC);
    }
}

void main(void)
{
    unsigned char *big = (unsigned char *)BIG_SRC;
    unsigned int j;

    STAT = 0;
    VERDICT[DONE] = 0;
    VERDICT[FAILS] = 0;
    /* One byte past what the big case needs: reading it shows in the result. */
    for (j = 0; j <= cases[ncases - 1].used; ++j) {
        big[j] = (unsigned char)(0xC0 | (j & 0x3F));
    }
    for (current = 0; current < ncases; ++current) {
        VERDICT[AT] = current;
        run_case(&cases[current]);
    }
    for (current = 0; current < ncases; ++current) {
        if (cases[current].packed == screen && cases[current].count == 960) {
            run_interleaved(&cases[current]);
        }
    }
    VERDICT[DONE] = 0x5A;
}
