;
; tilecut_unpack.s - hand-written Z80 decoders for arrays that tilecut -c
; wrote, for sdasz80 and SDCC programs, every entry in one file.
;
; Only for code built with SDCC's default calling convention,
; __sdcccall(1). Called from code built with --sdcccall 0 they would
; take their arguments from the wrong places and never return; with
; tilecut_unpack.h included, such a program fails to link instead, on an
; undefined _tilecut_..._sdcccall0 (the header gives the entries those
; names under --sdcccall 0). A program that declares the entries itself
; gets no such check.
;
;   unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                               const unsigned char *src);
;   unsigned int tilecut_unpack_port(volatile unsigned char *port,
;                                    unsigned int count,
;                                    const unsigned char *src);
;   unsigned int tilecut_unpack_io(unsigned char port, unsigned int count,
;                                  const unsigned char *src);
;   unsigned int tilecut_unpack_io_paced(unsigned char port,
;                                        unsigned int count,
;                                        const unsigned char *src);
;   unsigned int tilecut_unpack_io2(unsigned char port, unsigned int count,
;                                   const unsigned char *src,
;                                   unsigned char high);
;   void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
;   void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                              unsigned int count);
;   void tilecut_stream_port(tilecut_stream *s,
;                            volatile unsigned char *port,
;                            unsigned int count);
;   void tilecut_stream_io(tilecut_stream *s, unsigned char port,
;                          unsigned int count);
;   void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port,
;                                unsigned int count);
;   void tilecut_stream_io2(tilecut_stream *s, unsigned char port,
;                           unsigned int count, unsigned char high);
;
; Each writes exactly count cells, cutting a last run that would go past
; them; the tilecut_unpack entries return the number of packed bytes read,
; the streams go on from where the last call on the same stream stopped.
; They behave as the C functions of tilecut_unpack.h do and link in their
; place: assemble this file, or link the library tilecut_z80.lib, whose
; modules (one per entry, the other .s files here) bring only the entries
; a program calls. The _io entries write with "out (c),a"; _io_paced
; leaves at least 29 T-states between outs (a TMS9918 with the display
; on); _io2 writes each cell and then high (a Master System or Game Gear
; name table, with the display off or in the vertical blank).
;
; Calling convention, __sdcccall(1) as sdcc 4.2.0 -mz80 emits it: the
; first argument in HL (a pointer) or A (the I/O port number); a second
; 16-bit argument after a port number in DE (count); for the streams,
; the destination pointer in DE; every other argument on the stack above
; the return address, a char taking one byte, removed by the callee; the
; result in DE. Registers changed: AF, BC, DE, HL. IX, IY, the alternate
; registers and the interrupt state are left alone. Stack: at most 6 bytes
; besides the arguments and the return address.
;
; An interrupt handler may run while a decoder does, if it saves the
; registers it uses; one that writes the same video chip must not touch
; its control port or read its status (either moves the chip's address),
; and it may run a stream of its own, never the one being decoded.
; doc/z80.md has the timing and the measured figures.
;
; Built from the modules by join.sh: edit those, then run it.
; ---- joined from the modules below
        .module tilecut_unpack
;
; tilecut_z80.inc - the macros every Z80 decoder module is made of. Each
; module includes it, so assemble a module from this folder or with
; "sdasz80 -I decoders/z80"; tilecut_unpack.s holds it already.
;
; How the one-shot decoder works. While at least 4 cells are left, no run
; can be cut, so a run is written whole and the count checked once after
; it; the count is kept, less 4, as 128-cell blocks (hi) and the cells
; left in the block (lo, 0 to 127), so that "dec lo" and "sub" leave its
; sign in the S flag. Below 4 cells left, a short loop writes one cell at
; a time with a check after each. A count above 32771 has one block count
; too many for 8 bits; that extra 32768 cells waits on the stack. Runs of
; 4 and of 1, the commonest on a screen, take the shortest paths, and a
; run of 4 goes on to the next byte without a jump.
;
; The streams (tilecut_stream: src, cell, left) have a core of their own,
; FAST, at the end of this file.
;

; One cell from A to the destination. put writes a run's first cell,
; putn the others.
        .macro  PUT_RAM
        ld      (hl),a
        inc     hl
        .endm
        .macro  PUT_PORT
        ld      (hl),a
        .endm
        .macro  PUT_IO
        out     (c),a
        .endm
        ; 17 T-states before the out, so that it comes 29 after the out
        ; before it: both jumps land on the next instruction, the second
        ; not taken (C is clear wherever putn stands; taken, it would cost
        ; 5 more). Every other out follows at least 60 T-states of decoding.
        .macro  PUT_IO_PACED
        jp      .+3
        jr      c,.+2
        out     (c),a
        .endm
        ; The cell, then the flags byte in B.
        .macro  PUT_IO2
        out     (c),a
        out     (c),b
        .endm
        ; FAST's forms: it keeps 0x40 in B, so its paced out spends its 17
        ; T-states on H (free there) and a jump to the next instruction,
        ; whatever the flags, and its two-byte out takes the flags byte
        ; from H. The first out of a run follows at least 43 T-states of
        ; decoding.
        .macro  PUT_IO_PACED_H
        ld      h,#0
        jp      .+3
        out     (c),a
        .endm
        .macro  PUT_IO2_H
        out     (c),a
        out     (c),h
        .endm
        ; Between two links of FAST's chain of last cells: nothing, or for
        ; the paced stream 7 T-states, so that two outs of one run there
        ; come 30 apart.
        .macro  LINK_NONE
        .endm
        .macro  LINK_PACED
        ld      h,#0
        .endm

; The one-shot decoder, after the entry has set up: DE = src, the
; destination as put needs it, the count in hi:lo, and on the stack
; [src][return address]. put, putn: the cell-writing macros; lo, hi: the
; count's registers; pk, left: registers for the last cells (the packed
; byte, the cells left), pk the same as lo.
        .macro  UNPACK  put, putn, lo, hi, pk, left
        ; count -= 4; below 4 the loop for the last cells does it all.
        ld      a,lo
        sub     #4
        ld      lo,a
        ld      a,hi
        sbc     a,#0
        ld      hi,a
        jr      nc,1$
        push    af              ; a word for the exit to drop
        jr      20$
        ; hi = (count - 4) >> 7 (low 8 bits), lo = (count - 4) & 0x7f,
        ; and 0xff on the stack when (count - 4) >= 0x8000.
