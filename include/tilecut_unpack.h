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
 * A stream (tilecut_stream_start, then tilecut_stream_unpack or
 * tilecut_stream_port) writes an array a piece at a time, such as the
 * cells that fit in one vertical blank each frame; see below.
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

#if defined(__SDCC_z80) || defined(__SDCC_z180) || defined(__SDCC_z80n) || defined(__SDCC_sm83)
#if !__SDCCCALL
/*
 * decoders/z80/ and decoders/sm83/ take their arguments as __sdcccall(1)
 * passes them. Built with --sdcccall 0, a program calls these names
 * instead, which only this header's own functions define: linked with the
 * hand-written decoders it fails on an undefined _tilecut_..._sdcccall0,
 * rather than hanging.
 */
#define tilecut_unpack tilecut_unpack_sdcccall0
#define tilecut_unpack_port tilecut_unpack_port_sdcccall0
#define tilecut_unpack_io tilecut_unpack_io_sdcccall0
#define tilecut_unpack_io_paced tilecut_unpack_io_paced_sdcccall0
#define tilecut_unpack_io2 tilecut_unpack_io2_sdcccall0
#define tilecut_stream_start tilecut_stream_start_sdcccall0
#define tilecut_stream_unpack tilecut_stream_unpack_sdcccall0
#define tilecut_stream_port tilecut_stream_port_sdcccall0
#define tilecut_stream_io tilecut_stream_io_sdcccall0
#define tilecut_stream_io_paced tilecut_stream_io_paced_sdcccall0
#define tilecut_stream_io2 tilecut_stream_io2_sdcccall0
#define tilecut_unpack_io2_attr tilecut_unpack_io2_attr_sdcccall0
#define tilecut_stream_io2_attr tilecut_stream_io2_attr_sdcccall0
#endif
#endif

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

/*
 * tilecut_stream_start sets s to the start of the array src;
 * tilecut_stream_unpack and tilecut_stream_port write its next count
 * cells, to memory from dst on or to the one address port. A stream is
 * only its struct, so two of them may take turns (one in an interrupt
 * handler, the other in the main program), as may C and assembly.
 */
void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst, unsigned int count);
void tilecut_stream_port(tilecut_stream *s, volatile unsigned char *port, unsigned int count);

unsigned int tilecut_unpack_port(volatile unsigned char *port, unsigned int count, const unsigned char *src);

/*
 * To the NES PPU's data port $2007: tilecut_unpack_ppu writes count cells
 * of src there, as tilecut_unpack_port does, and tilecut_stream_ppu the
 * next count cells of s, as tilecut_stream_port does. Under cc65 the
 * hand-written decoders (tilecut_6502.lib) store to $2007 directly, a
 * third faster than through a pointer, and this header's own are the port
 * forms; elsewhere these names are the port forms, with port $2007.
 */
#ifdef __CC65__
void tilecut_stream_ppu(tilecut_stream *s, unsigned int count);
unsigned int tilecut_unpack_ppu(unsigned int count, const unsigned char *src);
#else
#define tilecut_stream_ppu(s, count) \
    tilecut_stream_port((s), (volatile unsigned char *)0x2007, (count))
#define tilecut_unpack_ppu(count, src) \
    tilecut_unpack_port((volatile unsigned char *)0x2007, (count), (src))
#endif

#if defined(__SDCC_z80) || defined(__SDCC_z180) || defined(__SDCC_z80n)
unsigned int tilecut_unpack_io(unsigned char port, unsigned int count, const unsigned char *src);
/*
 * To I/O ports (SDCC's Z80 targets). _paced: the outs never less than 29
 * T-states apart, which a TMS9918 takes with the display on. _io2: each
 * cell and then high, a two-byte name table entry (a Master System's or
 * Game Gear's: tile number, flags), with the display off or in the
 * vertical blank. The streams write the next count cells, as above.
 * _io2_attr: the same entries, each cell's flags byte taken from attr,
 * a second packed array cut with the same rectangle (an attribute map,
 * flags below 32); the stream form goes on with two streams, s for the
 * tiles and attr for the flags, and a count of 0 changes neither.
 */
