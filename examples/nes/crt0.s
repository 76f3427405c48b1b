; Start-up for the example cartridge, linked with cc65's nes.cfg and
; nes.lib in place of the library's own start-up: an iNES header for a
; 32K NROM board with an 8K CHR ROM (the tiles, tiles.s), a reset that
; keeps the PPU quiet (no NMI, no rendering), clears the RAM, hides the
; sprites and sets up the C stack, and the NMI handler, which main turns
; on with the picture: each frame, in vertical blank, it copies the
; sprites to the PPU, draws the next two rows of a rectangle main gives
; it and their attribute bytes (nes.h), sets the scroll and counts the
; frame. Where OWN_NMI is set before (a file that includes this one), the
; handler is left out for the includer's `nmi`.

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
        .export         _draw, _draw_at, _draw_w, _draw_rows, _frames
        .export         _draw_attr, _draw_attr_w
        .import         tilecut_stream_ppu_zp
        .importzp       ptr2, ptr3

PPUSCROLL = $2005
PPUADDR = $2006
PPUDATA = $2007
; The handler's variables, in the console's own RAM (cc65's BSS is on the
; cartridge, at $6000, which an NROM board may not have); the reset
; clears them.
_draw   = $0300                 ; the rectangle's stream (tilecut_stream)
_draw_at = $0304                ; the PPU's address of its next row
_draw_w = $0306                 ; its width, at most WIDEST
_draw_rows = $0307              ; its rows left; 0: none
_frames = $0308                 ; counts up each frame
_draw_attr_w = $0309            ; attribute bytes a pair of rows
attr_next = $030A               ; the next pair's place in draw_attr
pair    = $030B                 ; rows left this frame
drawing = $030C                 ; 0: no rectangle this frame
_draw_attr = $0310              ; for each pair of rows: the PPU's
                                ; address of their attribute bytes, high
                                ; byte first, then draw_attr_w bytes; 15
                                ; pairs of 2 + 8 at most, to $03AF

WIDEST  = 28                    ; cells a row at most: two rows of the
                                ; stream's costliest pieces and 8
                                ; attribute bytes leave 53 cycles of the
                                ; vertical blank (the example's test),
                                ; 29 once each row crosses a page of
                                ; packed bytes and the NMI comes late
                                ; (doc/nes.md)
.assert WIDEST <= 131, error, "over 131 cells the stream uses ptr1 too"

; screen: begin
; The NMI comes at the start of vertical blank, the only time the PPU
; takes data with the picture on, and must be done with $2005-$2007
; before it ends: the sprite DMA first (513 cycles), then a pair of the
; rectangle's rows, so that a 16 x 16 area, which has one palette, gets
; its cells and its palette in one frame: their attribute bytes, then
; each row as a piece; then the scroll, since $2005 and $2006 share the
; PPU's address latch. What is not the PPU's comes after.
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
        lda     _draw_rows      ; a rectangle to draw?
        sta     drawing
        beq     @scroll
        ldx     _draw_attr_w    ; the pair's attribute bytes first,
        beq     @cells          ; if any
        ldy     attr_next
        lda     _draw_attr,y
        sta     PPUADDR
        lda     _draw_attr+1,y
        sta     PPUADDR
@attribute:
        lda     _draw_attr+2,y
        sta     PPUDATA
        iny
        dex
        bne     @attribute
        iny                     ; past the next pair's address too
        iny
        sty     attr_next
@cells:
        lda     _draw           ; the stream into zero page
        sta     ptr2
        lda     _draw+1
        sta     ptr2+1
        lda     _draw+2
        sta     ptr3
        lda     _draw+3
        sta     ptr3+1
        lda     #2
        sta     pair
@row:
        lda     _draw_at+1      ; a row is a piece: the PPU's address
        sta     PPUADDR         ; goes on past the row's end
        lda     _draw_at
        sta     PPUADDR
        lda     _draw_w
        ldx     #0
        jsr     tilecut_stream_ppu_zp
        lda     _draw_at        ; the next row, 32 cells on
        clc
        adc     #32
        sta     _draw_at
        bcc     @down
        inc     _draw_at+1
@down:
        dec     _draw_rows      ; the last row: the next rectangle's
        bne     @pair           ; attribute bytes from the first entry
        lda     #0
        sta     attr_next
        beq     @scroll         ; always
@pair:
        dec     pair            ; the pair's second row to draw?
        bne     @row
@scroll:
        lda     #0              ; the picture from its top left corner
        sta     PPUSCROLL
        sta     PPUSCROLL
        lda     #$80            ; NMI on, the first nametable, tiles and
        sta     PPUCTRL         ; sprites from $0000
        lda     drawing         ; the PPU done with, the stream back
        beq     @done
        lda     ptr2
        sta     _draw
        lda     ptr2+1
        sta     _draw+1
        lda     ptr3
        sta     _draw+2
        lda     ptr3+1
        sta     _draw+3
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
