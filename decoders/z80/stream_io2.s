; void tilecut_stream_io2(tilecut_stream *s, unsigned char port,
;                         unsigned int count, unsigned char high);
; The stream's next count cells, each followed by high, to I/O port port.
; HL = s, stack: [return][port][count][high].
        .module tilecut_stream_io2
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io2::
        pop     de              ; return address
        dec     sp
        pop     af              ; A = port, one byte
        pop     bc              ; count
        dec     sp              ; SP at count's high byte, then high
        ex      (sp),hl         ; H = high; s there
        ld      l,a
        ex      (sp),hl         ; HL = s; port and high there
        ex      de,hl
        ex      (sp),hl         ; the return address where high was
        push    de              ; s, for the exit, under it
        ex      de,hl           ; D = high, E = port, HL = s
        STREAM_COUNT c, b
        push    bc              ; the count
        ld      b,d             ; B = high
        ld      c,e             ; C = port
        ld      e,(hl)
        inc     hl
        ld      d,(hl)          ; DE = src
        inc     hl
        ld      a,(hl)          ; cell
        inc     hl
        ld      h,(hl)          ; left
        STREAM_LOAD l, l, h
        UNPACK  PUT_IO2, PUT_IO2, l, h, l, h, 1
