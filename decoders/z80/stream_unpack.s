; void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                        unsigned int count);
; The stream's next count cells to dst on. HL = s, DE = dst,
; stack: [return][count].
        .module tilecut_stream_unpack
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_unpack::
        pop     af
        pop     bc              ; count
        push    af
        push    hl              ; s, for the exit
        STREAM_COUNT c, b
        push    de              ; dst
        ld      e,(hl)
        inc     hl
        ld      d,(hl)          ; DE = src
        inc     hl
        ld      a,(hl)          ; cell
        inc     hl
        ld      h,(hl)          ; left
        STREAM_LOAD c, c, b
        UNPACK  PUT_RAM, PUT_RAM, c, b, c, b, 1
