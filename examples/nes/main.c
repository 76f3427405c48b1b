/*
 * A game's frame on the NES. The title, cut 32 x 30 and packed by
 * tilecut, goes through the PPU's data port into the first nametable
 * with rendering off, which lets the PPU take data at any time. Then the
 * picture goes on, and the NMI handler (crt0.s) draws a packed dialog
 * box over it in vertical blank, a piece a frame, while the main loop
 * moves a sprite; the box then stays. The tiles are in the cartridge's
 * CHR ROM (tiles.s).
 */
#include "nes.h"
#include "title.h"
#include "box.h"

/* Every palette: black, blue, red, white. */
static const unsigned char palette[4] = { 0x0F, 0x12, 0x16, 0x30 };

void main(void)
{
    unsigned char i, frame;

    PPUMASK = 0x00;             /* rendering off */
    PPUADDR = 0x3F;             /* the palettes, at $3F00 */
    PPUADDR = 0x00;
    for (i = 0; i < 32; ++i) {
        PPUDATA = palette[i & 3];
    }
    PPUADDR = 0x20;             /* the nametable, at $2000 */
    PPUADDR = 0x00;
    tilecut_unpack_ppu(title_W * title_H, title);     /* to $2007 */
    for (i = 0; i < 64; ++i) {  /* its attribute table, $23C0 on: */
        PPUDATA = 0;            /* palette 0 everywhere */
    }
    PPUSCROLL = 0;              /* from its top left corner */
    PPUSCROLL = 0;

    oam[0] = 183;               /* sprite 0, a star, on line 184 */
    oam[1] = 4;
    oam[2] = 0;
    oam[3] = 0;
    tilecut_stream_start(&draw, box);
    draw_at = 0x2000 + 32 * 12 + 4;     /* the box at column 4, row 12 */
    draw_w = draw_left = box_W;
    draw_rows = box_H;
    /* The NMI on as a vertical blank begins (the read clears its flag,
     * so the first NMI comes at the next one, not late in this one),
     * then background and sprites, their tiles from $0000. */
    while (!(PPUSTATUS & 0x80)) {
    }
    PPUCTRL = 0x80;
    PPUMASK = 0x1E;
    for (;;) {
        frame = frames;
        while (frames == frame) {       /* until the next NMI */
        }
        ++oam[3];               /* the sprite one pixel right a frame */
    }
}
