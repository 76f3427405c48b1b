; Calls the zero-page entries of the assembly decoder from C, for check.c:
;   unsigned int zp_unpack(unsigned char *dst, unsigned int count, const unsigned char *src);
;   unsigned int zp_unpack_port(volatile unsigned char *port, unsigned int count, const unsigned char *src);
;   void zp_stream_unpack(tilecut_stream *s, unsigned char *dst, unsigned int count);
;   void zp_stream_port(tilecut_stream *s, volatile unsigned char *port, unsigned int count);
;   unsigned int zp_unpack_ppu(unsigned int count, const unsigned char *src);
;   void zp_stream_ppu(tilecut_stream *s, unsigned int count);
; put the arguments where the entries take them (a stream's struct into
; ptr2 and ptr3, src one back, and back after), spoil the zero page and Y that the
; entries use but must not expect anything of, and copy ptr1 and ptr2 as
; the entries leave them to zp_ptr1 and zp_ptr2. The stream to $2007 takes
; the struct's layout with src as it is.

        .export _zp_unpack, _zp_unpack_port, _zp_ptr1, _zp_ptr2
        .export _zp_stream_unpack, _zp_stream_port, _zp_unpack_ppu, _zp_stream_ppu
        .import tilecut_unpack_zp, tilecut_unpack_port_zp, popax, popptr1
        .import tilecut_stream_unpack_zp, tilecut_stream_port_zp
        .import tilecut_unpack_ppu_zp, tilecut_stream_ppu_zp
        .importzp ptr1, ptr2, ptr3, ptr4, tmp1, tmp2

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

; ptr1 = dst - 131 going in, and what comes out plus 131 to zp_ptr1:
; the next cell's address, as for the other entries.
_zp_stream_unpack:
        jsr sargs
        pha
        lda ptr1
        sec
        sbc #<131
        sta ptr1
        lda ptr1+1
        sbc #>131
        sta ptr1+1
        pla
        jsr tilecut_stream_unpack_zp
        lda ptr1
        clc
        adc #<131
        sta ptr1
        lda ptr1+1
        adc #>131
        sta ptr1+1
        jmp skeep

_zp_stream_port:
        jsr sargs
        jsr tilecut_stream_port_zp

; The stream back into its struct, through ptr4, which the entries must
; not have needed.
skeep:  jsr keep
        lda stream
        sta ptr4
        lda stream+1
        sta ptr4+1
        ldy #0
        lda ptr2                ; src one on again
        clc
        adc #1
        sta (ptr4),y
        iny
        lda ptr2+1
        adc #0
        sta (ptr4),y
        iny
        lda ptr3
        sta (ptr4),y
        iny
        lda ptr3+1
        sta (ptr4),y
        rts

; count in A/X, dst or port and s on the C stack: ptr1 = dst or port,
; ptr2/ptr3 = *s, A/X = count.
sargs:  pha
        txa
        pha
        jsr popptr1
        jsr popax
        sta stream
        stx stream+1
        sta ptr4
        stx ptr4+1
        ldy #0
        lda (ptr4),y            ; src one back, as the entries take it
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
        lda #$A5
        sta tmp1
        sta tmp2
        sta ptr4
        sta ptr4+1
        tay
        pla
        tax
        pla
        rts

; count on the C stack, src in A/X: ptr2 = src, A/X = count.
_zp_unpack_ppu:
        sta ptr2
        stx ptr2+1
        jsr popax
        jsr spoil
        jsr tilecut_unpack_ppu_zp
        jmp keep

; count in A/X, s on the C stack: the struct as it is into ptr2/ptr3.
_zp_stream_ppu:
        pha
        txa
        pha
        jsr popax
        sta stream
        stx stream+1
        sta ptr4
        stx ptr4+1
        ldy #3
:       lda (ptr4),y
        sta ptr2,y
        dey
        bpl :-
        pla
        tax
        pla
        jsr spoil
        jsr tilecut_stream_ppu_zp
        jsr keep
        lda stream
        sta ptr4
        lda stream+1
        sta ptr4+1
        ldy #3
:       lda ptr2,y
        sta (ptr4),y
        dey
        bpl :-
        rts

; Spoils Y and the zero page the entries to $2007 may use but must not
; expect anything of (not ptr2-ptr3, their stream); keeps A and X.
spoil:  pha
        lda #$A5
        sta ptr1
        sta ptr1+1
        sta ptr4
        sta ptr4+1
        sta tmp1
        sta tmp2
        tay
        pla
        rts

.segment "BSS"

stream:         .res 2

_zp_ptr1:       .res 2
_zp_ptr2:       .res 2
