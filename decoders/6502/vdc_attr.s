; vdc_attr.s - tilecut_unpack_vdc_attr and tilecut_stream_vdc_attr for the
; PC Engine's HuC6280: two packed arrays cut with the same rectangle, the
; tiles and an attribute map, to the video chip's (VDC's) data port, each
; cell a 16-bit word of the background attribute table: the tile's cell as
; its low byte, to $0002, then a high byte made from the attribute map's
; cell, to $0003.
;
;   unsigned int tilecut_unpack_vdc_attr(unsigned int count,
;                                        const unsigned char *src,
;                                        const unsigned char *attr,
;                                        unsigned char high);
;   void tilecut_stream_vdc_attr(tilecut_stream *s, tilecut_stream *a,
;                                unsigned int count, unsigned char high);
;   tilecut_unpack_vdc_attr_zp  in:  ptr2 = src, ptr1 = attr, A/X = count
;                                    (lo/hi), Y = high
;                               out: A/X = packed bytes of src read,
;                                    ptr2 = src + that, ptr1 = attr + its
;                                    bytes read
;   tilecut_stream_vdc_attr_zp  in:  A/X = count, Y = high; the tiles'
;                                    stream as for tilecut_stream_vdc_zp
;                                    (ptr2 = s->src - 1, ptr3 = cell,
;                                    ptr3+1 = left), the attribute map's
;                                    ptr1 = a->src - 1, tmp3 = cell,
;                                    tmp4 = left
;                               out: both streams moved on
;
; The high byte of a cell whose attribute cell is p is
;   high | (p & 15) << 4 | p >> 4
; the attribute cell's low four bits the palette, in the word's top four
; bits, and its bits 4-5 the tile number's bits 8-9, beside high's: an
; attribute map of palette numbers 0-15, with high the tiles' upper bits
; (1: tiles 256-319), gives every cell its palette. The two arrays' runs
; end anywhere, each on its own; the returned count and the tiles' stream
; are what tilecut_unpack_vdc's and tilecut_stream_vdc's would be.
;
; The caller selects the VDC's data register (VWR) and sets its write
; address (MAWR) before the call. Every cell is `sta a:$0002`, `sty
; a:$0003`; neither port is ever read. Uses ptr1-ptr3, tmp1-tmp4 and sreg
; (the one-shot entries also ptr4, the C stream ptr4 and regsave); X
; undefined, Y not kept.
;
; The loop takes a cell at a time: X holds the tiles' cells still to
; write of their run, tmp4 the attribute map's, each stepped with the
; cell, and a new packed byte of either is read when its run is done. Y
; holds the run's high byte, made once a run from a table. A tile run's
; first cell writes both bytes, its others only the high byte: the VDC
; keeps the low byte it was given until the next write to $0002.

        .pushcpu
        .setcpu "HuC6280"
        .include "tilecut_6502.inc"
        .export _tilecut_unpack_vdc_attr, tilecut_unpack_vdc_attr_zp
        .export _tilecut_stream_vdc_attr, tilecut_stream_vdc_attr_zp
        .import popax
        .importzp tmp3, tmp4, sreg, regsave

va_asrc    = ptr1                  ; the attribute map's stream, src one back
va_acell   = tmp3
va_aleft   = tmp4
va_cnt  = tmp1                  ; the cells still to write
va_cnth  = tmp2
va_base    = sreg                  ; the high byte's bits from the caller
va_sptr    = regsave               ; the C stream: the caller's second struct

.segment "RODATA"

; A packed byte's cells after its first, and its cell's bits for the high
; byte: the low four in the top four, bits 4-5 in bits 0-1.
va_after:
        .repeat 256, b
        .byte b >> 6
        .endrepeat
va_high:
        .repeat 256, b
        .byte ((b & $0F) << 4) | ((b >> 4) & $03)
        .endrepeat

