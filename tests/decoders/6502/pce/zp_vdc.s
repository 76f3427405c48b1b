; zp_vdc.s - the zero-page entries of vdc.s and vdc_attr.s called from C
; for check_vdc.c, the streams brought into zero page as their entries
; take them (src one back) and back by zp_streams.s; zp_ptr1 and zp_ptr2
; keep ptr1 and ptr2 as the one-shot entries leave them.

        .setcpu "HuC6280"
        .export _zp_unpack_vdc, _zp_stream_vdc
        .export _zp_unpack_vdc_attr, _zp_stream_vdc_attr
        .export _zp_ptr1, _zp_ptr2
        .import tilecut_unpack_vdc_zp, tilecut_stream_vdc_zp
        .import tilecut_unpack_vdc_attr_zp, tilecut_stream_vdc_attr_zp
        .import zp_stream_in, zp_stream_out, zp_streams_in, zp_streams_out
        .import popax
        .importzp ptr1, ptr2, ptr4, regsave

.segment "BSS"
_zp_ptr1:       .res 2
_zp_ptr2:       .res 2
count:          .res 2
high:           .res 1

.segment "CODE"

; ptr1 and ptr2 into zp_ptr1 and zp_ptr2; the one-shot entry's result,
; A/X, returned as it is.
keep:   pha
        lda ptr1
        sta _zp_ptr1
        lda ptr1+1
        sta _zp_ptr1+1
        lda ptr2
        sta _zp_ptr2
        lda ptr2+1
        sta _zp_ptr2+1
        pla
        rts

; unsigned int zp_unpack_vdc(unsigned int count, const unsigned char *src, unsigned char high)
_zp_unpack_vdc:
        sta high
        jsr popax
        sta ptr2
        stx ptr2+1
        jsr popax
        ldy high
        jsr tilecut_unpack_vdc_zp
        jmp keep

; unsigned int zp_unpack_vdc_attr(unsigned int count, const unsigned char *src, const unsigned char *attr, unsigned char high)
_zp_unpack_vdc_attr:
        sta high
        jsr popax
        sta ptr1
        stx ptr1+1
        jsr popax
        sta ptr2
        stx ptr2+1
        jsr popax
        ldy high
        jsr tilecut_unpack_vdc_attr_zp
        jmp keep

; void zp_stream_vdc(tilecut_stream *s, unsigned int count, unsigned char high)
_zp_stream_vdc:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta ptr4
        stx ptr4+1
        jsr zp_stream_in
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_zp
        jmp zp_stream_out

; void zp_stream_vdc_attr(tilecut_stream *s, tilecut_stream *a, unsigned int count, unsigned char high)
; The attribute stream: ptr1 = src - 1, tmp3 = cell, tmp4 = left.
_zp_stream_vdc_attr:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta regsave
        stx regsave+1
        jsr popax
        sta ptr4
        stx ptr4+1
        jsr zp_streams_in
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_attr_zp
        jmp zp_streams_out

; unsigned int vram_check(const unsigned char *plain, const unsigned char *attr,
;                         unsigned int n, unsigned char high)
; Reads n words through the VDC's data register (read address set, VRR
; selected) and returns the index of the first that is not plain[i] with
; the high byte high (attr 0) or high | (attr[i] & 15) << 4 | attr[i] >> 4;
; n if none. The C of check_vdc.c would take ten times as long.
        .export _vram_check
        .importzp tmp1, tmp2, sreg
_vram_check:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta ptr1                ; attr
        stx ptr1+1
        jsr popax
        sta ptr2                ; plain
        stx ptr2+1
        lda ptr1
        ora ptr1+1
        sta tmp1                ; not 0: attr given
        lda #0
        sta sreg                ; the index
        sta sreg+1
vc_next:
        lda sreg
        cmp count
        lda sreg+1
        sbc count+1
        bcs vc_end
        lda tmp1                ; attr given?
        beq vc_plain
        lda (ptr1)              ; the attribute cell's high byte
        lsr a
        lsr a
        lsr a
        lsr a
        sta tmp2
        lda (ptr1)
        asl a
        asl a
        asl a
        asl a
        ora tmp2
        ora high
        bra vc_want
vc_plain:
        lda high
vc_want:
        sta tmp2
        lda a:$0002
        cmp (ptr2)
        bne vc_bad1
        lda a:$0003
        cmp tmp2
        bne vc_end
        inc ptr2
        bne :+
        inc ptr2+1
:       inc ptr1
        bne :+
        inc ptr1+1
:       inc sreg
        bne vc_next
        inc sreg+1
        bra vc_next
vc_bad1:
        lda a:$0003             ; the read address on, as for a match
vc_end: lda sreg
        ldx sreg+1
        rts
