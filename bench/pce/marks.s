; marks.s - the zero-page entries timed from assembly for bench.c: each
; call between two writes of its id to MARK ($3F80), the count and high
; byte loaded as an assembly caller does, but from memory (lda abs: 3
; cycles more than lda #, each, which bench.c's empty case counts).
;   void zp_vdc(unsigned char id, unsigned char which, tilecut_stream *s,
;               tilecut_stream *a, unsigned int count, unsigned char high)
; which: 0 tilecut_unpack_vdc_zp (src = s->src), 1 tilecut_stream_vdc_zp,
; 2 tilecut_unpack_vdc_attr_zp (attr = a->src), 3 tilecut_stream_vdc_attr_zp,
; 4 nothing (the empty case). The streams come into zero page and go back
; by tests/decoders/6502/pce/zp_streams.s, outside the marks.

        .setcpu "HuC6280"
        .export _zp_vdc
        .import tilecut_unpack_vdc_zp, tilecut_stream_vdc_zp
        .import tilecut_unpack_vdc_attr_zp, tilecut_stream_vdc_attr_zp
        .import zp_streams_in, zp_streams_out
        .import popa, popax
        .importzp ptr1, ptr2, ptr4, regsave

MARK    = $3F80

.segment "BSS"
id:     .res 1
which:  .res 1
count:  .res 2
high:   .res 1

.segment "CODE"

_zp_vdc:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta regsave             ; a
        stx regsave+1
        jsr popax
        sta ptr4                ; s
        stx ptr4+1
        jsr popa
        sta which
        jsr popa
        sta id
        jsr zp_streams_in       ; both streams into zero page, src one back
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
        jmp zp_streams_out
@stream_attr:
        lda id
        sta MARK
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_attr_zp
        lda id
        sta MARK
        jmp zp_streams_out      ; both streams back, src one on
