; zp_streams.s - the streams of the zero-page entries of vdc.s and
; vdc_attr.s, brought from their structs into zero page as the entries take
; them (src one back) and put back after, for the decoder test's zp_vdc.s
; and bench/pce/marks.s (outside what the bench times). The stream entries
; leave ptr4 and regsave alone, so the structs' addresses stay there.
;   zp_stream_in / zp_stream_out: the tiles' struct at (ptr4) <-> ptr2 =
;       src - 1, ptr3 = cell, ptr3+1 = left.
;   zp_streams_in / zp_streams_out: that, and the attribute map's struct at
;       (regsave) <-> ptr1 = src - 1, tmp3 = cell, tmp4 = left.
; A and Y are used.

        .setcpu "HuC6280"
        .export zp_stream_in, zp_stream_out, zp_streams_in, zp_streams_out
        .importzp ptr1, ptr2, ptr3, ptr4, tmp3, tmp4, regsave

.segment "CODE"

zp_streams_in:
        lda (regsave)
        sec
        sbc #1
        sta ptr1
        ldy #1
        lda (regsave),y
        sbc #0
        sta ptr1+1
        iny
        lda (regsave),y
        sta tmp3
        iny
        lda (regsave),y
        sta tmp4
zp_stream_in:
        lda (ptr4)
        sec
        sbc #1
        sta ptr2
        ldy #1
        lda (ptr4),y
        sbc #0
        sta ptr2+1
        iny
        lda (ptr4),y
        sta ptr3
        iny
        lda (ptr4),y
        sta ptr3+1
        rts

zp_streams_out:
        ldy #3
        lda tmp4
        sta (regsave),y
        dey
        lda tmp3
        sta (regsave),y
        lda ptr1
        clc
        adc #1
        sta (regsave)
        ldy #1
        lda ptr1+1
        adc #0
        sta (regsave),y
zp_stream_out:
        ldy #3
        lda ptr3+1
        sta (ptr4),y
        dey
        lda ptr3
        sta (ptr4),y
        lda ptr2
        clc
        adc #1
        sta (ptr4)
        ldy #1
        lda ptr2+1
        adc #0
        sta (ptr4),y
        rts
