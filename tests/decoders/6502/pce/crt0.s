; crt0.s - start-up of the PC Engine test and bench cartridges: the memory
; map, the interrupts off, C's data and stack, then main. check_vdc.c
; takes no interrupt; bench/pce/bench.c turns IRQ1 on for the vertical
; blank's length only, and its handler writes the VDC's status to MARK_IRQ
; ($3F81), where the bench's MAME script times it.

        .setcpu "HuC6280"
        .export __STARTUP__ : absolute = 1
        .import _main, zerobss, copydata, initlib
        .import __MAIN_START__, __MAIN_SIZE__, __STACKSIZE__
        .include "zeropage.inc"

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

irq1:   pha
        lda a:$0000             ; the status, which ends the interrupt
        sta $3F81
        pla
        rti

no_irq: rti

.segment "VECTORS"
        .word no_irq            ; IRQ2, BRK
        .word irq1              ; IRQ1, the VDC
        .word no_irq            ; the timer
        .word no_irq            ; NMI
        .word reset
