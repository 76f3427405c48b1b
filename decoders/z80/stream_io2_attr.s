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
; are kept. Stack: 12 bytes besides the arguments and the return address,
; 25 for a count of 256 or more.
;
; How it works. An attribute map mostly holds long stretches of one flags
; byte, so the cells are written in stretches: the flags' packed bytes
; are looked at first, as many cells as have the same flags (a byte of a
; run of 4 of them takes a "cp (hl)" and a "djnz"), and the tiles of the
; stretch then go out through tilecut_stream_io2's own loop with that
; flags byte (tilecut_stream_io2_core, which keeps the alternate set).
; The flags' state is stored before the last stretch, which returns to
; the caller itself. Where the flags change within 8 cells, a stretch
; costs more than it saves, so from there the cells go a cell at a time
; through IO2_ATTR, both states in registers, until the flags begin 12
; cells or more of one value.
;
; While stretching, the alternate set holds the flags' place: HL' = its
; src, D' = the stretch's flags, C' = the cells of the call from the
; stretch on, B' and E' the scan's counts. The main set keeps HL = s and
; C = port for tilecut_stream_io2_core.
        .module tilecut_stream_io2_attr
        .include "tilecut_z80.inc"
        .globl  tilecut_stream_io2_core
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
        jp      nz,80$          ; 256 or more: in pieces
        or      c
        ret     z               ; a count of 0: nothing changes
        ; attr's state; attr + 3 kept for the store
        ld      e,(hl)
        inc     hl
        ld      d,(hl)
        inc     hl
        ld      a,(hl)
        inc     hl
        ld      b,(hl)
        push    hl
        ex      de,hl           ; HL' = src
        ld      d,a             ; D' = the cut run's flags