unsigned int tilecut_unpack_io_paced(unsigned char port, unsigned int count, const unsigned char *src);
unsigned int tilecut_unpack_io2(unsigned char port, unsigned int count, const unsigned char *src, unsigned char high);
unsigned int tilecut_unpack_io2_attr(unsigned char port, unsigned int count, const unsigned char *src, const unsigned char *attr);
void tilecut_stream_io(tilecut_stream *s, unsigned char port, unsigned int count);
void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port, unsigned int count);
void tilecut_stream_io2(tilecut_stream *s, unsigned char port, unsigned int count, unsigned char high);
void tilecut_stream_io2_attr(tilecut_stream *s, tilecut_stream *attr, unsigned char port, unsigned int count);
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

/*
 * The body of the streams: what is left of a run the last call cut, then
 * whole runs, the last one cut where the count ends, and s keeps the rest
 * of it. TILECUT_STREAM_RUN_(cell, n) writes n cells, 1 to 4, and may
 * count n down; TILECUT_STREAM_EACH_ does so a cell at a time through
 * TILECUT_UNPACK_PUT_.
 */
#define TILECUT_STREAM_EACH_(cell, n)                               \
    do {                                                            \
        TILECUT_UNPACK_PUT_(cell);                                  \
    } while (--n != 0)

#define TILECUT_STREAM_LOOP_                                        \
    const unsigned char *p;                                         \
    unsigned int rest;                                              \
    unsigned char cell;                                             \
    unsigned char run;                                              \
    unsigned char n;                                                \
                                                                    \
    p = s->src;                                                     \
    cell = s->cell;                                                 \
    run = s->left;                                                  \
    rest = count;                                                   \
    for (;;) {                                                      \
        n = run;                                                    \
        if (rest < n) {                                             \
            n = (unsigned char)rest;                                \
        }                                                           \
        rest -= n;                                                  \
        run = (unsigned char)(run - n);                             \
        if (n != 0) {                                               \
            TILECUT_STREAM_RUN_(cell, n);                           \
        }                                                           \
        if (rest == 0) {                                            \
            break;                                                  \
        }                                                           \
        cell = *p;                                                  \
        ++p;                                                        \
        run = (unsigned char)((cell >> 6) + 1);                     \
        cell = (unsigned char)(cell & 0x3F);                        \
    }                                                               \
    s->src = p;                                                     \
    s->cell = cell;                                                 \
    s->left = run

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

#if defined(__SDCC_mos6502) || defined(__SDCC_mos65c02)
/*
 * SDCC's 6502 port, too, compiles *port = cell to a store that reads its
 * target first (sta [zp],y). So there a run goes out through
 * tilecut_port_run_: tilecut_run_ stores (1 to 255) of tilecut_cell_ to
 * tilecut_port_ with sta [zp,x], which reads only zero page (where
 * __data puts a variable on this port). Like the cc65 code below, the
 * port decoders are then not reentrant.
 */
static volatile unsigned char *__data tilecut_port_;
static unsigned char tilecut_cell_;
static unsigned char tilecut_run_;

static void tilecut_port_run_(void) __naked
{
    __asm
    lda     _tilecut_cell_
    ldx     #0
    ldy     _tilecut_run_
00001$:
    sta     [*_tilecut_port_,x]
    dey
    bne     00001$
    rts
    __endasm;
}
#endif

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
#elif defined(__SDCC_mos6502) || defined(__SDCC_mos65c02)
    const unsigned char *p = src;
    unsigned char run;

    tilecut_port_ = port;
    while (count != 0) {
        tilecut_cell_ = (unsigned char)(*p & 0x3F);
        run = (unsigned char)((*p >> 6) + 1);
        ++p;
        if (run > count) {
            run = (unsigned char)count;
        }
        count -= run;
        tilecut_run_ = run;
        tilecut_port_run_();
    }
    return (unsigned int)(p - src);
#else
#define TILECUT_UNPACK_PUT_(cell) (*port = (cell))
    TILECUT_UNPACK_LOOP_;
#undef TILECUT_UNPACK_PUT_
#endif
}

