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
81$:    inc     b
        djnz    89$             ; 256 or more: in pieces (B as it was)
        ld      a,c
        sub     #4
        ld      c,a             ; count - 4
        jp      m,87$           ; below 4, or above 131
        push    de              ; port
        STATE_READ
        ex      (sp),hl         ; HL = port; s + 3 kept for the exit
        FAST    PUT_PORT, PUT_PORT, c, LINK_NONE, 0, 0
        ; Below 4: the same state read, into the last-cells loop.
87$:    jr      nc,86$
        push    de
        STATE_READ
        ex      (sp),hl
        jp      35$
86$:    inc     c               ; 132 to 255: the count back
        inc     c
        inc     c
        inc     c
        ; 124 cells, then the rest (the stack: [92$][port][the rest]
        ; [return address]).
90$:    push    hl
        ld      hl,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    de              ; port
        ld      bc,#92$
        push    bc
        ld      bc,#124
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        pop     bc
        jp      81$
