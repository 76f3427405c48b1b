; Start-up for the NES cartridge that draws with the picture on: the
; example's (examples/nes/crt0.s, found through the assembler's include
; path: --asm-include-dir SOURCE: the iNES header, a reset that clears the
; RAM, hides the sprites and calls main), with this NMI handler in place
; of the example's. Each frame it does the sprite DMA, then, while cells
; are left, the PPU's address of the next one and the next PIECE cells of
; the screen through $2007 (--asm-define PIECE=n), then the scroll; once
; the screen is drawn, the report for the emulator's script (used: the
; packed bytes the stream went through, 2 bytes; then done = 1), at $0300.
;
; Which stream, by what is defined:
;   C_STREAM  the handler calls stream_main.c's draw_next, which streams
;             from C (the header's tilecut_stream_port, or with PPU_C the
;             library's tilecut_stream_ppu)
;   PORT_ZP   tilecut_stream_port_zp from here, the stream in zero page
;             with src one back
;   (neither) tilecut_stream_ppu_zp from here, the struct as it is
; The assembly handlers keep the decoder's zero page for the program the
; NMI came into and bring main's struct into zero page and back.

OWN_NMI = 1
        .include "examples/nes/crt0.s"

        .importzp       ptr1, ptr2, ptr3, tmp1
        .import         _stream, _done, _screen
.if .defined(C_STREAM)
        .import         _draw_next
.elseif .defined(PORT_ZP)
        .import         tilecut_stream_port_zp
.else
        .import         tilecut_stream_ppu_zp
.endif

PPUSCROLL = $2005
PPUADDR = $2006
PPUDATA = $2007
REPORT  = $0300
CELLS   = 960                   ; the 32 x 30 screen
.ifndef PIECE
PIECE   = 64
.endif
.assert PIECE <= 131, error, "a piece over 131 cells would use ptr1 too"

.segment "CODE"

nmi:    pha
        txa
        pha
        tya
        pha
.ifndef C_STREAM
        ; The decoder's zero page, kept for whatever the NMI came into.
        lda     ptr2
        pha
        lda     ptr2+1
        pha
        lda     ptr3
        pha
        lda     ptr3+1
        pha
  .ifdef PORT_ZP
        lda     ptr1
        pha
        lda     ptr1+1
        pha
        lda     tmp1
        pha
  .endif
.endif
        lda     #0              ; the sprites: 513 cycles of DMA
        sta     OAMADDR
        lda     #>OAM
        sta     OAMDMA
.ifdef C_STREAM
        jsr     _draw_next      ; the main loop runs no C: nothing to save
.else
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
  .ifdef PORT_ZP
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
  .else
        lda     _stream         ; the stream into zero page, as it is
        sta     ptr2
        lda     _stream+1
        sta     ptr2+1
  .endif
        lda     _stream+2
        sta     ptr3
        lda     _stream+3
        sta     ptr3+1
        lda     piece
        ldx     #0
  .ifdef PORT_ZP
        jsr     tilecut_stream_port_zp
  .else
        jsr     tilecut_stream_ppu_zp
  .endif
        lda     #0              ; the picture from its top left corner
        sta     PPUSCROLL
        sta     PPUSCROLL
        lda     #$80            ; NMI on, the first nametable
        sta     PPUCTRL
        ; the PPU done with: the stream back, and the count
  .ifdef PORT_ZP
        lda     ptr2
        clc
        adc     #1
        sta     _stream
        lda     ptr2+1
        adc     #0
        sta     _stream+1
  .else
        lda     ptr2
        sta     _stream
        lda     ptr2+1
        sta     _stream+1
  .endif
        lda     ptr3
        sta     _stream+2
        lda     ptr3+1
        sta     _stream+3
        lda     _done
        clc
        adc     piece
        sta     _done
        bcc     @kept
        inc     _done+1
        bcs     @kept           ; always
@scroll:
        lda     #0
        sta     PPUSCROLL
        sta     PPUSCROLL
        lda     #$80
        sta     PPUCTRL
        ; screen: end
@kept:
  .ifdef PORT_ZP
        pla
        sta     tmp1
        pla
        sta     ptr1+1
        pla
        sta     ptr1
  .endif
        pla
        sta     ptr3+1
        pla
        sta     ptr3
        pla
        sta     ptr2+1
        pla
        sta     ptr2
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
        rti

.segment "BSS"
piece:  .res    1               ; the NMI's cells this frame

; An empty pattern table: this test looks at the nametable and its timing.
.segment "CHARS"
