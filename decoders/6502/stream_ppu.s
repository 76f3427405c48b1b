; stream_ppu.s - tilecut_stream_ppu for the 6502: the next cells of a
; stream to the NES PPU's data port, $2007, fixed in the code.
;
;   void tilecut_stream_ppu(tilecut_stream *s, unsigned int count);
;
;   tilecut_stream_ppu_zp    in:  A/X = count (lo/hi), the stream in
;                                 zero page in the struct's layout, src
;                                 as it is (not one back, unlike
;                                 tilecut_stream_port_zp):
;                                   ptr2   = src, the next packed byte
;                                   ptr3   = cell, the run the last call cut
;                                   ptr3+1 = left, its cells still to write
;                            out: the stream moved on, in the same layout
;
; Start a stream in zero page with ptr2 = the packed array and ptr3+1 = 0;
; go on with a C struct by copying its 4 bytes to ptr2-ptr3+1 and back
; (tilecut_stream_start sets a struct). Uses ptr2 and ptr3, and ptr1 for
; a count over 131; the C entry also ptr4; A, X and Y undefined.
;
; Writes exactly the next count cells to $2007 with `sta $2007`, which
; never reads it (a read of $2007 moves the PPU's address on): first
; what is left of a run the last call cut, then runs, the last one cut
; where the count ends and kept in cell and left.
;
; How it is fast (doc/6502.md has the cycles and the worst case):
; - The port is an absolute store, 4 cycles, so X is free to count.
; - ptr2's low byte is 0 during the call and Y holds src's, so `lda
;   (ptr2),y` never crosses a page. When count + Y is at most 258 the
;   window cannot read the page's last byte, and its loop has no page
;   test at all; else a copy of it steps ptr2's high byte when Y wraps.
; - X counts a window of up to 131 cells as cells left less 4: while X is
;   not negative, the next run fits whatever its length, so runs store
;   with no count test, a `dex` a cell, and the `bpl` after a run is the
;   end test and the loop. The last 0 to 3 cells are stored with a `cpx`
;   each, where a run may be cut. A longer count is windows of 128.
; - A single cell, the costliest per cell, takes one taken branch: the
;   one back to the loop.
; A piece of N cells (1 to 131) costs at most 110 + 23*N cycles from
; assembly, 316 + 23*N from C, wherever the code is linked; about 15.2 a
; cell in pieces of 32 on a screen of 2.67 cells a packed byte.

        .include "tilecut_6502.inc"
        .export _tilecut_stream_ppu, tilecut_stream_ppu_zp

pp_rest = ptr1                  ; a long count: the cells after this window

.segment "CODE"

; The C entry: count in A/X, s on the C stack.
_tilecut_stream_ppu:
        pha
        ldy #1
        lda (sp),y
        sta sptr+1
        dey
        lda (sp),y
        sta sptr
        lda (sptr),y            ; Y = 0: the struct, as it is
        sta src
        iny
        lda (sptr),y
        sta src+1
        iny
        lda (sptr),y
        sta cell
        iny
        lda (sptr),y
        sta left
        lda sp                  ; s off the C stack
        clc
        adc #2
        sta sp
        bcc :+
        inc sp+1
:       pla
        jsr tilecut_stream_ppu_zp
        ldy #3
        lda left
        sta (sptr),y
        dey
        lda cell
        sta (sptr),y
        dey
        lda src+1
        sta (sptr),y
        dey
        lda src
        sta (sptr),y
        rts

; A count over 131: windows of 128, each a call of its own, then the rest.
pp_long:
        sec
        sbc #128
        sta pp_rest
        txa
        sbc #0
        sta pp_rest+1
        lda #128
        ldx #0
        jsr tilecut_stream_ppu_zp
        lda pp_rest
        ldx pp_rest+1
        jmp tilecut_stream_ppu_zp

; Near a page's end (count + Y > 258): the window of pp_next below, with
; Y's wrap stepping the page.
pp_near:
        lda left
        beq pq_next
        lsr a
        beq pq_r1
        lda cell
        bcc pq_2
        bcs pq_3
pq_r1:  lda cell
        bcs pq_1                ; always
pq_next:
        lda (src),y
        iny
        beq pq_page
pq_run: cmp #$40
        bcs pq_234
pq_1:   sta PPUDATA
        dex
        bpl pq_next
pq_tail:
        jmp pp_tail
pq_234: bmi pq_4
        cmp #$80
        and #$3F
        bcc pq_2
pq_3:   sta PPUDATA
        dex
pq_2:   sta PPUDATA
        dex
        sta PPUDATA
        dex
        bpl pq_next
        bmi pq_tail
pq_4:   and #$3F
        sta PPUDATA
        sta PPUDATA
        sta PPUDATA
        sta PPUDATA
        txa
        sbc #4
        tax
        bpl pq_next
        bmi pq_tail
pq_page:
        inc src+1
        jmp pq_run

tilecut_stream_ppu_zp:
        cpx #0
        bne pp_long
        cmp #132
        bcs pp_long             ; C = 0
        sbc #3                  ; X = count - 4
        tax
        bcc pp_few              ; fewer than 4 cells
        adc src                 ; C = 1: C = count + src's low byte > 258
        ldy src                 ; Y = src's low byte, ptr2 its page
        lda #0
        sta src
        bcs pp_near             ; the window may reach the page's end
        lda left                ; a cut run first: it fits
        beq pp_next
        lsr a                   ; 1: 0 and C; 2: 1; 3: 1 and C
        beq pp_r1
        lda cell
        bcc pp_2
        bcs pp_3
pp_r1:  lda cell
        bcs pp_1                ; always
pp_few: jmp pp_short

; The window: X = cells left - 4 before each run. It reads at most count
; - 3 bytes, none past the page's last (count + Y <= 258), so Y does not
; wrap; the tail, which reads the last bytes, steps the page.
pp_next:
        lda (src),y
        iny
        cmp #$40
        bcs pp_234
pp_1:   sta PPUDATA             ; a single cell: A is the cell
        dex
        bpl pp_next
        bmi pp_tail
pp_234: bmi pp_4                ; A - $40 negative: $C0-$FF, 4 cells
        cmp #$80                ; C: 3 cells, else 2
        and #$3F
        bcc pp_2
pp_3:   sta PPUDATA
        dex
pp_2:   sta PPUDATA
        dex
        sta PPUDATA
        dex
        bpl pp_next
        bmi pp_tail
pp_4:   and #$3F
        sta PPUDATA
        sta PPUDATA
        sta PPUDATA
        sta PPUDATA
        txa                     ; X -= 4; C is set from the cmp
        sbc #4
        tax
        bpl pp_next

; The last 0 to 3 cells: X = $FC + the cells left.
pp_tail:
        cpx #$FC
        beq pp_none             ; the count ended with a run
pp_tnext:
        lda (src),y
        iny
        beq pp_tpage
pp_trun:
        cmp #$40
        bcc pp_t1
        bmi pp_t4
        cmp #$80
        and #$3F
        bcc pp_t2
        bcs pp_t3
pp_t4:  and #$3F
        sta PPUDATA
        dex                     ; (at most 3 were left: this run is cut)
        cpx #$FC
        beq pp_cut3
pp_t3:  sta PPUDATA
        dex
        cpx #$FC
        beq pp_cut2
pp_t2:  sta PPUDATA
        dex
        cpx #$FC
        beq pp_cut1
pp_t1:  sta PPUDATA
        dex
        cpx #$FC
        bne pp_tnext
pp_none:
        lda #0                  ; no run cut
        sta left
pp_same:
        sty src
        rts
pp_tpage:
        inc src+1
        jmp pp_trun
pp_cut3:
        ldx #3
        bne pp_cut
pp_cut2:
        ldx #2
        bne pp_cut
pp_cut1:
        ldx #1
pp_cut: stx left
        sta cell
        sty src
        rts

; Fewer than 4 cells in all: the tail, the resumed run too, which may be
; cut, as a packed byte of its cells left.
pp_short:
        cpx #$FC
        bne :+
        rts                     ; count 0: nothing changes
:       ldy left
        beq pp_fresh
        lda pp_len-1,y
        ora cell
        ldy src
        pha
        lda #0
        sta src
        pla
        jmp pp_trun
pp_fresh:
        ldy src
        lda #0
        sta src
        jmp pp_tnext
pp_len: .byte $00, $40, $80     ; left 1, 2, 3 as a run's length bits
