; crt0.s - start-up of the PC Engine bench cartridge: the memory map of
; examples/pce/crt0.s, C's data and stack, main; an IRQ1 handler that
; writes the VDC's status to MARK_IRQ ($3F81), where the bench's MAME
; script times it (main turns it on for the vertical blank's length only).

        .setcpu "HuC6280"
        .export __STARTUP__ : absolute = 1
        .import _main, zerobss, copydata, initlib
        .import __MAIN_START__, __MAIN_SIZE__
        .include "zeropage.inc"

.segment "STARTUP"

reset:  sei
        csh
        cld
        lda #$FF
        tam #$01
        lda #$F8
        tam #$02
        lda #1
        tam #$10
        lda #2
        tam #$20
        lda #3
        tam #$40
        ldx #$FF
        txs
        lda #$07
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

irq1:   pha
        lda a:$0000             ; the status, which ends the interrupt
        sta $3F81
        pla
        rti

no_irq: rti

.segment "VECTORS"
        .word no_irq
        .word irq1
        .word no_irq
        .word no_irq
        .word reset