1$:     sla     lo
        rl      hi
        sbc     a,a
        srl     lo
        push    af
        jr      2$
        ; run of 4: A holds 1, the cell, 0 (in bits 7, 6-1, 0)
3$:     rrca
        and     #0x3f
        put
        putn
        putn
        putn
        ld      a,lo
        sub     #4
        ld      lo,a
        jr      c,10$
        ; One packed byte: after "add a,a", C holds bit 7 and S bit 6.
2$:     ld      a,(de)
        inc     de
7$:     add     a,a
        jr      nc,5$
        jp      m,3$
        ; run of 3: A holds 0, the cell, 0
        rrca
        put
        putn
        putn
        dec     lo
        dec     lo
        dec     lo
        jp      p,2$
        jr      10$
5$:     jp      m,6$
        ; run of 1: A holds 0, the cell, 0
        rrca
        put
        dec     lo
        jp      p,2$
        jr      10$
        ; run of 2: A holds 1, the cell, 0
6$:     rrca
        and     #0x3f
        put
        putn
        dec     lo
        dec     lo
        jp      p,2$
        ; lo went below 0 (to -4..-1): take the next block of 128.
10$:    ld      a,hi
        or      a
        jr      z,12$
        dec     hi
11$:    ld      a,lo
        add     a,#0x80
        ld      lo,a
        jp      2$
        ; No block left: take the 32768 on the stack if it is there.
12$:    pop     af
        or      a
        jr      z,13$
        xor     a
        push    af
        dec     hi              ; 0 to 255 blocks
        jr      11$
13$:    push    af
        ; lo + 4 (0 to 3) cells left: one at a time, cutting the last run.
