; stream_unpack.s - tilecut_stream_unpack for the 6502: the next cells of
; a stream into RAM.
;
;   void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                              unsigned int count);
;   tilecut_stream_unpack_zp in:  ptr1 = dst, A/X = count (lo/hi), the
;                                 stream in zero page in the struct's
;                                 layout: ptr2 = the last packed byte
;                                 begun (s->src - 1), ptr3 = cell,
;                                 ptr3+1 = left
;                            out: the stream moved on, ptr1 = dst + count
;
; Writes exactly the next count cells: first what is left of a run the
; last call cut, then runs as tilecut_unpack does, and when the count ends
; inside a run, keeps that run's cell and the cells still to write. A run
; of 4 that fits in its block of 256 cells takes its four stores with no
; count test between them. In zero page src is one byte back, and the
; loop writes a block of at most 256 cells a pass, as in stream_port.s.
; Uses ptr1-ptr3, tmp1 and tmp2, the C entry also ptr4; X and Y undefined.

        .include "tilecut_6502.inc"
        .export _tilecut_stream_unpack, tilecut_stream_unpack_zp

.segment "CODE"

_tilecut_stream_unpack:
        tilecut_stream_args
        jsr tilecut_stream_unpack_zp
        tilecut_stream_keep

; One block, from index Y up to 0 (Y = 0: 256 cells), to ptr1 on; ptr1
; moves on by the cells written.
su_block:
        sty tmp2                ; dst -= first index
        lda dst
        sec
        sbc tmp2
        sta dst
        bcs su_start
        dec dst+1
        jmp su_start

; More than 256 cells: a pass for the part block, then one a block.
su_many:
        stx blocks              ; whole blocks after the first part
        tay
        beq @whole
        eor #$FF
        tay
        iny
        jsr su_block
@whole: ldy #0                  ; 256 cells
        jsr su_block
        dec blocks
        bne @whole
su_none:
        rts

tilecut_stream_unpack_zp:
        cpx #0
        bne su_many
        tay
        beq su_none             ; count 0: nothing changes
        clc                     ; one block: dst += count - 256, so that
        adc dst                 ; (dst),y starts at dst with Y = -count
        sta dst
        bcs :+
        dec dst+1
:       tya
        eor #$FF                ; Y = -count mod 256, the first index
        tay
        iny                     ; on into the pass, which returns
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

su_next:
        inc src
        beq su_srchi
su_read:
        lda (src,x)
        bpl su_12
        cmp #$C0
        and #$3F
        bcc su_3
        cpy #$FD                ; 4 cells, and all in this block?
        bcs su_4
        sta (dst),y
        iny
        sta (dst),y
        iny
        sta (dst),y
        iny
        sta (dst),y
        iny
        bne su_next
        inc dst+1               ; the block ended with the run
        stx left
        rts
su_4:   sta (dst),y
        iny
        beq su_end3
su_3:   sta (dst),y
        iny
        beq su_end2
su_2:   sta (dst),y
        iny
        beq su_end1
su_1:   sta (dst),y
        iny
        bne su_next
su_end0:
        inc dst+1               ; the block ended with the run
        stx left                ; X = 0
        rts
su_12:  cmp #$40
        bcc su_1
        and #$3F
        bcs su_2
su_srchi:
        inc src+1
        jmp su_read
; The block ended inside a run: keep it.
su_end3:
        inc dst+1
        ldx #3
        stx left
        sta cell
        rts
su_end2:
        inc dst+1
        ldx #2
        stx left
        sta cell
        rts
su_end1:
        inc dst+1
        ldx #1
        stx left
        sta cell
        rts
