; unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                             const unsigned char *src);
; count cells to dst[0..count-1]; returns the packed bytes read.
; HL = dst, DE = count, stack: [return][src]. See doc/z80.md.
        .module tilecut_unpack
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_unpack::
        ld      b,d
        ld      c,e
        pop     af
        pop     de
        push    af
        push    de
        UNPACK  PUT_RAM, PUT_RAM, c, b, c, b
