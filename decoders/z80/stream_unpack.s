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
81$:    inc     b
        djnz    89$             ; 256 or more: in pieces (B as it was)
        ld      a,c
        sub     #4
        ld      c,a             ; count - 4
        jp      m,87$           ; below 4, or above 131
        push    de              ; dst
        STATE_READ
        ex      (sp),hl         ; HL = dst; s + 3 kept for the exit
        FAST    PUT_RAM, PUT_RAM, c, LINK_NONE, 0, 0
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
        ; 124 cells, then the rest from dst + 124 (the stack: [92$]
        ; [dst + 124][the rest][return address]).
90$:    push    hl
        ld      hl,#-124
        add     hl,bc
        ex      (sp),hl         ; the rest
        push    hl
        ld      hl,#124
        add     hl,de
        ex      (sp),hl         ; dst + 124
        ld      bc,#92$
        push    bc
        ld      bc,#124
        jp      81$
92$:    pop     de              ; a piece done, HL = s
        pop     bc
        jp      81$
