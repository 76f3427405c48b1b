; vdc.s - tilecut_unpack_vdc and tilecut_stream_vdc for the PC Engine's
; HuC6280: a packed array to the video chip's (VDC's) data port, each cell
; a 16-bit word of the background attribute table: the cell as its low
; byte, to $0002, then one high byte for every cell, to $0003.
;
;   unsigned int tilecut_unpack_vdc(unsigned int count,
;                                   const unsigned char *src,
;                                   unsigned char high);
;   void tilecut_stream_vdc(tilecut_stream *s, unsigned int count,
;                           unsigned char high);
;   tilecut_unpack_vdc_zp    in:  ptr2 = src, A/X = count (lo/hi), Y = high
;                            out: A/X = packed bytes read, ptr2 = src + that
;   tilecut_stream_vdc_zp    in:  A/X = count, Y = high, the stream in zero
;                                 page in the struct's layout: ptr2 = the
;                                 last packed byte begun (s->src - 1),
;                                 ptr3 = cell, ptr3+1 = left
;                            out: the stream moved on
;
; The caller selects the VDC's data register (VWR, register 2: a 2 written
; to $0000) and sets its write address (MAWR) before the call. The VDC
; stores a word, and moves its address on, when its high byte is written,
; and keeps the low byte it was given: a run's first cell is `sta a:$0002`
; then `sty a:$0003`, its others `sty a:$0003` alone. The stores are
; absolute, since the HuC6280's zero page is RAM at $2000 and `sta $0002`
; would land there.
; Neither port is ever read. Uses ptr2, ptr3, tmp1 and tmp2 (the one-shot
; and the C entries also ptr4); X undefined, Y kept (the high byte).
;
; The loop is stream_ppu.s's, with Y busy holding the high byte: X counts
; windows of up to 131 cells as cells left less 4, so runs store with no
; count test while X is not negative, and the last 0 to 3 cells take a
; `cpx` each; tmp1/tmp2 count the windows of 128 after the first. The
; packed bytes are read with the HuC6280's `lda (zp)`, src stepped a byte
; at a time. The one-shot entry is the stream started at src.

        .pushcpu
        .setcpu "HuC6280"
        .include "tilecut_6502.inc"
        .export _tilecut_unpack_vdc, tilecut_unpack_vdc_zp
        .export _tilecut_stream_vdc, tilecut_stream_vdc_zp
        .import popax

sv_wlo = tmp1                  ; windows of 128 left after this one
sv_whi = tmp2

; The window's loop, with (paged = 1) or without the test for src
; crossing a page. A run's first cell writes both bytes, its others only
; the high byte: the VDC keeps the low byte it was given until the next
; write to $0002, and stores it again with each high byte.
.macro  sv_window paged
        .local next, read, r234, r2, r4
next:   inc src
.if paged
        beq page
.endif
read:   lda (src)
        cmp #$40
        bcs r234
        sta a:VDC_LO            ; a single cell: A is the cell
        sty a:VDC_HI
        dex
        bpl next
        jmp sv_end
r234:   bmi r4                  ; A - $40 negative: $C0-$FF, 4 cells
        cmp #$80                ; C: 3 cells, else 2
        and #$3F
        bcc r2
        sta a:VDC_LO
        sty a:VDC_HI
        sty a:VDC_HI
        sty a:VDC_HI
        dex
        dex
        dex
        bpl next
        jmp sv_end
r2:     sta a:VDC_LO
        sty a:VDC_HI
        sty a:VDC_HI
        dex
        dex
        bpl next
        jmp sv_end
r4:     and #$3F
        sta a:VDC_LO
        sty a:VDC_HI
        sty a:VDC_HI
        sty a:VDC_HI
        sty a:VDC_HI
        txa                     ; X -= 4; C is set from the cmp
        sbc #4
        tax
        bpl next
        jmp sv_end
.if paged
page:   inc src+1
        bra read
.endif
.endmacro

.segment "CODE"

_tilecut_unpack_vdc:
        pha                     ; high (popax changes Y)
        jsr popax               ; src
        sta src
        stx src+1
        jsr popax               ; count
        ply

tilecut_unpack_vdc_zp:
        pha
        lda src                 ; start = src; the stream one back
        sta ptr4
        sec
        sbc #1
        sta src
        lda src+1
        sta ptr4+1
        sbc #0
        sta src+1
        stz left                ; no run cut
        pla
        jsr tilecut_stream_vdc_zp
        inc src                 ; past the last byte begun
        bne :+
        inc src+1
