; Calls the zero-page entries of the assembly decoder from C, for check.c:
;   unsigned int zp_unpack(unsigned char *dst, unsigned int count, const unsigned char *src);
;   unsigned int zp_unpack_port(volatile unsigned char *port, unsigned int count, const unsigned char *src);
; put the arguments where the entries take them, spoil the zero page and Y
; that the entries use but must not expect anything of, and copy ptr1 and
; ptr2 as the entries leave them to zp_ptr1 and zp_ptr2.

        .export _zp_unpack, _zp_unpack_port, _zp_ptr1, _zp_ptr2
        .import tilecut_unpack_zp, tilecut_unpack_port_zp, popax, popptr1
        .importzp ptr1, ptr2, ptr3, tmp1, tmp2

.segment "CODE"

_zp_unpack:
        jsr args
        jsr tilecut_unpack_zp
        jmp keep

_zp_unpack_port:
        jsr args
        jsr tilecut_unpack_port_zp

keep:   ldy ptr1
        sty _zp_ptr1
        ldy ptr1+1
        sty _zp_ptr1+1
        ldy ptr2
        sty _zp_ptr2
        ldy ptr2+1
        sty _zp_ptr2+1
        rts

; src in A/X, count and dst on the C stack: ptr2 = src, ptr1 = dst,
; A/X = count.
args:   sta ptr2
        stx ptr2+1
        jsr popax
        pha
        txa
        pha
        jsr popptr1
        lda #$A5
        sta ptr3
        sta ptr3+1
        sta tmp1
        sta tmp2
        tay
        pla
        tax
        pla
        rts

.segment "BSS"

_zp_ptr1:       .res 2
_zp_ptr2:       .res 2
