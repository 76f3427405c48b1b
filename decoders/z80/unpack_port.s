; unsigned int tilecut_unpack_port(volatile unsigned char *port,
;                                  unsigned int count,
;                                  const unsigned char *src);
; count cells stored, each in turn, to the one address port; returns the
; packed bytes read. HL = port, DE = count, stack: [return][src].
        .module tilecut_unpack_port
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_unpack_port::
        ld      b,d
        ld      c,e
        pop     af
        pop     de
        push    af
        push    de
        UNPACK  PUT_PORT, PUT_PORT, c, b, c, b
