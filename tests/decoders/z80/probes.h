/*
 * probes.h - what the Z80 test programs read of the machine around a
 * decoder's call: the stack pointer before and after it, and, built with
 * --reserve-regs-iy (CHECK_IY), whether IY was kept. Included once by
 * each program.
 */
#ifndef TILECUT_TEST_PROBES_H
#define TILECUT_TEST_PROBES_H

static unsigned int sp_before, sp_after;

/*
 * The stack pointer into sp_before or sp_after. They change no register,
 * and say so, so that the compiler keeps nothing on the stack around them.
 */
static void sp_to_before(void) __preserves_regs(a, b, c, d, e, h, l, iyl, iyh) __naked
{
    __asm
    ld      (_sp_before),sp
    ret
    __endasm;
}

static void sp_to_after(void) __preserves_regs(a, b, c, d, e, h, l, iyl, iyh) __naked
{
    __asm
    ld      (_sp_after),sp
    ret
    __endasm;
}

#ifdef CHECK_IY
/* Built with --reserve-regs-iy: only the decoders could change IY. */
static unsigned int iy_after;

static void iy_set(void) __naked
{
    __asm
    ld      iy,#0x1dea
    ret
    __endasm;
}

static void iy_get(void) __naked
{
    __asm
    ld      (_iy_after),iy
    ret
    __endasm;
}
#endif

#endif