5$:     ld      a,b
        or      a
        jr      z,10$           ; no run cut
        sub     c
        jr      nc,30$          ; the cut run covers the call: A of it left
        neg                     ; the cells wanted after it
        ; The stretch of flags D': A cells of the call (1 to 255) are
        ; wanted after those it has. The bytes at HL' that are runs of 4
        ; of D' give them 4 at a time (U of them at most, A / 4), then 24$
        ; looks at the next byte for the rest (E', 0 to 3).
20$:    ld      b,a
        and     #3
        ld      e,a             ; E' = A % 4
        xor     b               ; A & ~3: zero when U is
        rrca
        rrca
        ld      b,a             ; B' = U
        ld      a,d
        jr      z,23$
        or      #0xc0           ; a run of 4 of D'
21$:    cp      (hl)
        jr      nz,25$
        inc     hl
        djnz    21$
        jr      24$
        ; B' of the U not of D': 4 B' + E' cells still wanted
25$:    ld      a,b
        add     a,a
        add     a,a
        add     a,e
        ld      e,a
        ld      a,d
23$:    or      #0xc0
        ; E' cells still wanted, A = a run of 4 of D': the next byte goes
        ; with the stretch if it is of D'.
24$:    inc     e
        dec     e
        jr      z,29$           ; none: the stretch is the call's last
        cp      (hl)
        jr      nz,22$
        inc     hl              ; another run of 4 of D'
        ld      a,#4
        sub     e
        jr      nc,30$          ; enough: the call's last stretch, 4 - E'
                                ; of it left
        neg
        ld      e,a
        ld      a,d
        jr      23$             ; more: on to the byte after it
22$:    xor     (hl)
        ld      b,a
        and     #0x3f
        jr      nz,27$          ; other flags: the stretch ends before it
        ld      a,b
        rlca
        rlca                    ; 4 less its length
        sub     #4
        add     a,e             ; the cells wanted less its length
        inc     hl
        jr      nc,28$          ; fewer: the call's last stretch, the
                                ; rest of it left
        jr      z,29$           ; as many: the last, none left
        ld      e,a
        ld      a,d
        jr      23$             ; more: on to the byte after it
28$:    neg
        jr      30$
29$:    xor     a
        ; The call's last stretch, its C' cells, A cells of attr's run
        ; left after it: attr's state stored, then the tiles, and
        ; tilecut_stream_io2 returns to the caller.
30$:    ld      b,a
        ld      a,d
        pop     de              ; attr + 3
        ex      de,hl
        ld      (hl),b
        dec     hl
        ld      (hl),a
        dec     hl
        ld      (hl),d
        dec     hl
        ld      (hl),e
        exx
        ld      d,a             ; D = the flags
        exx
        ld      a,c
        exx
        jp      tilecut_stream_io2_core
        ; The stretch ends E' cells before the call does.
27$:    ld      a,c
        sub     e               ; its cells
        ld      c,e
        cp      #8
        jr      c,40$           ; below 8: a cell at a time from here
        ld      b,a
        ld      a,d
        exx
        ld      d,a             ; D = the flags
        exx
        ld      a,b
        exx
        call    tilecut_stream_io2_core
        exx
        ; The next stretch, at a new packed byte of attr.
10$:    ld      a,(hl)
        cp      #0xc0
        jr      c,14$           ; a run of 1 to 3
        and     #0x3f
        ld      d,a             ; D' = its flags
        ld      a,c             ; all the call's cells wanted, none had
        jr      20$
14$:    inc     hl
        ld      e,a
        and     #0x3f
        ld      d,a
        xor     e
        rlca
        rlca
        inc     a               ; its length
        ld      e,a
        sub     c
        jr      nc,30$          ; it covers the call: A of it left
        jr      41$             ; else a cell at a time, from its first
        ; A cell at a time, from a stretch of A cells of D' (below 8) with
        ; C' cells of the call after it, until the flags begin 12 cells or
        ; more of the same (IO2_ATTR goes to 60$ there) or the call ends.
40$:    ld      e,a             ; E' = the cells of D' to come
        add     a,c
        ld      c,a             ; C' = the call's cells left
41$:    ld      a,c
        ld      b,#1            ; B' = one block of 256 begun
        exx
        ld      b,a             ; B = the count
        ld      a,c
        exx
        ld      c,a             ; C' = port
        exx
        push    hl              ; s, for the exit
        ld      e,(hl)
        inc     hl
        ld      d,(hl)
        inc     hl
        ld      a,(hl)          ; s's cell
        inc     hl
        ld      l,(hl)          ; its cells left
        ex      de,hl           ; HL = its src, E = its cells left
        ld      d,a             ; D = its cell
        IO2_ATTR  1
        ; s's state back from the main set; B = the call's cells left.
45$:    ex      de,hl           ; DE = src, H = cell, L = cells left
        ex      (sp),hl         ; HL = s
        ld      (hl),e
        inc     hl
        ld      (hl),d
        inc     hl
        pop     de
        ld      (hl),d
        inc     hl
        ld      (hl),e
        ld      a,b
        or      a
        jr      nz,46$          ; cells left: stretches again
        ; then attr's from the alternate set. A stretch handed to IO2_ATTR
        ; whole may leave cells that reach back past the last byte read:
        ; src then goes back to the byte of the next cell.
        exx
47$:    ld      a,e
        or      a
        jr      z,49$           ; none left: src as it is
        dec     hl
        ld      a,(hl)
        rlca
        rlca
        and     #3
        inc     a               ; the length of the byte before src
        sub     e
        jr      c,48$           ; all of it to come, and more
        jr      z,50$           ; all of it to come: src at it, none left
        inc     hl              ; some of it written: src past it
        jr      49$
48$:    neg
        ld      e,a
        jr      47$
50$:    ld      e,a
49$:    ex      de,hl
        ex      (sp),hl         ; HL' = attr + 3
        pop     bc
        ld      (hl),c
        dec     hl
        ld      (hl),b
        dec     hl
        ld      (hl),d
        dec     hl
        ld      (hl),e
        ret
        ; The first cell of 12 or more with the flags of A (from IO2_ATTR):
        ; its flags, then stretches from the next cell on, 3 cells of this
        ; run of 4 left.
60$:    and     #0x3f
        ld      d,a
        out     (c),d
        ld      e,#3
        exx
        dec     b
        jr      45$
46$:    dec     hl
        dec     hl
        dec     hl              ; HL = s
        exx
        ld      c,a             ; C' = the call's cells left
        ld      b,e             ; B' = the cut run's cells left
        jp      5$
        ; 256 cells or more: 128 at a time by calls of this entry, the
        ; last of 128 to 255 cells. Main: HL = s, DE = attr, C = port.
80$:    push    bc              ; the count
        exx
81$:    ld      b,c
        push    bc              ; port
        push    hl              ; s
        push    de              ; attr
        ld      a,b
        ld      bc,#128
        push    bc
        push    af
        inc     sp
        call    _tilecut_stream_io2_attr
        pop     de
        pop     hl
        pop     af              ; A = port
        ex      (sp),hl         ; HL = the count, s kept
        ld      bc,#-128
        add     hl,bc
        ld      b,h
        ld      c,l             ; BC = the cells left
        pop     hl              ; s
        inc     b
        dec     b
        jr      z,82$           ; below 256: the last call
        push    bc
        ld      c,a
        jr      81$
82$:    exx
        pop     hl              ; the return address
        exx
        push    bc
        push    af
        inc     sp              ; the last call's count and port under it
        exx
        push    hl
        exx
        jp      _tilecut_stream_io2_attr
