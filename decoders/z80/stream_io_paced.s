; void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port,
;                              unsigned int count);
; The stream's next count cells to I/O port port, its outs never less
; than 29 T-states apart. HL = s, stack: [return][port][count].
        .module tilecut_stream_io_paced
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io_paced::
        pop     de              ; return address
        dec     sp
        pop     af              ; A = port, one byte
        pop     bc              ; count
        push    de
        ld      d,a
81$:    inc     b
        djnz    89$             ; 256 or more: in pieces (B as it was)
        ld      a,c
        sub     #4
        ld      b,a             ; count - 4
        jp      m,87$           ; below 4, or above 131
        ld      e,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      c,d             ; C = port
        ld      d,a             ; DE = src
        ld      a,(hl)          ; cell
        inc     hl
        push    hl              ; s + 3, for the exit
        ld      h,(hl)          ; left
        ld      l,b             ; the count
        ld      b,h
        FAST    PUT_IO, PUT_IO_PACED_H, l, LINK_PACED, 1
        ; Below 4: the same state read, into the last-cells loop.
87$:    jr      nc,86$
        ld      e,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      c,d
        ld      d,a
        ld      a,(hl)
        inc     hl
        push    hl
        ld      h,(hl)
        ld      l,b
        ld      b,h
        jp      35$
86$:    ld      b,#0            ; 132 to 255: C holds the count still
        ; 124 cells, then the rest (the stack: [92$][port in D][the rest]
        ; [return address]).
90$:    push    hl
        ld      hl,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    de              ; D = port
        ld      bc,#92$
        push    bc
        ld      bc,#124
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        pop     bc
        jp      81$
