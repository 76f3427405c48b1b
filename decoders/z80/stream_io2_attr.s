; void tilecut_stream_io2_attr(tilecut_stream *s, tilecut_stream *attr,
;                              unsigned char port, unsigned int count);
; The next count cells of two streams to I/O port port, each tile of s
; followed by the flags byte of attr: a two-byte name table entry (a
; Master System's or Game Gear's) from a tile array and an attribute
; array cut with the same rectangle. Each stream goes on where the last
; call on it stopped, so a screen can be drawn in any pieces, and a count
; of 0 changes neither. For the display off or the vertical blank.
; HL = s, DE = attr, stack: [return][port][count].
; Changes AF, BC, DE, HL and the alternate BC', DE', HL'; AF', IX and IY
; are kept. Stack: 4 bytes besides the arguments and the return address,
; 17 for a count of 128 or more.
;
; How it works. An attribute map mostly holds long stretches of one flags
; byte, so the cells are written in stretches: the flags' packed bytes
; are looked at first, as many cells as have the same flags (two bytes of
; runs of 4 of them a turn of a "cp (hl)" loop), then the tiles of the
; stretch go out through tilecut_stream_io2's loop, FAST, with that flags
; byte in H. Both states stay in registers from the entry to the end: the
; stretches before the last go through a copy of FAST that keeps the
; tiles' state in registers; the last, after the flags' state is stored,
; through tilecut_stream_io2's own, which stores it and returns to the
; caller. Where the flags change within 6 cells, a stretch costs more than
; it saves, unless 8 cells or more of one flags byte follow it, so from
; there the cells go a cell at a time through IO2_ATTR until such 8 begin.
;
; While stretching, the alternate set holds the flags' place: HL' = its
; src, D' = a run of 4 of the stretch's flags, C' = the cells of the call
; from the stretch on, B' and E' the scan's counts; the main set the
; tiles': DE = src, L = the cut run's cell, B = its cells left, and C =
; port.
        .module tilecut_stream_io2_attr
        .include "tilecut_z80.inc"
        .globl  tilecut_stream_io2_fast, tilecut_stream_io2_few
        .area   _CODE
_tilecut_stream_io2_attr::
        pop     bc              ; return address
        dec     sp
        pop     af              ; A = port
        exx
        pop     bc              ; BC' = count
        exx
        push    bc              ; the return address back
        ld      c,a             ; C = port
        push    de
        exx
        pop     hl              ; HL' = attr
        ld      a,b
        or      a
        jr      nz,178$         ; 256 or more: in pieces
        or      c
        ret     z               ; a count of 0: nothing changes
        jp      m,180$          ; 128 to 255: in pieces
        exx
        ; s's state: DE = src, L = the cut run's cell, B = its cells left;
        ; s + 3 kept for the store
        STATE_READ
        push    hl
        ld      l,a
        exx
        ; attr's: HL' = src, D' = the cut run's flags, B' = its cells left;
        ; attr + 3 kept for the store
        STATE_READ
        push    hl
        ex      de,hl
        or      #0xc0
        ld      d,a             ; D' = a run of 4 of the cut run's flags
105$:   ld      a,b
        sub     c
        jr      nc,130$         ; the cut run covers the call: A of it left
        ; The stretch of the flags of D' (a run of 4 of them): -A cells of
        ; the call (1 to 127) are wanted after those it has (none where no
        ; run was cut: D' is then the last run's, and the stretch is long
        ; if the next bytes have its flags, else none). The bytes at HL'
        ; equal to D' give them 4 at a time: U = ceil(-A / 4) of them cover
        ; the call, with s = A % 4 cells of the last left after it. Two
        ; bytes a turn of the loop; an odd U begins at the second of a pair.
120$:   ld      b,a
        and     #3
        ld      e,a             ; E' = s
        ld      a,b
        sra     a
        sra     a
        neg                     ; U, 1 to 32
        inc     a
        srl     a               ; B' = the pairs, (U + 1) / 2; carry: U even
        ld      b,a
        ld      a,d
        jr      nc,122$