; The attribute map's step for a cell: on in its run, or its next packed
; byte read, Y its high byte; A undefined.
.macro  va_attr_step
        .local aread, done
        dec va_aleft
        bpl done                ; still in the attribute run: Y is its high
        inc va_asrc
        bne aread
        inc va_asrc+1
aread:  lda (va_asrc)
        tay
        and #$3F
        sta va_acell
        lda va_after,y
        sta va_aleft
        lda va_high,y
        ora va_base
        tay
done:
.endmacro

.segment "CODE"

_tilecut_unpack_vdc_attr:
        pha                     ; high
        jsr popax               ; attr
        sta va_asrc
        stx va_asrc+1
        jsr popax               ; src
        sta src
        stx src+1
        jsr popax               ; count
        ply

tilecut_unpack_vdc_attr_zp:
        pha
        lda src                 ; keep the starts; both streams one back,
        sta ptr4                ; no run cut
        sec
        sbc #1
        sta src
        lda src+1
        sta ptr4+1
        sbc #0
        sta src+1
        lda va_asrc
        sec
        sbc #1
        sta va_asrc
        lda va_asrc+1
        sbc #0
        sta va_asrc+1
        stz left
        stz va_aleft
        stz va_acell
        pla
        jsr tilecut_stream_vdc_attr_zp
        inc src                 ; past the last bytes begun
        bne :+
        inc src+1
:       inc va_asrc
        bne :+
        inc va_asrc+1
:       lda src                 ; the tiles' bytes read, src - start
        sec
        sbc ptr4
        pha
        lda src+1
        sbc ptr4+1
        tax
        pla
        rts

; From C: count, a and s on the C stack, high in A.
_tilecut_stream_vdc_attr:
        pha
        ldy #5
        lda (sp),y
        sta sptr+1
        dey
        lda (sp),y
        sta sptr
        dey
        lda (sp),y
        sta va_sptr+1
        dey
        lda (sp),y
        sta va_sptr
        dey
        lda (sp),y
        sta va_cnth
        dey
        lda (sp),y
        sta va_cnt
        tilecut_stream_load sptr, src, cell, left       ; Y = 0: both streams
        ldy #0
        tilecut_stream_load va_sptr, va_asrc, va_acell, va_aleft
        tilecut_drop_args 6
        ply                     ; high
        lda va_cnt
        ldx va_cnth
        jsr tilecut_stream_vdc_attr_zp
        tilecut_stream_store va_sptr, va_asrc, va_acell, va_aleft
        tilecut_stream_keep

tilecut_stream_vdc_attr_zp:
        sty va_base
        tay                     ; count 0: nothing changes
        bne :+
        cpx #0
        beq va_ret
        dex                     ; a whole number of 256s
:       inx                     ; cnt_hi counts the passes of cnt_lo
        sta va_cnt
        stx va_cnth
        ldy va_acell            ; the high byte of the run cut, if any
        lda va_high,y
        ora va_base
        tay
        ldx left                ; a cut run to resume: its first cell
        lda cell                ; writes both bytes
        dex
        bpl va_first

; A new packed byte of the tiles: X = its cells after this one.
va_fetch:
        inc src
        beq va_page
va_read:
        lda (src)
        tax
        and #$3F
        sta cell
        lda va_after,x
        tax
va_first:
        va_attr_step
        lda cell                ; both bytes
        sta a:VDC_LO
        sty a:VDC_HI
        dec va_cnt
        bne va_cell
        dec va_cnth
        bne va_cell
        stx left
va_ret: rts

; A cell: X and va_aleft are the cells of the two runs still to write.
va_cell:
        dex
        bmi va_fetch
        va_attr_step            ; the tiles' run goes on: the VDC keeps
        sty a:VDC_HI            ; its low byte
        dec va_cnt
        bne va_cell
        dec va_cnth
        bne va_cell
        stx left
        rts

va_page:
        inc src+1
        bra va_read

        .popcpu