void tilecut_stream_start(tilecut_stream *s, const unsigned char *src)
{
    s->src = src;
    s->cell = 0;
    s->left = 0;
}

void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst, unsigned int count)
{
#define TILECUT_UNPACK_PUT_(cell) (*dst++ = (cell))
#define TILECUT_STREAM_RUN_(cell, n) TILECUT_STREAM_EACH_(cell, n)
    TILECUT_STREAM_LOOP_;
#undef TILECUT_STREAM_RUN_
#undef TILECUT_UNPACK_PUT_
}

void tilecut_stream_port(tilecut_stream *s, volatile unsigned char *port, unsigned int count)
{
#ifdef __CC65__
    /*
     * As in tilecut_unpack_port: the cells go out with sta (ptr1,x), the
     * state is in static variables (s too, whose fields cc65 reaches far
     * faster so), and calls must not nest (an interrupt handler may
     * stream only while the main program is not in here).
     */
    static tilecut_stream *st;
    static volatile unsigned char *out;
    static const unsigned char *p;
    static unsigned int rest;
    static unsigned char cell;
    static unsigned char left;
    static unsigned char n;

    st = s;
    out = port;
    rest = count;
    p = st->src;
    cell = st->cell;
    left = st->left;
    while (rest != 0) {
        if (left == 0) {
            n = *p;
            ++p;
            cell = (unsigned char)(n & 0x3F);
            left = (unsigned char)((n >> 6) + 1);
        }
        n = left;
        if (rest < n) {
            n = (unsigned char)rest;
        }
        left = (unsigned char)(left - n);
        rest -= n;
        __asm__("lda %v", out);
        __asm__("sta ptr1");
        __asm__("lda %v+1", out);
        __asm__("sta ptr1+1");
        __asm__("lda %v", cell);
        __asm__("ldx #0");
        __asm__("ldy %v", n);
    tilecut_run:
        __asm__("sta (ptr1,x)");
        __asm__("dey");
        __asm__("bne %g", tilecut_run);
    }
    st->src = p;
    st->cell = cell;
    st->left = left;
#elif defined(__SDCC_mos6502) || defined(__SDCC_mos65c02)
#define TILECUT_STREAM_RUN_(cell, n) \
    (tilecut_cell_ = (cell), tilecut_run_ = (n), tilecut_port_run_())
    tilecut_port_ = port;
    {
        TILECUT_STREAM_LOOP_;
    }
#undef TILECUT_STREAM_RUN_
#else
#define TILECUT_UNPACK_PUT_(cell) (*port = (cell))
#define TILECUT_STREAM_RUN_(cell, n) TILECUT_STREAM_EACH_(cell, n)
    TILECUT_STREAM_LOOP_;
#undef TILECUT_STREAM_RUN_
#undef TILECUT_UNPACK_PUT_
#endif
}

#ifdef __CC65__
void tilecut_stream_ppu(tilecut_stream *s, unsigned int count)
{
    tilecut_stream_port(s, (volatile unsigned char *)0x2007, count);
}

unsigned int tilecut_unpack_ppu(unsigned int count, const unsigned char *src)
{
    return tilecut_unpack_port((volatile unsigned char *)0x2007, count, src);
}
#endif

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

/*
 * The other I/O decoders are streams in C, each run going out through one
 * of these: H = the cell, L = high (io2 only), D = port, E = the run's
 * cells (1 to 4). They are __sdcccall(1) whatever the program's default.
 * The paced one leaves 32 T-states from out to out within a run, more
 * between runs (the C code in between), never less than 29.
 */
static void tilecut_io_run_(unsigned int cell, unsigned int port_n) __sdcccall(1) __naked
{
    (void)cell;
    (void)port_n;
    __asm
    ld      c,d
1$:
    out     (c),h
    dec     e
    jr      nz,1$
    ret
    __endasm;
}

static void tilecut_io_run_paced_(unsigned int cell, unsigned int port_n) __sdcccall(1) __naked
{
    (void)cell;
    (void)port_n;
    __asm
    ld      c,d
1$:
    out     (c),h
    nop
    dec     e
    jr      nz,1$
    ret
    __endasm;
}

