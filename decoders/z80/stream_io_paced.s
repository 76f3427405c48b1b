; void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port,
;                        unsigned int count);
; The stream's next count cells to I/O port port, its outs never less than 29 T-states apart.
; HL = s, stack: [return][port][count].
        .module tilecut_stream_io_paced
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io_paced::
        pop     de              ; return address
        dec     sp
        pop     af              ; A = port, one byte
        pop     bc              ; count
        push    de
        push    hl              ; s, for the exit
        ld      d,a
        STREAM_COUNT c, b
        ld      e,(hl)
        inc     hl
        ld      a,(hl)          ; A:E = src
        inc     hl
        push    bc              ; the count
        ld      b,d
        ld      d,a             ; DE = src
        ld      c,b             ; C = port
        ld      a,(hl)          ; cell
        inc     hl
        ld      h,(hl)          ; left
        STREAM_LOAD l, l, b
        UNPACK  PUT_IO, PUT_IO_PACED, l, h, l, b, 1
