; stream_unpack.s - tilecut_stream_unpack for the 6502: the next cells of
; a stream into RAM.
;
;   void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                              unsigned int count);
;   tilecut_stream_unpack_zp in:  ptr1 = dst - 131, A/X = count (lo/hi),
;                                 the stream in zero page in the struct's
;                                 layout: ptr2 = the last packed byte
;                                 begun (s->src - 1), ptr3 = cell,
;                                 ptr3+1 = left
;                            out: the stream moved on,
;                                 ptr1 = dst + count - 131
;
; Writes exactly the next count cells: first what is left of a run the
; last call cut, then runs as tilecut_unpack does, and when the count ends
; inside a run, keeps that run's cell and the cells still to write. In
; zero page src is one byte back, as in stream_port.s, and ptr1 is 131
; bytes back, where the loop leaves it: ptr1 after a call is what the
; piece right after it takes. Set it once (dst - 131) for a run of
; pieces; a piece elsewhere sets it again. Uses ptr1-ptr3, tmp1 and tmp2,
; the C entry also ptr4; X and Y undefined.
;
; How: a piece of 4 to 131 cells is one pass. Y counts up to $80 three
; cells before the end, from 131 - count (0 to 127), and ptr1 = dst - 131
; + count makes (ptr1),y start at dst. Any run begun before that point
; fits, the cut run resumed too, so the runs store with no count test,
; and the `bpl` after a run's last `iny` is both the end test and the
; jump back. Past that point Y is $80 to $83, and the last cells, to Y =
; $83, are stored with a `cpy` each. Y never wraps, so ptr1 stays as it
; is: the next cell is at ptr1 + 131. A piece of 1 to 3 cells is only
; that last part; a longer one is pieces of 131, which may end inside a
; run, and the rest.
;
; Cycles (no page crossed): a run of 4 costs 57, of 3 50, of 2 44 and a
; single cell 30 (the loop's head copied after the chain of stores spares
; the jump back for the runs that take it); a call of 32 cells about 65
; more, its lda, ldx, jsr and rts included (bench/decoders_6502.sh's 19.2
; a cell on the test screen, less these).

        .include "tilecut_6502.inc"
        .export _tilecut_stream_unpack, tilecut_stream_unpack_zp

.segment "CODE"

_tilecut_stream_unpack:
        tilecut_stream_args
        tay                     ; ptr1 = dst - 131, as the entry takes it
        lda dst
        sec
        sbc #<131
        sta dst
        lda dst+1
        sbc #>131
        sta dst+1
        tya
        jsr tilecut_stream_unpack_zp
        tilecut_stream_keep

; Count < 4 (A = count - 4 = $FC-$FF) or 132-255 (A below $FC), X = 0.
su_short:
        cmp #$FC
        bcc su_long4
        adc #3                  ; C = 1: A = count
        beq su_none0            ; count 0: nothing changes
        tax                     ; 1-3 cells, the last part only:
        eor #$83                ; Y = 131 - count
        tay
        txa
        clc
        adc dst                 ; dst += count
        sta dst
        bcc :+
        inc dst+1
:       jmp su_tstart
su_none0:
        rts
su_long4:
        adc #4                  ; C = 0: A = count
; More than 131 cells: pieces of 131, then the rest.
su_long:
        sta tmp1                ; the cells still to write
        stx tmp2
@piece: lda #131
        ldx #0
        jsr tilecut_stream_unpack_zp
        lda tmp1
        sec
        sbc #131
        sta tmp1
        bcs :+
        dec tmp2
:       ldx tmp2
        bne @piece
        cmp #132
        bcs @piece
        jmp tilecut_stream_unpack_zp

tilecut_stream_unpack_zp:
        cpx #0
        bne su_long             ; A = count lo
        sbc #4                  ; C = 1 from the cpx
        cmp #128
        bcs su_short            ; count < 4 or > 131, A = count - 4
        eor #$7F                ; Y = 131 - count
        tay
        eor #$7F                ; A = count - 4, C = 0
        adc #4
        adc dst                 ; dst += count
        sta dst
        bcc su_start
        inc dst+1
su_start:
        ldx left
        beq su_next             ; X = 0, as the loop needs it
        lda cell                ; a cut run first
        dex                     ; X = 0 where the run is entered
        beq su_1
        dex
        beq su_2
        dex
        beq su_3                ; always

su_srchi:
        inc src+1
        jmp su_read
su_two: and #$3F                ; C = 1 from the cmp
        bcs su_2
su_next:
        inc src
        beq su_srchi
su_read:
        lda (src,x)
        bmi su_34
        cmp #$40
        bcs su_two
        sta (dst),y             ; 1 cell
        iny
        bpl su_next
        bmi su_tail             ; always
su_34:  cmp #$C0
        and #$3F
        bcc su_3
        sta (dst),y
        iny
su_3:   sta (dst),y
        iny
su_2:   sta (dst),y
        iny
su_1:   sta (dst),y
        iny
        bmi su_tail
        inc src                 ; the loop's head again, saving the jump
        beq su_srchi
        lda (src,x)
        bmi su_34
        cmp #$40
        bcs su_two
        sta (dst),y
        iny
        bpl su_next

; Y = $80 to $83 at the end of a run: the cells left, to Y = $83, with a
; test each.
su_tail:
        cpy #$83
        beq su_end0
su_tnext:
        inc src
        bne :+
        inc src+1
:       lda (src,x)
        bpl su_t12
        cmp #$C0
        and #$3F
        bcc su_t3
        sta (dst),y
        iny
        cpy #$83
        beq su_end3
su_t3:  sta (dst),y
        iny
        cpy #$83
        beq su_end2
su_t2:  sta (dst),y
        iny
        cpy #$83
        beq su_end1
su_t1:  sta (dst),y
        iny
        cpy #$83
        bne su_tnext
su_end0:
        stx left                ; X = 0: the count ended with the run
        rts
su_t12: cmp #$40
        bcc su_t1
        and #$3F
        bcs su_t2
; The count ended inside a run: keep it.
su_end3:
        ldx #3
        stx left
        sta cell
        rts
su_end2:
        ldx #2
        stx left
        sta cell
        rts
su_end1:
        ldx #1
        stx left
        sta cell
        rts


su_tstart:
        ldx left
        beq su_tail             ; X = 0
        lda cell                ; a cut run first, as at su_start
        dex
        beq su_t1
        dex
        beq su_t2
        dex
        beq su_t3               ; always
