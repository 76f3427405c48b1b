; unpack.s - tilecut_unpack for the 6502: a packed array into RAM.
;
;   unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                               const unsigned char *src);
;   tilecut_unpack_zp    in:  ptr1 = dst, ptr2 = src, A/X = count (lo/hi)
;                        out: A/X = packed bytes read, ptr2 = src + that,
;                             ptr1 = dst + count
;
; Uses ptr1-ptr3, tmp1 and tmp2; Y undefined. tilecut_unpack.s tells how
; it is fast and what it costs; doc/6502.md has the reference.

        .include "tilecut_6502.inc"
        .export _tilecut_unpack, tilecut_unpack_zp
        .import popax, popptr1

.segment "CODE"

_tilecut_unpack:
        sta src
        stx src+1
        jsr popax               ; count
        sta tmp1
        jsr popptr1             ; dst; keeps X
        lda tmp1

tilecut_unpack_zp:
        ldy src
        sty start
        ldy src+1
        sty start+1
        eor #$FF                ; Y = -count mod 256, the first index
        tay
        iny
        bne @part
        cpx #0                  ; whole blocks only
        bne @whole
        txa                     ; count 0: nothing read
        rts
@part:  inx                     ; one more, shorter, block first
@whole: stx blocks
        sty tmp2                ; dst -= first index
        lda dst
        sec
        sbc tmp2
        sta dst
        bcs :+
        dec dst+1
:       ldx #0
        beq m_read

m_next: inc src
        beq m_srchi
m_read: lda (src,x)
        bpl m_12
        cmp #$C0                ; C: 4 cells, else 3
        and #$3F
        bcc m_3
        sta (dst),y             ; 4 cells
        iny
        beq m_end3
m_3:    sta (dst),y
        iny
        beq m_end2
m_2:    sta (dst),y
        iny
        beq m_end1
m_1:    sta (dst),y
        iny
        bne m_next
        inc dst+1               ; block finished with the run
        dec blocks
        bne m_next
        beq m_done
m_12:   cmp #$40
        bcc m_1
        and #$3F
        bcs m_2                 ; always: C from the cmp
m_srchi:
        inc src+1
        jmp m_read
; A block finished inside a run: go on with the cells left in the next
; block, if there is one.
m_end3: inc dst+1
        dec blocks
        bne m_3
        beq m_done
m_end2: inc dst+1
        dec blocks
        bne m_2
        beq m_done
m_end1: inc dst+1
        dec blocks
        bne m_1
        ; fall through when the count is done
m_done: tilecut_done
