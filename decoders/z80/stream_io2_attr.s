; void tilecut_stream_io2_attr(tilecut_stream *s, tilecut_stream *attr,
;                              unsigned char port, unsigned int count);
; The next count cells of two streams to I/O port port, each tile of s
; followed by the flags byte of attr: a two-byte name table entry (a
; Master System's or Game Gear's) from a tile array and an attribute
; array cut with the same rectangle. Each stream goes on where the last
; call on it stopped, so a screen can be drawn in any pieces, and a count
; of 0 changes neither. For the display off or the vertical blank.
; HL = s, DE = attr, stack: [return][port][count].
; Changes AF, BC, DE, HL and the alternate BC', DE', HL'; AF', IX and IY
; are kept. Stack: 6 bytes besides the arguments and the return address.
        .module tilecut_stream_io2_attr
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io2_attr::
        pop     bc              ; return address
        dec     sp
        pop     af              ; A = port
        exx
        pop     bc              ; BC' = count
        exx
        push    bc              ; the return address, under
        push    hl              ; s and
        push    de              ; attr, for the exit
        ld      c,a             ; C = port
        exx
        ld      e,a             ; E' = port, for a moment
        ld      a,b
        or      c
        jr      z,90$           ; a count of 0: nothing changes
        ld      a,c             ; the count's low byte
        dec     bc
        inc     b               ; B' = the blocks of 256 cells begun
        ld      c,e             ; C' = port
        pop     hl              ; attr, left on the stack
        push    hl
        ld      e,(hl)
        inc     hl
        ld      d,(hl)
        inc     hl
        push    de              ; its src
        ld      d,(hl)          ; D' = its cell
        inc     hl
        ld      e,(hl)          ; E' = its cells left
        pop     hl              ; HL' = its src
        exx
        ld      b,a             ; B = the count's low byte
        ld      e,(hl)
        inc     hl
        ld      d,(hl)
        inc     hl
        ld      a,(hl)          ; s's cell
        inc     hl
        ld      l,(hl)          ; its cells left
        ex      de,hl           ; HL = its src, E = its cells left
        ld      d,a             ; D = its cell
        IO2_ATTR
        ; Both states back: attr's from the alternate set, then s's.
        exx
        ex      (sp),hl         ; HL' = attr; its src on the stack
        pop     bc
        ld      (hl),c
        inc     hl
        ld      (hl),b
        inc     hl
        ld      (hl),d
        inc     hl
        ld      (hl),e
        exx
        ex      (sp),hl         ; HL = s; its src on the stack
        pop     bc
        ld      (hl),c
        inc     hl
        ld      (hl),b
        inc     hl
        ld      (hl),d
        inc     hl
        ld      (hl),e
        ret
90$:    exx
        pop     hl              ; attr
        pop     hl              ; s
        ret
