; crt0.s - start-up of the PC Engine example, and its IRQ1 handler, which
; draws the box a piece a frame and moves the star's sprite.
;
; At reset only MPR7 is set, to the card's first bank: this code and the
; vectors are there, at $E000-$FFFF. The start-up maps the I/O page at
; $0000, the RAM at $2000 (the HuC6280's zero page and stack are its
; first two pages) and the card's other three banks at $8000-$DFFF, turns
; every interrupt off, sets up C's data and stack, and calls main.

        .setcpu "HuC6280"
        .export __STARTUP__ : absolute = 1
        .export _vdc_select, _draw, _draw_attr, _draw_at
        .export _draw_w, _draw_left, _draw_rows, _star_x, _frames
        .import _main, zerobss, copydata, initlib
        .import tilecut_stream_vdc_attr_zp
        .import __MAIN_START__, __MAIN_SIZE__
        .include "zeropage.inc"

VDC_AR  = $0000                 ; register select; reading it: status
VDC_LO  = $0002                 ; data: low byte, then high byte
VDC_HI  = $0003
MAWR    = $00                   ; VDC registers: write address, data
VWR     = $02
SAT     = $7F00                 ; the sprite table in video memory
PIECE   = 24                    ; cells a frame at most (the guide's
                                ; figure for any screen is higher)
HIGH    = $01                   ; the box's tiles are 256 on

.segment "BSS"
_vdc_select:    .res 1
_draw:          .res 4          ; the box's tiles, a tilecut_stream
_draw_attr:     .res 4          ; and its attribute map
_draw_at:       .res 2
_draw_w:        .res 1
_draw_left:     .res 1
_draw_rows:     .res 1
_star_x:        .res 1
_frames:        .res 1
piece:          .res 1
ZP_KEEP = 18                    ; sreg to tmp4 in cc65's zero page
zp_keep:        .res ZP_KEEP
        .assert tmp4 + 1 - sreg = ZP_KEEP, lderror, "cc65's zero page is laid out otherwise"

.segment "STARTUP"

reset:  sei
        csh                     ; 7.16 MHz
        cld
        lda #$FF                ; MPR0: the I/O page at $0000
        tam #$01
        lda #$F8                ; MPR1: the RAM at $2000
        tam #$02
        lda #1                  ; MPR4-6: the card's banks 1-3 at $8000
        tam #$10
        lda #2
        tam #$20
        lda #3
        tam #$40
        ldx #$FF
        txs
        lda #$07                ; IRQ2, IRQ1 and the timer off
        sta $1402
        stz $0C01
        stz $1403
        jsr zerobss
        jsr copydata
        lda #<(__MAIN_START__ + __MAIN_SIZE__)
        sta sp
        lda #>(__MAIN_START__ + __MAIN_SIZE__)
        sta sp+1
        jsr initlib
        jsr _main
halt:   bra halt

; IRQ1, the VDC's, which main turns on at the vertical blank only. The
; main program selects VDC registers too (at start-up), so the handler
; puts back the one it selected, which VDC_SELECT keeps in vdc_select;
; and it keeps the zero page the decoder uses (C uses it too) with two
; block moves. The main program never writes the VDC once this is on: the
; write address this handler sets would take its next words.
irq1:   pha
        phx
        phy
        lda a:VDC_AR            ; the status, which ends the interrupt
        tii sreg + $2000, zp_keep, ZP_KEEP

        lda #MAWR               ; the star's x, in its sprite's entry;
        sta a:VDC_AR            ; the sprite DMA copies the table at the
        lda #<(SAT + 1)         ; next vertical blank
        sta a:VDC_LO
        lda #>(SAT + 1)
        sta a:VDC_HI
        lda #VWR
        sta a:VDC_AR
        lda _star_x
        clc
        adc #32                 ; the sprite's x is 32 on the screen's
        sta a:VDC_LO
        cla
        adc #0
        sta a:VDC_HI

        lda _draw_rows          ; a rectangle to draw?
        bne @draw
        jmp @done
@draw:
        lda #MAWR               ; the address of its next cell
        sta a:VDC_AR
        lda _draw_at
        sta a:VDC_LO
        lda _draw_at+1
        sta a:VDC_HI
        lda #VWR
        sta a:VDC_AR
        lda _draw               ; the two streams into zero page, src one
        sec                     ; back
        sbc #1
        sta ptr2
        lda _draw+1
        sbc #0
        sta ptr2+1
        lda _draw+2
        sta ptr3
        lda _draw+3
        sta ptr3+1
        lda _draw_attr
        sec
        sbc #1
        sta ptr1
        lda _draw_attr+1
        sbc #0
        sta ptr1+1
        lda _draw_attr+2
        sta tmp3
        lda _draw_attr+3
        sta tmp4
        lda _draw_left          ; the piece: the rest of the row, at most
        cmp #PIECE              ; PIECE cells
        bcc @piece
        lda #PIECE
@piece: sta piece
        ldx #0
        ldy #HIGH
        jsr tilecut_stream_vdc_attr_zp
        lda ptr2                ; the streams back, src one on
        clc
        adc #1
        sta _draw
        lda ptr2+1
        adc #0
        sta _draw+1
        lda ptr3
        sta _draw+2
        lda ptr3+1
        sta _draw+3
        lda ptr1
        clc
        adc #1
        sta _draw_attr
        lda ptr1+1
        adc #0
        sta _draw_attr+1
        lda tmp3
        sta _draw_attr+2
        lda tmp4
        sta _draw_attr+3
        lda _draw_left          ; on along the row
        sec
        sbc piece
        sta _draw_left
        bne @on
        dec _draw_rows          ; the row done: on to the next one down
        lda _draw_w
        sta _draw_left
        lda #32
        sec
        sbc _draw_w
        clc
        adc piece
        bra @step
@on:    lda piece
@step:  clc
        adc _draw_at
        sta _draw_at
        bcc @done
        inc _draw_at+1
@done:  inc _frames
        lda _vdc_select         ; the main program's register
        sta a:VDC_AR
        tii zp_keep, sreg + $2000, ZP_KEEP
        ply
        plx
        pla
        rti

no_irq: rti

.segment "VECTORS"
        .word no_irq            ; IRQ2, BRK
        .word irq1              ; IRQ1, the VDC
        .word no_irq            ; the timer
        .word no_irq            ; NMI
        .word reset