121$:   cp      (hl)
        jr      nz,125$
        inc     hl
122$:   cp      (hl)
        jr      nz,126$
        inc     hl
        djnz    121$
        ld      a,e             ; all U: the call's last stretch, s left
        ; The call's last stretch, its C' cells, A cells of attr's run
        ; left after it: attr's state stored, then tilecut_stream_io2's
        ; loop writes the tiles, stores their state and returns.
130$:   ld      b,a
        ld      a,d
        and     #0x3f           ; the flags
        pop     de              ; attr + 3
        ex      de,hl
        STATE_WRITE
        ld      d,a
        ld      a,c
        sub     #4
        ld      e,a
        push    de
        exx
        ld      a,l             ; the tiles' cut run's cell
        pop     hl              ; H = the flags, L = the count less 4
        jp      nc,tilecut_stream_io2_fast
        jp      tilecut_stream_io2_few
178$:   jp      180$
        ; Not all: 2 B' of the U not taken at 125$, 2 B' - 1 at 126$, so
        ; 8 B' - s or 8 B' - 4 - s cells still wanted.
126$:   ld      a,b
        add     a,a
        add     a,a
        add     a,a
        sub     #4
        jr      118$
125$:   ld      a,b
        add     a,a
        add     a,a
        add     a,a
118$:   sub     e
        ld      e,a
        ld      a,d
        jr      117$            ; the byte is not D'
123$:   ld      a,d
        ; E' cells still wanted, A = D': the next byte goes with the
        ; stretch if it has D''s flags.
124$:   inc     e
        dec     e
        jr      z,129$          ; none: the stretch is the call's last
        cp      (hl)
        jr      nz,117$
        inc     hl              ; another D'
        ld      a,#4
        sub     e
        jr      nc,130$         ; enough: the call's last stretch, 4 - E'
                                ; of it left
        neg
        ld      e,a
        jr      123$            ; more: on to the byte after it
117$:   xor     (hl)
        ld      b,a
        and     #0x3f
        jr      nz,127$         ; other flags: the stretch ends before it
        ld      a,b
        rlca
        rlca                    ; 4 less its length
        sub     #4
        add     a,e             ; the cells wanted less its length
        inc     hl
        jr      nc,128$         ; fewer: the call's last stretch, the
                                ; rest of it left
        jr      z,129$          ; as many: the last, none left
        ld      e,a
        jr      123$            ; more: on to the byte after it
128$:   neg
        jr      130$
129$:   xor     a
        jr      130$
        ; The stretch ends E' cells before the call does.
127$:   ld      a,c
        sub     e               ; its cells
        jp      z,110$          ; none (no run was cut): a new byte
        ld      c,e
        cp      #6
        jr      nc,113$
        ; Below 6 cells: a cell at a time from here, unless the flags
        ; then begin 8 cells or more of one value.
        ld      b,a
        ld      a,(hl)
        cp      #0xc0
        jr      c,116$
        inc     hl
        cp      (hl)
        dec     hl
116$:   ld      a,b
        jp      nz,140$
113$:   ld      b,a
        ld      a,d
        and     #0x3f
        ld      d,a             ; the flags
        ld      a,b
        sub     #4
        ld      e,a
        push    de
        exx
        ld      a,l
        pop     hl              ; H = the flags, L = the count less 4
        jp      c,35$           ; below 4 cells
        FAST    PUT_IO2_H, PUT_IO2_H, l, LINK_NONE, 1, 1
        ; The next stretch, at a new packed byte of attr.
110$:   ld      a,(hl)
        cp      #0xc0
        jr      c,114$          ; a run of 1 to 3
        ld      d,a             ; D' = it
        xor     a
        sub     c               ; all the call's cells wanted, none had
        jp      120$
