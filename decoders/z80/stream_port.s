; void tilecut_stream_port(tilecut_stream *s, volatile unsigned char *port,
;                        unsigned int count);
; The stream's next count cells to the one address port. HL = s, DE = port,
; stack: [return][count].
        .module tilecut_stream_port
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_port::
        pop     af
        pop     bc              ; count
        push    af
        push    hl              ; s, for the exit
        STREAM_COUNT c, b
        push    de              ; port
        ld      e,(hl)
        inc     hl
        ld      d,(hl)          ; DE = src
        inc     hl
        ld      a,(hl)          ; cell
        inc     hl
        ld      h,(hl)          ; left
        STREAM_LOAD c, c, b
        UNPACK  PUT_PORT, PUT_PORT, c, b, c, b, 1
