/*
 * tilecut_unpack.h - expands an array that tilecut -c wrote.
 *
 * Each packed byte stands for a run of equal cells: bits 7-6 hold the run
 * length less one (1 to 4 cells), bits 5-0 the cell value. The array has
 * no length and no end marker; the cell count is NAME_W * NAME_H from the
 * header tilecut wrote beside it.
 *
 * Plain C89 without library calls, for cc65, SDCC and host compilers.
 * Include it anywhere for the declarations, and in exactly one file with
 * TILECUT_UNPACK_IMPLEMENTATION defined first for the functions:
 *
 *     #define TILECUT_UNPACK_IMPLEMENTATION
 *     #include "tilecut_unpack.h"
 *
 * Every decoder writes exactly count cells, in order, cutting a last run
 * that would go past count, and returns the number of bytes of src used.
 *
 *   tilecut_unpack       writes the cells to memory from dst on.
 *   tilecut_unpack_port  writes every cell to the one address port, a
 *                        memory-mapped data port such as a video chip's.
 *   tilecut_unpack_io    (SDCC's Z80 targets) writes every cell to the
 *                        I/O port port with out.
 *
 * For any other place a cell must go (a port that needs a wait between
 * writes, a port named by __sfr), include the header once more with
 * TILECUT_UNPACK_SINK(cell), a statement-like macro that takes one cell,
 * and TILECUT_UNPACK_SINK_NAME defined: that defines a decoder of that
 * name with the cell written in place, no call per cell. Both are
 * undefined again, so the header can be included as often as needed:
 *
 *     __sfr __at 0xBE vdp_data;
 *     #define TILECUT_UNPACK_SINK(cell) (vdp_data = (cell))
 *     #define TILECUT_UNPACK_SINK_NAME unpack_to_vdp
 *     #include "tilecut_unpack.h"
 *
 *     unpack_to_vdp(title_W * title_H, title);
 *
 * which defines unsigned int unpack_to_vdp(unsigned int count,
 * const unsigned char *src) in the including file.
 */
#ifndef TILECUT_UNPACK_H
#define TILECUT_UNPACK_H

#ifdef __cplusplus
extern "C" {
#endif

unsigned int tilecut_unpack(unsigned char *dst, unsigned int count, const unsigned char *src);

/*
 * A stream decodes one packed array a piece at a time: each call writes
 * exactly the next count cells, also when the last call stopped inside a
 * run. Any split of a total into calls gives the cells of one call with
 * the total, and src then stands as far past the start as that one call's
 * result says. The hand-written decoders keep the same layout, so C and
 * assembly can hand a stream to each other.
 */
typedef struct tilecut_stream {
    const unsigned char *src;   /* past every packed byte begun */
    unsigned char cell;         /* the run cut short by the last call */
    unsigned char left;         /* its cells still to write, 0 to 3 */
} tilecut_stream;

unsigned int tilecut_unpack_port(volatile unsigned char *port, unsigned int count, const unsigned char *src);

#if defined(__SDCC_z80) || defined(__SDCC_z180) || defined(__SDCC_z80n)
unsigned int tilecut_unpack_io(unsigned char port, unsigned int count, const unsigned char *src);
#endif

#ifdef __cplusplus
}
#endif

/*
 * The body shared by every decoder: p walks src, and each cell goes to
 * TILECUT_UNPACK_PUT_(cell), defined around each function. (A sink handed
 * in as a macro argument would be simpler, but cc65's preprocessor does
 * not expand a function-like macro that arrives that way.) A run is at
 * most four cells, so it is counted in a byte.
 */
#define TILECUT_UNPACK_LOOP_                                        \
    const unsigned char *p = src;                                   \
    unsigned char cell;                                             \
    unsigned char run;                                              \
                                                                    \
    while (count != 0) {                                            \
        cell = (unsigned char)(*p & 0x3F);                          \
        run = (unsigned char)((*p >> 6) + 1);                       \
        ++p;                                                        \
        if (run > count) {                                          \
            run = (unsigned char)count;                             \
        }                                                           \
        count -= run;                                               \
        do {                                                        \
            TILECUT_UNPACK_PUT_(cell);                              \
        } while (--run != 0);                                       \
    }                                                               \
    return (unsigned int)(p - src)

#endif

#ifdef TILECUT_UNPACK_IMPLEMENTATION
#ifndef TILECUT_UNPACK_DEFINED
#define TILECUT_UNPACK_DEFINED

