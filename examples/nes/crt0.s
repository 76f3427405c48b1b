; Start-up for the example cartridge, linked with cc65's nes.cfg and
; nes.lib in place of the library's own start-up: an iNES header for a
; 32K NROM board with an 8K CHR ROM (the tiles, tiles.s), a reset that
; keeps the PPU quiet (no NMI, no rendering), clears the RAM, hides the
; sprites and sets up the C stack, and the NMI handler, which main turns
; on with the picture: each frame, in vertical blank, it copies the
; sprites to the PPU, draws the next piece of a rectangle main gives it
; (nes.h), sets the scroll and counts the frame. Where OWN_NMI is set
; before (a file that includes this one), the handler is left out for
; the includer's `nmi`.

        .export         __STARTUP__ : absolute = 1
        .export         _oam
        .import         _main
        .import         __SRAM_START__, __SRAM_SIZE__
        .import         zerobss, copydata
        .importzp       sp

PPUCTRL = $2000
PPUMASK = $2001
PPUSTATUS = $2002
OAMADDR = $2003
OAMDMA  = $4014
OAM     = $0200                 ; the sprites, 4 bytes each (nes.h)
_oam    = OAM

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

irq:    rti                     ; no IRQ is turned on

.ifndef OWN_NMI
        .export         _draw, _draw_at, _draw_w, _draw_left, _draw_rows, _frames
        .import         tilecut_stream_ppu_zp
        .importzp       ptr2, ptr3

PPUSCROLL = $2005
PPUADDR = $2006
; The handler's variables, in the console's own RAM (cc65's BSS is on the
; cartridge, at $6000, which an NROM board may not have); the reset
; clears them.
_draw   = $0300                 ; the rectangle's stream (tilecut_stream)
_draw_at = $0304                ; the PPU's address of its next cell
_draw_w = $0306                 ; its width
_draw_left = $0307              ; the cells left in its row
_draw_rows = $0308              ; its rows left, this one too; 0: none
_frames = $0309                 ; counts up each frame
piece   = $030A                 ; the cells this frame

PIECE   = 65                    ; cells a frame at most: on any screen,
                                ; the stream's costliest piece, 110 + 23
                                ; cycles a cell, and the 656 of the rest
                                ; fit in vertical blank (README)
.assert PIECE <= 131, error, "over 131 cells the stream uses ptr1 too"

; screen: begin
; The NMI comes at the start of vertical blank, the only time the PPU
; takes data with the picture on, and must be done with $2005-$2007
; before it ends: the sprite DMA first (513 cycles), then the piece, then
; the scroll, since $2005 and $2006 share the PPU's address latch. What
; is not the PPU's comes after.
nmi:
        pha
        txa
        pha
        tya
        pha
        lda     ptr2            ; the decoder's zero page, which C uses
        pha                     ; too: keep it for the program the NMI
        lda     ptr2+1          ; came into
        pha
        lda     ptr3
        pha
        lda     ptr3+1
        pha
        lda     #0              ; the sprites, from OAM
        sta     OAMADDR
        lda     #>OAM
        sta     OAMDMA
        ldx     _draw_rows      ; a rectangle to draw?
        beq     @scroll
        lda     _draw_at+1      ; the PPU's address of its next cell
        sta     PPUADDR
        lda     _draw_at
        sta     PPUADDR
        lda     _draw           ; the stream into zero page
        sta     ptr2
        lda     _draw+1
        sta     ptr2+1
        lda     _draw+2
        sta     ptr3
        lda     _draw+3
        sta     ptr3+1
        lda     _draw_left      ; the piece: the rest of the row, at
        cmp     #PIECE          ; most PIECE cells (the PPU's address
        bcc     @piece          ; goes on past the row's end)
        lda     #PIECE
@piece:
        sta     piece
        ldx     #0
        jsr     tilecut_stream_ppu_zp
@scroll:
        lda     #0              ; the picture from its top left corner
        sta     PPUSCROLL
        sta     PPUSCROLL
        lda     #$80            ; NMI on, the first nametable, tiles and
        sta     PPUCTRL         ; sprites from $0000
        ldx     _draw_rows      ; the PPU done with, the rest:
        beq     @done
        lda     ptr2            ; the stream back
        sta     _draw
        lda     ptr2+1
        sta     _draw+1
        lda     ptr3
        sta     _draw+2
        lda     ptr3+1
        sta     _draw+3
        lda     _draw_left      ; on along the row
        sec
        sbc     piece
        sta     _draw_left
        bne     @on
        dec     _draw_rows      ; the row done: on to the next one down
        lda     _draw_w
        sta     _draw_left
        lda     #32
        sec
        sbc     _draw_w
        clc
        adc     piece
        bne     @step           ; always
@on:
        lda     piece
@step:
        clc
        adc     _draw_at
        sta     _draw_at
        bcc     @done
        inc     _draw_at+1
@done:
        inc     _frames
        pla
        sta     ptr3+1
        pla
        sta     ptr3
        pla
        sta     ptr2+1
        pla
        sta     ptr2
        pla
        tay
        pla
        tax
        pla
        rti
; screen: end

.endif

.segment "VECTORS"
        .word   nmi, reset, irq
