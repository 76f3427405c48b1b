; zp_vdc.s - the zero-page entries of vdc.s and vdc_attr.s called from C
; for check_vdc.c, the streams brought into zero page as their entries
; take them (src one back) and back; zp_ptr1 and zp_ptr2 keep ptr1 and
; ptr2 as the one-shot entries leave them.

        .setcpu "HuC6280"
        .export _zp_unpack_vdc, _zp_stream_vdc
        .export _zp_unpack_vdc_attr, _zp_stream_vdc_attr
        .export _zp_ptr1, _zp_ptr2
        .import tilecut_unpack_vdc_zp, tilecut_stream_vdc_zp
        .import tilecut_unpack_vdc_attr_zp, tilecut_stream_vdc_attr_zp
        .import popax
        .importzp ptr1, ptr2, ptr3, ptr4, tmp3, tmp4

.segment "BSS"
_zp_ptr1:       .res 2
_zp_ptr2:       .res 2
count:          .res 2
high:           .res 1
sp1:            .res 2          ; the structs
sp2:            .res 2

.segment "CODE"

keep:   lda ptr1
        sta _zp_ptr1
        lda ptr1+1
        sta _zp_ptr1+1
        lda ptr2
        sta _zp_ptr2
        lda ptr2+1
        sta _zp_ptr2+1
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
        pha
        phx
        jsr keep
        plx
        pla
        rts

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
        pha
        phx
        jsr keep
        plx
        pla
        rts

; The stream at (ptr4) into zero page at ptr2/ptr3, src one back, and back.
s_in:   ldy #0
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
        rts
s_out:  ldy #3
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
        rts

; void zp_stream_vdc(tilecut_stream *s, unsigned int count, unsigned char high)
_zp_stream_vdc:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta ptr4
        stx ptr4+1
        jsr s_in
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_zp
        jmp s_out

; void zp_stream_vdc_attr(tilecut_stream *s, tilecut_stream *a, unsigned int count, unsigned char high)
; The attribute stream: ptr1 = src - 1, tmp3 = cell, tmp4 = left.
_zp_stream_vdc_attr:
        sta high
        jsr popax
        sta count
        stx count+1
        jsr popax
        sta sp2
        stx sp2+1
        jsr popax
        sta sp1
        stx sp1+1
        sta ptr4                ; the attribute stream, through ptr2/ptr3
        stx ptr4+1              ; first
        lda sp2
        sta ptr4
        lda sp2+1
        sta ptr4+1
        jsr s_in
        lda ptr2
        sta ptr1
        lda ptr2+1
        sta ptr1+1
        lda ptr3
        sta tmp3
        lda ptr3+1
        sta tmp4
        lda sp1                 ; then the tiles'
        sta ptr4
        lda sp1+1
        sta ptr4+1
        jsr s_in
        lda count
        ldx count+1
        ldy high
        jsr tilecut_stream_vdc_attr_zp
        lda sp1
        sta ptr4
        lda sp1+1
        sta ptr4+1
        jsr s_out
        lda ptr1                ; the attribute stream back
        sta ptr2
        lda ptr1+1
        sta ptr2+1
        lda tmp3
        sta ptr3
        lda tmp4
        sta ptr3+1
        lda sp2
        sta ptr4
        lda sp2+1
        sta ptr4+1
        jmp s_out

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
