; marks.s - the zero-page entries timed from assembly for bench.c: each
; call between two writes of its id to MARK ($3F80), the count and high
; byte loaded as an assembly caller does, but from memory (lda abs: 3
; cycles more than lda #, each, which bench.c's empty case counts).
;   void zp_vdc(unsigned char id, unsigned char which, tilecut_stream *s,
;               tilecut_stream *a, unsigned int count, unsigned char high)
; which: 0 tilecut_unpack_vdc_zp (src = s->src), 1 tilecut_stream_vdc_zp,
; 2 tilecut_unpack_vdc_attr_zp (attr = a->src), 3 tilecut_stream_vdc_attr_zp,
; 4 nothing (the empty case).

        .setcpu "HuC6280"
        .export _zp_vdc
        .import tilecut_unpack_vdc_zp, tilecut_stream_vdc_zp
        .import tilecut_unpack_vdc_attr_zp, tilecut_stream_vdc_attr_zp
        .import popa, popax
        .importzp ptr1, ptr2, ptr3, ptr4, tmp3, tmp4, regsave

MARK    = $3F80

.segment "BSS"
id:     .res 1
which:  .res 1
count:  .res 2
high:   .res 1
sa:     .res 2

.segment "CODE"

_zp_vdc:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta sa
        stx sa+1
        jsr popax
        sta ptr4                ; s
        stx ptr4+1
        jsr popa
        sta which
        jsr popa
        sta id
        ldy #0                  ; the streams into zero page, src one back
        lda (ptr4),y
        sec
        sbc #1
        sta ptr2
        iny
        lda (ptr4),y
        sbc #0
        sta ptr2+1
        iny
        lda (ptr4),y
        sta ptr3
        iny
        lda (ptr4),y
        sta ptr3+1
        lda sa
        sta regsave
        lda sa+1
        sta regsave+1
        ldy #0
        lda (regsave),y
        sec
        sbc #1
        sta ptr1
        iny
        lda (regsave),y
        sbc #0
        sta ptr1+1
        iny
        lda (regsave),y
        sta tmp3
        iny
        lda (regsave),y
        sta tmp4
        lda which
        beq @unpack
        cmp #2
        beq @unpack_attr
        bcc @stream
        cmp #3
        beq @stream_attr
        lda id                  ; the empty case
        sta MARK
        lda count
        ldx count+1
        ldy high
        lda id
        sta MARK
        rts
@unpack:                        ; the one-shot entries take src as it is
        inc ptr2
        bne :+
        inc ptr2+1
:       lda id
        sta MARK
        lda count
        ldx count+1
        ldy high
        jsr tilecut_unpack_vdc_zp
        lda id
        sta MARK
        rts
@unpack_attr:
        inc ptr2
        bne :+
        inc ptr2+1
:       inc ptr1
        bne :+
        inc ptr1+1
:       lda id
        sta MARK
        lda count
        ldx count+1
        ldy high
        jsr tilecut_unpack_vdc_attr_zp
        lda id
        sta MARK
        rts
@stream:
        lda id
        sta MARK
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_zp
        lda id
        sta MARK
        jmp keep
@stream_attr:
        lda id
        sta MARK
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_attr_zp
        lda id
        sta MARK
keep:   ldy #3                  ; both streams back, src one on
        lda ptr3+1
        sta (ptr4),y
        dey
        lda ptr3
        sta (ptr4),y
        ldy #0
        lda ptr2
        clc
        adc #1
        sta (ptr4),y
        iny
        lda ptr2+1
        adc #0
        sta (ptr4),y
        lda sa
        sta regsave
        lda sa+1
        sta regsave+1
        ldy #3
        lda tmp4
        sta (regsave),y
        dey
        lda tmp3
        sta (regsave),y
        ldy #0
        lda ptr1
        clc
        adc #1
        sta (regsave),y
        iny
        lda ptr1+1
        adc #0
        sta (regsave),y
        rts
