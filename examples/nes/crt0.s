; Start-up for the example cartridge, linked with cc65's nes.cfg and
; nes.lib in place of the library's own start-up: an iNES header for a
; 32K NROM board with an 8K CHR ROM (the tiles, tiles.s), a reset that
; keeps the PPU quiet (no NMI, no rendering), clears the RAM and sets up
; the C stack, and interrupt handlers that do nothing.

        .export         __STARTUP__ : absolute = 1
        .import         _main
        .import         __SRAM_START__, __SRAM_SIZE__
        .import         zerobss, copydata
        .importzp       sp

PPUCTRL = $2000
PPUMASK = $2001
PPUSTATUS = $2002

.segment "HEADER"
        .byte   "NES", $1A
        .byte   2               ; 2 x 16K PRG ROM
        .byte   1               ; 1 x 8K CHR ROM (tiles.s)
        .byte   $01             ; mapper 0, vertical mirroring
        .byte   $00
        .res    8, 0

.segment "STARTUP"
reset:  sei
        cld
        ldx     #$FF
        txs
        inx
        stx     PPUCTRL         ; no NMI
        stx     PPUMASK         ; no rendering
        txa
@clear: sta     $0000,x
        sta     $0100,x
        sta     $0200,x
        sta     $0300,x
        sta     $0400,x
        sta     $0500,x
        sta     $0600,x
        sta     $0700,x
        inx
        bne     @clear
        ; The PPU ignores its ports for about two frames after power-on:
        ; wait for two vertical blanks.
        bit     PPUSTATUS
@vbl1:  bit     PPUSTATUS
        bpl     @vbl1
@vbl2:  bit     PPUSTATUS
        bpl     @vbl2
        ; The C parameter stack grows down from the end of SRAM.
        lda     #<(__SRAM_START__ + __SRAM_SIZE__)
        sta     sp
        lda     #>(__SRAM_START__ + __SRAM_SIZE__)
        sta     sp+1
        jsr     zerobss
        jsr     copydata
        jsr     _main
@halt:  jmp     @halt

nmi:
irq:    rti

.segment "VECTORS"
        .word   nmi, reset, irq
