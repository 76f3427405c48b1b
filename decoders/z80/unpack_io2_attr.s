; unsigned int tilecut_unpack_io2_attr(unsigned char port, unsigned int count,
;                                      const unsigned char *src,
;                                      const unsigned char *attr);
; Each of count cells of src, then the flags byte of the same cell of
; attr, to I/O port port: a two-byte name table entry (a Master System's
; or Game Gear's) from a tile array and an attribute array cut with the
; same rectangle. For the display off or the vertical blank. Returns the
; packed bytes of src read. A = port, DE = count, stack: [return][src][attr].
; Changes AF, BC, DE, HL and the alternate BC', DE', HL'; AF', IX and IY
; are kept. Stack: 2 bytes besides the arguments and the return address.
        .module tilecut_unpack_io2_attr
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_unpack_io2_attr::
        ld      c,a             ; C = port
        exx
        pop     bc              ; return address
        pop     de              ; src
        pop     hl              ; HL' = attr
        push    bc
        push    de              ; src, for the result
        ld      c,a             ; C' = port
        ld      de,#0           ; no run of attr begun
        exx
        pop     hl              ; HL = src, left on the stack
        push    hl
        ld      a,d
        or      e
        jr      z,90$           ; a count of 0: no cell, 0 bytes read
        ld      b,e             ; B = the count's low byte
        dec     de
        inc     d
        ld      a,d             ; the blocks of 256 cells begun
        exx
        ld      b,a
        exx
        ld      de,#0           ; no run of src begun
        IO2_ATTR  0
        pop     de              ; src
        or      a
        sbc     hl,de
        ex      de,hl
        ret
90$:    pop     hl
        ret                     ; DE = 0