20$:    ld      a,lo
        add     a,#4
        and     #3
        jr      z,30$
        ld      left,a
21$:    ld      a,(de)
        inc     de
        ld      pk,a
22$:    ld      a,pk
        and     #0x3f
        put
        dec     left
        jr      z,31$
        ld      a,pk
        sub     #0x40           ; one cell fewer in the run; borrow: none left
        ld      pk,a
        jr      nc,22$
        jr      21$
        ; Return the bytes read: DE (now) - src.
30$:
31$:    pop     af
        pop     hl
        ex      de,hl
        or      a
        sbc     hl,de
        ex      de,hl
        ret
        .endm

; The streams have a core of their own, for the calls of a few dozen
; cells a screen is drawn in:
; the count (4 to 131) less 4 in one register, cnt, whose sign says when
; fewer than 4 cells are left; the state read once and stored once. Runs
; of 4, the commonest, take the shortest path and go on to the next byte
; without a jump. A count below 4 goes to 35$ (its entry reads the state
; itself), one of 132 or more through the core in pieces (the entry's 90$).
; On entry: A = the cut run's cell, B = its cells left, cnt = count - 4,
; DE = src, the destination as put needs it, stack [s + 3][return address].
; put, putn: the cell-writing macros (as UNPACK's); link: what goes
; between two links of the chain of last cells (LINK_NONE or LINK_PACED);
; compact: 1 to write the rest of a cut run through the main loop's paths
; for runs of its length, which saves the bytes of a put and two putns
; where those are long (the paced and two-byte streams).
        .macro  FAST  put, putn, cnt, link, compact
        .if     compact
        dec     b
        jp      m,31$           ; no run cut
        jr      z,34$           ; 1 cell of it left
        dec     b
        ld      b,#0x40         ; B = 0x40 while decoding
        jp      z,16$           ; 2 cells, as a run of 2
        jp      14$             ; 3 cells, as a run of 3
34$:    ld      b,#0x40
        jp      15$
31$:    ld      b,#0x40
        jp      20$
        .else
        dec     b
        jp      p,30$
        ld      b,#0x40         ; B = 0x40 while decoding
        jp      20$
        ; The rest of the cut run (B + 1 cells, 1 to 3, of A) first: it fits.
30$:    jr      z,33$
        dec     b
        jr      z,32$
        put
        dec     cnt
32$:    putn
        dec     cnt
33$:    putn
        dec     cnt
        ld      b,#0x40
        jp      p,20$
        jp      40$
        .endif
        ; Within reach of the entry's "djnz": a count of 256 or more.
89$:    jp      90$
        ; run of 4: A holds the cell
13$:    put
        putn
        putn
        putn
        ld      a,cnt
        sub     #4
        ld      cnt,a
        jr      c,39$
        ; One packed byte p: p + 0x40 (B) carries for a run of 4, leaving
        ; its cell; else bit 7 of it is clear for a run of 1. A second 0x40
        ; carries for a run of 3, leaving its cell, a third for a run of 2.
20$:    ld      a,(de)
        inc     de
        add     a,b
        jr      c,13$
        jp      m,12$
        ; run of 1: A holds 0x40 + the cell
        sub     b
15$:    put
        dec     cnt
        jp      p,20$
        jr      40$
12$:    add     a,b
        jr      c,14$
        ; run of 2: A holds 0xc0 + the cell
        add     a,b
16$:    put
        putn
        dec     cnt
        dec     cnt
        jp      p,20$
        jr      40$
        ; run of 3: A holds the cell
14$:    put
        putn
        putn
        dec     cnt
        dec     cnt
        dec     cnt
        jp      p,20$
        ; cnt + 4 (0 to 3) cells left: each run through the chain 64$-61$,
        ; entered at 6k$ for a run of k cells, a cell and a check at each
        ; link, so that where the count runs out says what is left of it.
40$:    ld      a,cnt
39$:    and     #3
        ld      cnt,a
        jr      z,51$           ; none: no run cut
41$:    ld      b,#0x40
        ld      a,(de)
        inc     de
        add     a,b
        jr      nc,43$
64$:    put
        dec     cnt
        jr      z,73$
        link
63$:    put
        dec     cnt
        jr      z,72$
        link
62$:    put
        dec     cnt
        jr      z,71$
        link
61$:    put
        dec     cnt
        jr      nz,41$
        ; The state with no run cut: src, and no cells left.
51$:    xor     a
        pop     hl              ; s + 3
        ld      (hl),a
        dec     hl
        dec     hl
        ld      (hl),d
        dec     hl
        ld      (hl),e
        ret                     ; HL = s, as the pieces of 90$ want it
43$:    jp      m,42$
        sub     b
        jr      61$
42$:    add     a,b
        jr      c,63$
        add     a,b
        jr      62$
        ; The count was below 4: the rest of a cut run first, if any.
35$:    inc     cnt
        inc     cnt
        inc     cnt
        inc     cnt
        jr      z,50$           ; none: the stream stays as it was
        dec     b
        jr      z,61$
        jp      m,41$           ; no run cut (B was 0)
        dec     b
        jr      z,62$
        jr      63$
73$:    ld      b,#3
        jr      50$
72$:    ld      b,#2
        jr      50$
71$:    ld      b,#1
        ; The state: src, the cell and the cells left (B) of its run.
50$:    pop     hl              ; s + 3
        ld      (hl),b
        dec     hl
        ld      (hl),a
        dec     hl
        ld      (hl),d
        dec     hl
        ld      (hl),e
        ret                     ; HL = s
        .endm

; The whole of a stream to an I/O port, one byte a cell (tilecut_stream_io
; and tilecut_stream_io_paced): HL = s, stack [return][port][count]. putn,
; link, compact: FAST's, for the cells of a run after its first.
        .macro  STREAM_IO  putn, link, compact
        pop     de              ; return address
        dec     sp
        pop     af              ; A = port, one byte
        pop     bc              ; count
        push    de
        ld      d,a
81$:    inc     b
        djnz    89$             ; 256 or more: in pieces (B as it was)
        ld      a,c
        sub     #4
        ld      b,a             ; count - 4
        jp      m,87$           ; below 4, or above 131
        ld      e,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      c,d             ; C = port
        ld      d,a             ; DE = src
        ld      a,(hl)          ; cell
        inc     hl
        push    hl              ; s + 3, for the exit
        ld      h,(hl)          ; left
        ld      l,b             ; the count
        ld      b,h
        FAST    PUT_IO, putn, l, link, compact
        ; Below 4: the same state read, into the last-cells loop.
87$:    jr      nc,86$
        ld      e,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      c,d
        ld      d,a
        ld      a,(hl)
        inc     hl
        push    hl
        ld      h,(hl)
        ld      l,b
        ld      b,h
        jp      35$
86$:    ld      b,#0            ; 132 to 255: C holds the count still
        ; 124 cells, then the rest (the stack: [92$][port in D][the rest]
        ; [return address]).
90$:    push    hl
        ld      hl,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    de              ; D = port
        ld      bc,#92$
        push    bc
        ld      bc,#124
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        pop     bc
        jp      81$
        .endm

; ---- unpack.s
; unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                             const unsigned char *src);
; count cells to dst[0..count-1]; returns the packed bytes read.
; HL = dst, DE = count, stack: [return][src]. See doc/z80.md.
        .area   _CODE
_tilecut_unpack::
        ld      b,d
        ld      c,e
        pop     af
        pop     de
        push    af
        push    de
        UNPACK  PUT_RAM, PUT_RAM, c, b, c, b

; ---- unpack_port.s
; unsigned int tilecut_unpack_port(volatile unsigned char *port,
;                                  unsigned int count,
;                                  const unsigned char *src);
; count cells stored, each in turn, to the one address port; returns the
; packed bytes read. HL = port, DE = count, stack: [return][src].
        .area   _CODE
_tilecut_unpack_port::
        ld      b,d
        ld      c,e
        pop     af
        pop     de
        push    af
        push    de
        UNPACK  PUT_PORT, PUT_PORT, c, b, c, b

; ---- unpack_io.s
; unsigned int tilecut_unpack_io(unsigned char port, unsigned int count,
;                                const unsigned char *src);
; count cells to I/O port port with "out (c),a", 12 T-states apart within
; a run: for a video chip with the display off or in vertical blanking.
; Returns the packed bytes read. A = port, DE = count, stack:
; [return][src]. B, the high byte of the I/O address, is not set.
        .area   _CODE
_tilecut_unpack_io::
        ld      c,a
        pop     af
        pop     hl
        push    af
        push    hl
        ex      de,hl
        UNPACK  PUT_IO, PUT_IO, l, h, l, b

; ---- unpack_io_paced.s
; unsigned int tilecut_unpack_io_paced(unsigned char port,
;                                      unsigned int count,
;                                      const unsigned char *src);
; tilecut_unpack_io with its outs never less than 29 T-states apart, for
; a TMS9918 with the display on. A = port, DE = count, stack:
; [return][src].
        .area   _CODE
_tilecut_unpack_io_paced::
        ld      c,a
        pop     af
        pop     hl
        push    af
        push    hl
        ex      de,hl
        UNPACK  PUT_IO, PUT_IO_PACED, l, h, l, b

; ---- unpack_io2.s
; unsigned int tilecut_unpack_io2(unsigned char port, unsigned int count,
;                                 const unsigned char *src,
;                                 unsigned char high);
; Each of count cells, then high, to I/O port port: a two-byte name table
; entry (tile number's low 8 bits, flags). For the display off or the
; vertical blank. Returns the packed bytes read. A = port, DE = count,
; stack: [return][src][high].
        .area   _CODE
_tilecut_unpack_io2::
        ld      c,a
        ld      hl,#4
        add     hl,sp
        ld      b,(hl)          ; high
        pop     af
        pop     hl
        inc     sp              ; high, removed
        push    af
        push    hl
        ex      de,hl
        UNPACK  PUT_IO2, PUT_IO2, l, h, l, h

; ---- stream_start.s
; void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
; A stream at the first packed byte, src. HL = s, DE = src.
        .area   _CODE
_tilecut_stream_start::
        ld      (hl),e
        inc     hl
        ld      (hl),d
        inc     hl
        xor     a
        ld      (hl),a
        inc     hl
        ld      (hl),a
        ret

; ---- stream_unpack.s
; void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                        unsigned int count);
; The stream's next count cells to dst on. HL = s, DE = dst,
; stack: [return][count].
        .area   _CODE
_tilecut_stream_unpack::
        pop     af
        pop     bc              ; count
        push    af
81$:    inc     b
        djnz    89$             ; 256 or more: in pieces (B as it was)
        ld      a,c
        sub     #4
        ld      c,a             ; count - 4
        jp      m,87$           ; below 4, or above 131
        push    de              ; dst
        ld      e,(hl)
        inc     hl
        ld      d,(hl)          ; DE = src
        inc     hl
        ld      a,(hl)          ; cell
        inc     hl
        ld      b,(hl)          ; left
        ex      (sp),hl         ; HL = dst; s + 3 kept for the exit
        FAST    PUT_RAM, PUT_RAM, c, LINK_NONE, 0
        ; Below 4: the same state read, into the last-cells loop.
87$:    jr      nc,86$
        push    de
        ld      e,(hl)
        inc     hl
        ld      d,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      b,(hl)
        ex      (sp),hl
        jp      35$
86$:    inc     c               ; 132 to 255: the count back
        inc     c
        inc     c
        inc     c
        ; 124 cells, then the rest from dst + 124 (the stack: [92$]
        ; [dst + 124][the rest][return address]).
90$:    push    hl
        ld      hl,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    hl
        ld      hl,#124
        add     hl,de
        ex      (sp),hl         ; dst + 124
        ld      bc,#92$
        push    bc
        ld      bc,#124
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        pop     bc
        jp      81$

; ---- stream_port.s
; void tilecut_stream_port(tilecut_stream *s, volatile unsigned char *port,
;                        unsigned int count);
; The stream's next count cells to the one address port. HL = s, DE = port,
; stack: [return][count].
        .area   _CODE
_tilecut_stream_port::
        pop     af
        pop     bc              ; count
        push    af
81$:    inc     b
        djnz    89$             ; 256 or more: in pieces (B as it was)
        ld      a,c
        sub     #4
        ld      c,a             ; count - 4
        jp      m,87$           ; below 4, or above 131
        push    de              ; port
        ld      e,(hl)
        inc     hl
        ld      d,(hl)          ; DE = src
        inc     hl
        ld      a,(hl)          ; cell
        inc     hl
        ld      b,(hl)          ; left
        ex      (sp),hl         ; HL = port; s + 3 kept for the exit
        FAST    PUT_PORT, PUT_PORT, c, LINK_NONE, 0
        ; Below 4: the same state read, into the last-cells loop.
87$:    jr      nc,86$
        push    de
        ld      e,(hl)
        inc     hl
        ld      d,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      b,(hl)
        ex      (sp),hl
        jp      35$
86$:    inc     c               ; 132 to 255: the count back
        inc     c
        inc     c
        inc     c
        ; 124 cells, then the rest (the stack: [92$][port][the rest]
        ; [return address]).
90$:    push    hl
        ld      hl,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    de              ; port
        ld      bc,#92$
        push    bc
        ld      bc,#124
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        pop     bc
        jp      81$

; ---- stream_io.s
; void tilecut_stream_io(tilecut_stream *s, unsigned char port,
;                        unsigned int count);
; The stream's next count cells to I/O port port.
; HL = s, stack: [return][port][count].
        .area   _CODE
_tilecut_stream_io::
        STREAM_IO  PUT_IO, LINK_NONE, 0

; ---- stream_io_paced.s
; void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port,
;                              unsigned int count);
; The stream's next count cells to I/O port port, its outs never less
; than 29 T-states apart. HL = s, stack: [return][port][count].
        .area   _CODE