114$:   inc     hl
        ld      e,a
        and     #0x3f
        ld      d,a             ; D' = its flags
        xor     e
        rlca
        rlca
        inc     a               ; its length
        ld      e,a
        sub     c
        jp      nc,130$         ; it covers the call: A of it left
        jr      141$            ; else a cell at a time, from its first
        ; A cell at a time, from a stretch of A cells of D' (below 6) with
        ; C' cells of the call after it, until the flags begin 8 cells or
        ; more of the same (IO2_ATTR goes to 60$ there) or the call ends.
140$:   ld      e,a             ; E' = the cells of D' to come
        add     a,c
        ld      c,a             ; C' = the call's cells left
        ld      a,d
        and     #0x3f
        ld      d,a             ; D' = the flags
141$:   ld      b,#1            ; B' = one block of 256 begun
        exx
        ld      a,l
        ex      de,hl           ; HL = the tiles' src
        ld      d,a             ; D = its cut run's cell
        ld      e,b             ; E = its cells left
        exx
        ld      a,c
        exx
        ld      b,a             ; B = the count
        ld      a,c
        exx
        ld      c,a             ; C' = port
        exx
        IO2_ATTR  1
        ; The tiles' state as FAST holds it; B = the call's cells left.
145$:   ex      de,hl
        ld      a,b
        ld      b,l
        ld      l,h
        exx
        or      a
        jr      z,147$          ; the call's end
        ld      c,a             ; C' = the call's cells left
        ld      b,e             ; B' = attr's cut run's cells left
        jp      105$            ; stretches again
        ; The first cell of 8 or more with the flags of A (from IO2_ATTR):
        ; its flags, then stretches from the next cell on, 3 cells of this
        ; run of 4 left.
60$:    ld      d,a             ; D' = it
        and     #0x3f
        out     (c),a
        ld      e,#3
        exx
        dec     b
        jr      145$
        ; The end of a call a cell at a time. A stretch handed to IO2_ATTR
        ; whole may leave cells that reach back past the last byte read:
        ; attr's src then goes back to the byte of the next cell.
147$:   ld      a,e
        or      a
        jr      z,149$          ; none left: src as it is
        dec     hl
        ld      a,(hl)
        rlca
        rlca
        and     #3
        inc     a               ; the length of the byte before src
        sub     e
        jr      c,148$          ; all of it to come, and more
        jr      z,146$          ; all of it to come: src at it, none left
        inc     hl              ; some of it written: src past it
        jr      149$
148$:   neg
        ld      e,a
        jr      147$
146$:   ld      e,a
        ; Both states stored: attr's from the alternate set, then s's.
149$:   ld      a,d
        and     #0x3f
        ld      b,e
        ex      de,hl
        pop     hl              ; attr + 3
        STATE_WRITE
        exx
        ld      a,l
        pop     hl              ; s + 3
        STATE_WRITE
        ret
        ; 128 cells or more: 127 at a time by calls of this entry, the
        ; last of 1 to 127 cells. Main: HL = s, DE = attr, C = port.
180$:   push    bc              ; the count
        exx
181$:   ld      b,c
        push    bc              ; port
        push    hl              ; s
        push    de              ; attr
        ld      a,b
        ld      bc,#127
        push    bc
        push    af
        inc     sp
        call    _tilecut_stream_io2_attr
        pop     de
        pop     hl
        pop     af              ; A = port
        ex      (sp),hl         ; HL = the count, s kept
        ld      bc,#-127
        add     hl,bc
        ld      b,h
        ld      c,l             ; BC = the cells left, 1 or more
        ld      hl,#-128
        add     hl,bc           ; carry: 128 or more
        pop     hl              ; s
        jr      nc,182$         ; below 128: the last call
        push    bc
        ld      c,a
        jr      181$
182$:   exx
        pop     hl              ; the return address
        exx
        push    bc
        push    af
        inc     sp              ; the last call's count and port under it
        exx
        push    hl
        exx
        jp      _tilecut_stream_io2_attr
