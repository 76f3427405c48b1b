; void tilecut_stream_io2(tilecut_stream *s, unsigned char port,
;                         unsigned int count, unsigned char high);
; The stream's next count cells, each followed by high, to I/O port port.
; HL = s, stack: [return][port][count][high].
        .module tilecut_stream_io2
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io2::
        pop     de              ; return address
        pop     bc              ; C = port, B = count's low byte
        ex      (sp),hl         ; L = count's high byte, H = high; s there
        ex      de,hl           ; D = high, E = count's high byte
        ex      (sp),hl         ; HL = s; the return address over high
        ; B, E: the count's low and high bytes; C = port, D = high, HL = s.
81$:    inc     e
        dec     e
        jr      nz,89$          ; 256 or more: in pieces
        ld      a,b
        sub     #4
        ld      e,a             ; count - 4
        push    de              ; D = high, E = count - 4
        STATE_READ
        ex      (sp),hl         ; H = high, L = count - 4; s + 3 kept
        jp      m,87$           ; below 4, or above 131 (the sub's flags)
        ; tilecut_stream_io2_attr comes in here (or at 35$, for a count
        ; below 4) for the last stretch of a call, its cells with one flags
        ; byte: A = the cut run's cell, B = its cells left, L = the count
        ; (1 to 127) less 4, H = the flags, DE = src, C = port, and the
        ; stack [s + 3][return address].
tilecut_stream_io2_fast == .
        FAST    PUT_IO2_H, PUT_IO2_H, l, LINK_NONE, 1, 0
tilecut_stream_io2_few == 35$
87$:    jp      c,35$           ; below 4: the state is read
        ld      a,l             ; 132 to 255: the count and s back
        add     a,#4
        ld      b,a
        ld      d,h
        ld      e,#0
        pop     hl
        dec     hl
        dec     hl
        dec     hl
        ; 124 cells, then the rest (the stack: [92$][high, port][the rest]
        ; [return address]).
90$:    push    hl
        ld      h,e
        ld      l,b             ; the count
        ld      e,c             ; D = high, E = port
        ld      bc,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    de
        ld      bc,#92$
        push    bc
        ld      c,e
        ld      b,#124
        ld      e,#0
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        ld      c,e
        ex      (sp),hl         ; HL = the rest, s there
        ld      b,l
        ld      e,h
        pop     hl
        jp      81$