static void tilecut_io2_run_(unsigned int cell_high, unsigned int port_n) __sdcccall(1) __naked
{
    (void)cell_high;
    (void)port_n;
    __asm
    ld      c,d
1$:
    out     (c),h
    out     (c),l
    dec     e
    jr      nz,1$
    ret
    __endasm;
}

#define TILECUT_STREAM_RUN_(cell, n) \
    TILECUT_IO_RUN_((unsigned int)((unsigned int)(cell) << 8 | TILECUT_IO_HIGH_), \
                    (unsigned int)((unsigned int)port << 8 | (n)))

void tilecut_stream_io(tilecut_stream *s, unsigned char port, unsigned int count)
{
#define TILECUT_IO_RUN_ tilecut_io_run_
#define TILECUT_IO_HIGH_ 0
    TILECUT_STREAM_LOOP_;
#undef TILECUT_IO_HIGH_
#undef TILECUT_IO_RUN_
}

void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port, unsigned int count)
{
#define TILECUT_IO_RUN_ tilecut_io_run_paced_
#define TILECUT_IO_HIGH_ 0
    TILECUT_STREAM_LOOP_;
#undef TILECUT_IO_HIGH_
#undef TILECUT_IO_RUN_
}

void tilecut_stream_io2(tilecut_stream *s, unsigned char port, unsigned int count, unsigned char high)
{
#define TILECUT_IO_RUN_ tilecut_io2_run_
#define TILECUT_IO_HIGH_ high
    TILECUT_STREAM_LOOP_;
#undef TILECUT_IO_HIGH_
#undef TILECUT_IO_RUN_
}

#undef TILECUT_STREAM_RUN_

unsigned int tilecut_unpack_io_paced(unsigned char port, unsigned int count, const unsigned char *src)
{
    tilecut_stream s;

    tilecut_stream_start(&s, src);
    tilecut_stream_io_paced(&s, port, count);
    return (unsigned int)(s.src - src);
}

unsigned int tilecut_unpack_io2(unsigned char port, unsigned int count, const unsigned char *src, unsigned char high)
{
    tilecut_stream s;

    tilecut_stream_start(&s, src);
    tilecut_stream_io2(&s, port, count, high);
    return (unsigned int)(s.src - src);
}

/*
 * Two streams side by side: each pass writes the cells where both runs
 * hold, as many as the shorter run has left (or the count), through
 * tilecut_io2_run_ with that run's flags byte as high.
 */
void tilecut_stream_io2_attr(tilecut_stream *s, tilecut_stream *attr, unsigned char port, unsigned int count)
{
    const unsigned char *p = s->src;
    const unsigned char *q = attr->src;
    unsigned char cell = s->cell;
    unsigned char run = s->left;
    unsigned char flags = attr->cell;
    unsigned char frun = attr->left;
    unsigned char n;

    while (count != 0) {
        if (run == 0) {
            cell = *p;
            ++p;
            run = (unsigned char)((cell >> 6) + 1);
            cell = (unsigned char)(cell & 0x3F);
        }
        if (frun == 0) {
            flags = *q;
            ++q;
            frun = (unsigned char)((flags >> 6) + 1);
            flags = (unsigned char)(flags & 0x3F);
        }
        n = run < frun ? run : frun;
        if (count < n) {
            n = (unsigned char)count;
        }
        count -= n;
        run = (unsigned char)(run - n);
        frun = (unsigned char)(frun - n);
        tilecut_io2_run_((unsigned int)((unsigned int)cell << 8 | flags), (unsigned int)((unsigned int)port << 8 | n));
    }
    s->src = p;
    s->cell = cell;
    s->left = run;
    attr->src = q;
    attr->cell = flags;
    attr->left = frun;
}

unsigned int tilecut_unpack_io2_attr(unsigned char port, unsigned int count, const unsigned char *src, const unsigned char *attr)
{
    tilecut_stream s, a;

    tilecut_stream_start(&s, src);
    tilecut_stream_start(&a, attr);
    tilecut_stream_io2_attr(&s, &a, port, count);
    return (unsigned int)(s.src - src);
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