#ifdef __cplusplus
extern "C" {
#endif

unsigned int tilecut_unpack(unsigned char *dst, unsigned int count, const unsigned char *src)
{
#define TILECUT_UNPACK_PUT_(cell) (*dst++ = (cell))
    TILECUT_UNPACK_LOOP_;
#undef TILECUT_UNPACK_PUT_
}

unsigned int tilecut_unpack_port(volatile unsigned char *port, unsigned int count, const unsigned char *src)
{
#ifdef __CC65__
    /*
     * cc65 compiles *port = cell to sta (ptr1),y, and that instruction
     * reads its target before it writes: a read of a video chip's data
     * port (the NES PPU's $2007) moves the chip's address on, and a cell
     * lands in the wrong place. So the cells go out with sta (ptr1,x),
     * which reads only zero page. ptr1 is loaded in the same lines of
     * assembly, since the compiler's own code uses it in between.
     * Static variables give cc65 far shorter and faster code than the
     * stack does; like cc65's runtime, the function is not reentrant.
     */
    static volatile unsigned char *out;
    static const unsigned char *p;
    static unsigned int left;
    static unsigned char byte;
    static unsigned char run;

    out = port;
    p = src;
    left = count;
    while (left != 0) {
        byte = *p;
        ++p;
        run = (unsigned char)((byte >> 6) + 1);
        if (left < run) {
            run = (unsigned char)left;
        }
        left -= run;
        __asm__("lda %v", out);
        __asm__("sta ptr1");
        __asm__("lda %v+1", out);
        __asm__("sta ptr1+1");
        __asm__("lda %v", byte);
        __asm__("and #$3F");
        __asm__("ldx #0");
        __asm__("ldy %v", run);
    tilecut_put:
        __asm__("sta (ptr1,x)");
        __asm__("dey");
        __asm__("bne %g", tilecut_put);
    }
    return (unsigned int)(p - src);
#else
#define TILECUT_UNPACK_PUT_(cell) (*port = (cell))
    TILECUT_UNPACK_LOOP_;
#undef TILECUT_UNPACK_PUT_
#endif
}

#if defined(__SDCC_z80) || defined(__SDCC_z180) || defined(__SDCC_z80n)
/*
 * tilecut_unpack_io for SDCC's Z80 targets, in assembly: __sfr names only
 * a port fixed when compiling, so a port given at run time goes out with
 * out (c),a. Either calling convention works (__sdcccall(1), the default,
 * or --sdcccall 0); both load C = port, DE = count, HL = src. It changes
 * AF, BC, DE and HL, not IX or IY. B, the high byte of the I/O address on
 * the bus, holds what is left of the run, so it suits machines that decode
 * the low byte only. About 58 T-states a cell on a typical screen, one
 * every 25 within a run: for a video chip, with the display off or in
 * blanking (a sink gives the time a busy chip needs between writes).
 * decoders/z80/tilecut_unpack.s has a faster one. The labels below stay
 * under 100, since SDCC numbers its own from 00100$ on.
 */
unsigned int tilecut_unpack_io(unsigned char port, unsigned int count, const unsigned char *src) __naked
{
    (void)port;
    (void)count;
    (void)src;
    __asm
#if __SDCCCALL
    ; A = port, DE = count, src on the stack, which the callee removes.
    ld      c,a
    pop     af
    pop     hl
    push    af
#else
    ; Everything on the stack: return, port (1 byte), count, src.
    ld      hl,#2
    add     hl,sp
    ld      c,(hl)
    inc     hl
    ld      e,(hl)
    inc     hl
    ld      d,(hl)
    inc     hl
    ld      a,(hl)
    inc     hl
    ld      h,(hl)
    ld      l,a
#endif
    push    hl                  ; src, for the result
    ld      a,d
    or      a,e
    jr      z,4$
1$:
    ; B = run length; DE -= B, and a borrow out of D means the count ends
    ; inside this run.
    ld      a,(hl)
    rlca
    rlca
    and     a,#3
    inc     a
    ld      b,a
    ld      a,e
    sub     a,b
    ld      e,a
    jr      nc,2$
    ld      a,d
    sub     a,#1
    ld      d,a
    jr      c,5$
2$:
    ld      a,(hl)
    inc     hl
    and     a,#0x3f
3$:
    out     (c),a
    djnz    3$
    ld      a,d
    or      a,e
    jr      nz,1$
4$:
    pop     de
    or      a,a
    sbc     hl,de
#if __SDCCCALL
    ex      de,hl
#endif
    ret
5$:
    ; E = count - B + 256: the last E + B cells, then stop.
    ld      a,e
    add     a,b
    ld      b,a
    ld      de,#0
    jr      2$
    __endasm;
}
#endif

#ifdef __cplusplus
}
#endif

#endif
#endif

/* A decoder to the program's own sink, as many times as it is asked for. */
#ifdef TILECUT_UNPACK_SINK
#ifdef __cplusplus
extern "C"
#endif
unsigned int TILECUT_UNPACK_SINK_NAME(unsigned int count, const unsigned char *src)
{
#define TILECUT_UNPACK_PUT_(cell) TILECUT_UNPACK_SINK(cell)
    TILECUT_UNPACK_LOOP_;
#undef TILECUT_UNPACK_PUT_
}
#undef TILECUT_UNPACK_SINK
#undef TILECUT_UNPACK_SINK_NAME
#endif
