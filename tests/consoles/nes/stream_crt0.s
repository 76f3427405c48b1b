; Start-up for the NES cartridge that draws with the picture on, linked
; with cc65's nes.cfg and nes.lib like crt0.s: a 32K NROM board, a reset
; that clears the RAM, hides the sprites and calls main, and the NMI
; handler that does a frame's work in vertical blank: the sprite DMA, the
; next cells of the screen through $2007, the scroll; and once the screen
; is drawn, the report for the emulator's script (used: the packed bytes
; the stream went through, 2 bytes; then done = 1), at $0300.
;
; Assembled with -D C_STREAM, the NMI calls stream_main.c's draw_next,
; which streams with the header's C tilecut_stream_port. Without, it
; streams 64 cells a frame itself with tilecut_stream_port_zp, the
; stream being main's struct, brought into zero page and back.

        .export         __STARTUP__ : absolute = 1
        .import         _main
        .import         __SRAM_START__, __SRAM_SIZE__
        .import         zerobss, copydata
        .importzp       sp, ptr1, ptr2, ptr3, tmp1
.import         _stream, _done, _screen
.ifdef C_STREAM
        .import         _draw_next
.else
        .import         tilecut_stream_port_zp
.endif

PPUCTRL = $2000
PPUMASK = $2001
PPUSTATUS = $2002
OAMADDR = $2003
PPUSCROLL = $2005
PPUADDR = $2006
PPUDATA = $2007
OAMDMA  = $4014
OAM     = $0200                 ; the sprite page
REPORT  = $0300
CELLS   = 960                   ; the 32 x 30 screen
PIECE   = 64                    ; cells a frame, at most 255

.segment "HEADER"
        .byte   "NES", $1A
        .byte   2               ; 2 x 16K PRG ROM
        .byte   1               ; 1 x 8K CHR ROM
        .byte   $01             ; mapper 0, vertical mirroring
        .byte   $00
        .res    8, 0

.segment "STARTUP"
reset:  sei
        cld
        ldx     #$FF
        txs
        inx
        stx     PPUCTRL         ; no NMI until main asks for it
        stx     PPUMASK
        txa
@clear: sta     $0000,x
        sta     $0100,x
        sta     $0300,x
        sta     $0400,x
        sta     $0500,x
        sta     $0600,x
        sta     $0700,x
        inx
        bne     @clear
        lda     #$FF            ; every sprite below the picture
@hide:  sta     OAM,x
        inx
        bne     @hide
        bit     PPUSTATUS       ; the PPU is ready after two frames
@vbl1:  bit     PPUSTATUS
        bpl     @vbl1
@vbl2:  bit     PPUSTATUS
        bpl     @vbl2
        lda     #<(__SRAM_START__ + __SRAM_SIZE__)
        sta     sp
        lda     #>(__SRAM_START__ + __SRAM_SIZE__)
        sta     sp+1
        jsr     zerobss
        jsr     copydata
        jmp     _main           ; main does not return

nmi:    pha
        txa
        pha
        tya
        pha
        lda     #0              ; the sprites: 513 cycles of DMA
        sta     OAMADDR
        lda     #>OAM
        sta     OAMDMA
.ifdef C_STREAM
        jsr     _draw_next      ; the main loop runs no C: nothing to save
.else
        ; The decoder's zero page, kept for whatever the NMI interrupted.
        lda     ptr1
        pha
        lda     ptr1+1
        pha
        lda     ptr2
        pha
        lda     ptr2+1
        pha
        lda     ptr3
        pha
        lda     ptr3+1
        pha
        lda     tmp1
        pha
        ; screen: begin
        lda     #<CELLS         ; the cells of this frame: PIECE, or the
        sec                     ; last that are left
        sbc     _done
        sta     piece
        lda     #>CELLS
        sbc     _done+1
        bne     @full
        lda     piece
        beq     @scroll         ; all drawn
        cmp     #PIECE
        bcc     @draw
@full:  lda     #PIECE
        sta     piece
@draw:  lda     _done+1         ; the PPU's address: $2000 + done
        ora     #$20
        sta     PPUADDR
        lda     _done
        sta     PPUADDR
        lda     #<PPUDATA
        sta     ptr1
        lda     #>PPUDATA
        sta     ptr1+1
        lda     _stream         ; the stream into zero page, src one back
        sec
        sbc     #1
        sta     ptr2
        lda     _stream+1
        sbc     #0
        sta     ptr2+1
        lda     _stream+2
        sta     ptr3
        lda     _stream+3
        sta     ptr3+1
        lda     piece
        ldx     #0
        jsr     tilecut_stream_port_zp
        lda     ptr2            ; and back
        clc
        adc     #1
        sta     _stream
        lda     ptr2+1
        adc     #0
        sta     _stream+1
        lda     ptr3
        sta     _stream+2
        lda     ptr3+1
        sta     _stream+3
        lda     _done
        clc
        adc     piece
        sta     _done
        bcc     @scroll
        inc     _done+1
@scroll:
        lda     #0              ; the picture from its top left corner
        sta     PPUSCROLL
        sta     PPUSCROLL
        lda     #$80            ; NMI on, the first nametable
        sta     PPUCTRL
        ; screen: end
        pla
        sta     tmp1
        pla
        sta     ptr3+1
        pla
        sta     ptr3
        pla
        sta     ptr2+1
        pla
        sta     ptr2
        pla
        sta     ptr1+1
        pla
        sta     ptr1
.endif
        lda     _done+1         ; drawn: the report
        cmp     #>CELLS
        bne     @out
        lda     _done
        cmp     #<CELLS
        bne     @out
        lda     _stream
        sec
        sbc     #<_screen
        sta     REPORT
        lda     _stream+1
        sbc     #>_screen
        sta     REPORT+1
        lda     #1
        sta     REPORT+2
@out:   pla
        tay
        pla
        tax
        pla
irq:    rti

.segment "BSS"
piece:  .res    1               ; the NMI's cells this frame

.segment "VECTORS"
        .word   nmi, reset, irq

; An empty pattern table: this test looks at the nametable and its timing.
.segment "CHARS"