:       lda src                 ; the bytes read, src - start
        sec
        sbc ptr4
        pha
        lda src+1
        sbc ptr4+1
        tax
        pla
        rts

; From C: count and s on the C stack, high in A.
_tilecut_stream_vdc:
        pha
        ldy #3
        lda (sp),y
        sta sptr+1
        dey
        lda (sp),y
        sta sptr
        dey
        lda (sp),y
        sta tmp1                ; count hi
        dey
        lda (sp),y
        sta tmp2                ; count lo
        tilecut_stream_load sptr, src, cell, left       ; Y = 0
        tilecut_drop_args 4
        ply                     ; high
        lda tmp2
        ldx tmp1
        jsr tilecut_stream_vdc_zp
        tilecut_stream_keep

tilecut_stream_vdc_zp:
        sta sv_wlo             ; the count, for now
        stx sv_whi
        ora sv_whi
        beq sv_ret              ; count 0: nothing changes
        ldx left
        beq sv_fresh

; What is left of the run the last call cut, a cell at a time (at most
; 3), the count down with it.
        lda cell
sv_resume:
        sta a:VDC_LO
        sty a:VDC_HI
        dex
        lda sv_wlo
        bne :+
        dec sv_whi
:       dec sv_wlo
        lda sv_wlo
        ora sv_whi
        beq sv_cutend           ; the count ended inside the run again
        lda cell
        cpx #0
        bne sv_resume
        stx left                ; X = 0: the run done
        bra sv_fresh
sv_cutend:
        stx left
sv_ret: rts
sv_short:
        ldx sv_wlo             ; X = $FC + N
        jmp sv_tail

; N = the cells still to write, at least 1: M = N - 4, the first window
; M mod 128 + 4 cells, then M / 128 windows of 128.
sv_fresh:
        lda sv_wlo
        sec
        sbc #4
        sta sv_wlo
        lda sv_whi
        sbc #0
        bcc sv_short            ; fewer than 4 cells
        sta sv_whi
        lda sv_wlo
        and #$7F
        tax
        lda sv_wlo
        asl a
        rol sv_whi
        lda sv_whi
        sta sv_wlo
        cla
        rol a
        sta sv_whi

; A window: X = cells left - 4 before each run, so while it is not
; negative the run fits whatever its length. It reads at most X + 4
; bytes: when they stay inside src's page, the copy without the page
; test runs (2 cycles a byte less), else the one that steps src's high
; byte.
sv_win: txa
        clc
        adc #4
        adc src
        bcs sv_paged
        sv_window 0
sv_paged:
        sv_window 1

; The window's end: 0 to 3 cells left in it; another window of 128 on
; top, or the last cells.
sv_end: lda sv_wlo
        bne sv_more
        lda sv_whi
        beq sv_tail
        dec sv_whi
sv_more:
        dec sv_wlo
        txa
        eor #$80                ; X + 128
        tax
        jmp sv_win


; The last 0 to 3 cells: X = $FC + the cells left; a run may be cut.
sv_tail:
        cpx #$FC
        beq sv_whole
sv_tnext:
        inc src
        beq sv_tpage
sv_tread:
        lda (src)
        cmp #$40
        bcc sv_t1
        bmi sv_t4
        cmp #$80
        and #$3F
        bcc sv_t2
        bcs sv_t3
sv_t4:  and #$3F
        sta a:VDC_LO
        sty a:VDC_HI
        dex
        cpx #$FC
        beq sv_cut3
sv_t3:  sta a:VDC_LO
        sty a:VDC_HI
        dex
        cpx #$FC
        beq sv_cut2
sv_t2:  sta a:VDC_LO
        sty a:VDC_HI
        dex
        cpx #$FC
        beq sv_cut1
sv_t1:  sta a:VDC_LO
        sty a:VDC_HI
        dex
        cpx #$FC
        bne sv_tnext
sv_whole:
        stz left                ; the count ended with a run
        rts
sv_tpage:
        inc src+1
        bra sv_tread

; The count ended inside a run: keep its cell and the cells still to
; write.
sv_cut3:
        ldx #3
        bra sv_cut
sv_cut2:
        ldx #2
        bra sv_cut
sv_cut1:
        ldx #1
sv_cut: stx left
        sta cell
        rts

        .popcpu
