;
; tilecut_unpack.s - hand-written Z80 decoders for arrays that tilecut -c
; wrote, for sdasz80 and SDCC programs.
;
;   unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                               const unsigned char *src);
;   unsigned int tilecut_unpack_port(volatile unsigned char *port,
;                                    unsigned int count,
;                                    const unsigned char *src);
;   unsigned int tilecut_unpack_io(unsigned char port, unsigned int count,
;                                  const unsigned char *src);
;
; Each writes exactly count cells, cutting a last run that would go past
; them, and returns the number of packed bytes it read. tilecut_unpack
; fills dst[0..count-1], tilecut_unpack_port stores every cell to the one
; address port, tilecut_unpack_io writes every cell to I/O port port with
; "out (c),a". They behave as the C functions of tilecut_unpack.h do and
; link in their place: assemble this file and link its .rel instead of
; defining TILECUT_UNPACK_IMPLEMENTATION.
;
; Calling convention: SDCC's default for the Z80 since 4.2, __sdcccall(1),
; for these prototypes (checked against what sdcc 4.2.0 -mz80 emits):
;   - the first argument is in HL (dst, port address) or, for the 8-bit
;     I/O port number, in A;
;   - count is in DE;
;   - src is on the stack above the return address, and the callee
;     removes it (a function with no variable arguments that returns at
;     most 16 bits cleans up its own stack arguments);
;   - the result is in DE.
; Registers changed: AF, BC, DE, HL. IX and IY (so --reserve-regs-iy
; code can call them), the alternate registers and the interrupt state
; are left alone. Programs built with --sdcccall 0 cannot call these.
; Stack: 2 bytes besides src and the return address.
;
; tilecut_unpack_io does not set the high byte of the I/O address that
; "out (c),a" puts on the bus (register B); it is for machines that decode
; only the low byte, as an SG-1000's or MSX's video chip does. Within a
; run its writes come 12 T-states apart, faster than a TMS9918's VRAM
; takes them while the chip draws the screen: call it with the display
; off or during vertical blanking. For a slow port, or one that needs a
; full 16-bit address, define a sink decoder with TILECUT_UNPACK_SINK
; from tilecut_unpack.h.
;
; On the fixture screen (tests/fixtures/screen.map, 2.67 cells a packed
; byte) a call takes about 37, 31 and 36 T-states a cell to RAM, to a
; memory-mapped port and to an I/O port; bench/decoders_z80.sh measures.
;
; How it works. While at least 4 cells are left, no run can be cut, so a
; run is written whole and the count checked once after it; the count is
; kept, less 4, as 128-cell blocks (hi) and the cells left in the block
; (lo, 0 to 127), so that "dec lo" and "sub" leave its sign in the S
; flag. Below 4 cells left, a short loop writes one cell at a time with a
; check after each. A count above 32771 has one block count too many for
; 8 bits; that extra 32768 cells waits on the stack. Runs of 4 and of 1,
; the commonest on a screen, take the shortest paths, and a run of 4 goes
; on to the next byte without a jump.
;
        .module tilecut_unpack
        .area   _CODE

; One cell from A to the destination.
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

; The decoder, after the entry has set up:
;   DE = src, count in hi:lo, the destination as PUT needs it, and on the
;   stack [src][return address].
; put: the cell-writing macro; lo, hi: the count's registers; pk, left:
; free registers for the last cells (the packed byte, the cells left).
        .macro  UNPACK  put, lo, hi, pk, left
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
        put
        put
        put
        ld      a,lo
        sub     #4
        ld      lo,a
        jr      c,10$
        ; One packed byte: after "add a,a", C holds bit 7 and S bit 6.
2$:     ld      a,(de)
        inc     de
        add     a,a
        jr      nc,5$
        jp      m,3$
        ; run of 3: A holds 0, the cell, 0
        rrca
        put
        put
        put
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
        put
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
        jr      z,30$
        ld      a,pk
        sub     #0x40           ; one cell fewer in the run; borrow: none left
        ld      pk,a
        jr      nc,22$
        jr      21$
        ; Return the bytes read: DE (now) - src.
30$:    pop     af
        pop     hl
        ex      de,hl
        or      a
        sbc     hl,de
        ex      de,hl
        ret
        .endm

; HL = dst, DE = count, stack: [return][src]
_tilecut_unpack::
        ld      b,d
        ld      c,e
        pop     af
        pop     de
        push    af
        push    de
        UNPACK  PUT_RAM, c, b, c, b

; HL = port address, DE = count, stack: [return][src]
_tilecut_unpack_port::
        ld      b,d
        ld      c,e
        pop     af
        pop     de
        push    af
        push    de
        UNPACK  PUT_PORT, c, b, c, b

; A = port, DE = count, stack: [return][src]
_tilecut_unpack_io::
        ld      c,a
        pop     af
        pop     hl
        push    af
        push    hl
        ex      de,hl
        UNPACK  PUT_IO, l, h, l, b
