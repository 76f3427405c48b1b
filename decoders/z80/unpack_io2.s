; unsigned int tilecut_unpack_io2(unsigned char port, unsigned int count,
;                                 const unsigned char *src,
;                                 unsigned char high);
; Each of count cells, then high, to I/O port port: a two-byte name table
; entry (tile number's low 8 bits, flags). For the display off or the
; vertical blank. Returns the packed bytes read. A = port, DE = count,
; stack: [return][src][high].
        .module tilecut_unpack_io2
        .include "tilecut_z80.inc"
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
