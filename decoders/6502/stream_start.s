; stream_start.s - tilecut_stream_start for the 6502: sets a stream to the
; start of a packed array.
;
;   void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
;
; Uses ptr1; Y undefined. From assembly, for the zero-page stream of
; stream_unpack.s and stream_port.s, set ptr2 = src and ptr3+1 = 0.

        .include "tilecut_6502.inc"
        .export _tilecut_stream_start
        .import incsp2

.segment "CODE"

_tilecut_stream_start:
        pha                     ; src lo; X = src hi
        ldy #1
        lda (sp),y
        sta ptr1+1
        dey
        lda (sp),y
        sta ptr1                ; s
        pla
        sta (ptr1),y            ; src
        iny
        txa
        sta (ptr1),y
        iny
        lda #0
        sta (ptr1),y            ; cell
        iny
        sta (ptr1),y            ; left: no run cut
        jmp incsp2
