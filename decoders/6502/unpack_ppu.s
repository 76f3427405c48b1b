; unpack_ppu.s - tilecut_unpack_ppu for the 6502: a packed array to the
; NES PPU's data port, $2007, fixed in the code.
;
;   unsigned int tilecut_unpack_ppu(unsigned int count,
;                                   const unsigned char *src);
;   tilecut_unpack_ppu_zp    in:  ptr2 = src, A/X = count (lo/hi)
;                            out: A/X = packed bytes read, ptr2 = src + that
;
; Every store is `sta $2007`, which never reads it. Uses ptr2, ptr3, tmp1
; and tmp2; X and Y undefined. The loop is stream_ppu.s's: Y indexes src
; from a page-aligned ptr2, X counts windows of up to 131 cells as cells
; left less 4, so runs store with no count test while X is not negative,
; and the last 0 to 3 cells take a `cpx` each; tmp1/tmp2 count the
; windows of 128 after the first.

        .include "tilecut_6502.inc"
        .export _tilecut_unpack_ppu, tilecut_unpack_ppu_zp
        .import popax

up_hi   = tmp1                  ; windows of 128 left: high bit
up_lo   = tmp2                  ; and low byte

.segment "CODE"

; Fewer than 4 cells: Y = src's low byte.
up_short:
        ldx up_lo               ; X = $FC + count
        cpx #$FC
        beq up_zero
        lda #0
        sta src
        jmp up_tnext
up_zero:
        lda #0                  ; count 0: nothing read
        tax
        rts

_tilecut_unpack_ppu:
        sta src
        stx src+1
        jsr popax               ; count

tilecut_unpack_ppu_zp:
        ldy src+1
        sty start+1
        ldy src                 ; Y = src's low byte, ptr2 its page
        sty start
        sec                     ; M = count - 4
        sbc #4
        sta up_lo
        txa
        sbc #0
        bcc up_short            ; fewer than 4 cells
        sta up_hi
        lda up_lo
        and #$7F
        tax                     ; the first window: M mod 128 + 4 cells
        lda up_lo               ; and M / 128 windows of 128 after it
        asl a
        rol up_hi
        lda up_hi
        sta up_lo
        lda #0
        sta src
        rol a
        sta up_hi

; A window: X = cells left - 4 before each run.
up_next:
        lda (src),y
        iny
        beq up_page
up_run: cmp #$40
        bcs up_234
        sta PPUDATA             ; a single cell: A is the cell
        dex
        bpl up_next
        bmi up_end

up_234: bmi up_4                ; A - $40 negative: $C0-$FF, 4 cells
        cmp #$80                ; C: 3 cells, else 2
        and #$3F
        bcc up_2
        sta PPUDATA
        dex
up_2:   sta PPUDATA
        dex
        sta PPUDATA
        dex
        bpl up_next
        bmi up_end

up_4:   and #$3F
        sta PPUDATA
        sta PPUDATA
        sta PPUDATA
        sta PPUDATA
        txa                     ; X -= 4; C is set from the cmp
        sbc #4
        tax
        bpl up_next
        bmi up_end

up_page:
        inc src+1
        jmp up_run

; The window's end: 0 to 3 cells left in it; another window of 128 on
; top, or the last cells.
up_end: lda up_lo
        bne up_more
        lda up_hi
        beq up_tail
        dec up_hi
up_more:
        dec up_lo
        txa
        eor #$80                ; X + 128
        tax
        jmp up_next

; The last 0 to 3 cells: X = $FC + the cells left.
up_tail:
        cpx #$FC
        beq up_done
up_tnext:
        lda (src),y
        iny
        beq up_tpage
up_trun:
        cmp #$40
        bcc up_t1
        bmi up_t4
        cmp #$80
        and #$3F
        bcc up_t2
        bcs up_t3
up_t4:  and #$3F
        sta PPUDATA
        dex
        cpx #$FC
        beq up_done
up_t3:  sta PPUDATA
        dex
        cpx #$FC
        beq up_done
up_t2:  sta PPUDATA
        dex
        cpx #$FC
        beq up_done
up_t1:  sta PPUDATA
        dex
        cpx #$FC
        bne up_tnext
up_done:
        sty src                 ; ptr2 = past the last byte read
        tya
        sec
        sbc start
        tay
        lda src+1
        sbc start+1
        tax
        tya
        rts
up_tpage:
        inc src+1
        jmp up_trun
