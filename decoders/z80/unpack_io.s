; unsigned int tilecut_unpack_io(unsigned char port, unsigned int count,
;                                const unsigned char *src);
; count cells to I/O port port with "out (c),a", 12 T-states apart within
; a run: for a video chip with the display off or in vertical blanking.
; Returns the packed bytes read. A = port, DE = count, stack:
; [return][src]. B, the high byte of the I/O address, is not set.
        .module tilecut_unpack_io
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_unpack_io::
        ld      c,a
        pop     af
        pop     hl
        push    af
        push    hl
        ex      de,hl
        UNPACK  PUT_IO, PUT_IO, l, h, l, b