_tilecut_stream_io_paced::
        STREAM_IO  PUT_IO_PACED_H, LINK_PACED, 1

; ---- stream_io2.s
; void tilecut_stream_io2(tilecut_stream *s, unsigned char port,
;                         unsigned int count, unsigned char high);
; The stream's next count cells, each followed by high, to I/O port port.
; HL = s, stack: [return][port][count][high].
        .area   _CODE
_tilecut_stream_io2::
        pop     de              ; return address
        pop     bc              ; C = port, B = count's low byte
        ex      (sp),hl         ; L = count's high byte, H = high; s there
        ex      de,hl           ; D = high, E = count's high byte
        ex      (sp),hl         ; HL = s; the return address over high
        ; B, E: the count's low and high bytes; C = port, D = high, HL = s.
81$:    inc     e
        dec     e
        jr      nz,89$          ; 256 or more: in pieces
        ld      a,b
        sub     #4
        ld      e,a             ; count - 4
        push    de              ; D = high, E = count - 4
        ld      e,(hl)
        inc     hl
        ld      d,(hl)          ; DE = src
        inc     hl
        ld      a,(hl)          ; cell
        inc     hl
        ld      b,(hl)          ; left
        ex      (sp),hl         ; H = high, L = count - 4; s + 3 kept
        jp      m,87$           ; below 4, or above 131 (the sub's flags)
        FAST    PUT_IO2_H, PUT_IO2_H, l, LINK_NONE, 1
87$:    jp      c,35$           ; below 4: the state is read
        ld      a,l             ; 132 to 255: the count and s back
        add     a,#4
        ld      b,a
        ld      d,h
        ld      e,#0
        pop     hl
        dec     hl
        dec     hl
        dec     hl
        ; 124 cells, then the rest (the stack: [92$][high, port][the rest]
        ; [return address]).
90$:    push    hl
        ld      h,e
        ld      l,b             ; the count
        ld      e,c             ; D = high, E = port
        ld      bc,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    de
        ld      bc,#92$
        push    bc
        ld      c,e
        ld      b,#124
        ld      e,#0
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        ld      c,e
        ex      (sp),hl         ; HL = the rest, s there
        ld      b,l
        ld      e,h
        pop     hl
        jp      81$
