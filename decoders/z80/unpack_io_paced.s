; unsigned int tilecut_unpack_io_paced(unsigned char port,
;                                      unsigned int count,
;                                      const unsigned char *src);
; tilecut_unpack_io with its outs never less than 29 T-states apart, for
; a TMS9918 with the display on. A = port, DE = count, stack:
; [return][src].
        .module tilecut_unpack_io_paced
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_unpack_io_paced::
        ld      c,a
        pop     af
        pop     hl
        push    af
        push    hl
        ex      de,hl
        UNPACK  PUT_IO, PUT_IO_PACED, l, h, l, b
