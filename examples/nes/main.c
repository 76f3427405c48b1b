/*
 * A game's frame on the NES, in colour. The title, cut 32 x 30 and packed
 * by tilecut, goes through the PPU's data port into the first nametable
 * with rendering off, which lets the PPU take data at any time, and its
 * attribute table, the map's rows 30 and 31 cut as they are, right after
 * it. Then the picture goes on, and the NMI handler (crt0.s) draws a
 * packed dialog box over it in a palette of its own, in vertical blank,
 * two rows a frame with their attribute bytes, while the main loop moves
 * a sprite; the box then stays. The tiles are in the cartridge's CHR ROM
 * (tiles.s).
 */
#include "nes.h"
#include "title.h"
#include "title_attr.h"
#include "box.h"

#define BOX_COL 4               /* the box's top left cell: on an even */
#define BOX_ROW 12              /* row, so that its rows pair as its */
#define BOX_PALETTE 3           /* 16 x 16 areas do */
#if BOX_ROW % 2 != 0
#error "BOX_ROW must be even: the NMI draws a row of 16 x 16 areas a frame"
#endif
#if box_W > 28
#error "box_W: the NMI draws rows of at most 28 cells (WIDEST, crt0.s)"
#endif

/* The background palettes 0-3, then the sprites': black and 3 colours. */
static const unsigned char palettes[32] = {
    0x0F, 0x12, 0x16, 0x30,     /* blue, red, white */
    0x0F, 0x27, 0x16, 0x28,     /* the name: orange, red, yellow */
    0x0F, 0x21, 0x1A, 0x30,     /* the ground: sky blue, green, white */
    0x0F, 0x2C, 0x28, 0x30,     /* the box: cyan, yellow, white */
    0x0F, 0x12, 0x16, 0x30,     /* the star: white */
    0x0F, 0x12, 0x16, 0x30,
    0x0F, 0x12, 0x16, 0x30,
    0x0F, 0x12, 0x16, 0x30,
};

/* The NMI's attribute bytes for each pair of the box's rows (nes.h): the
 * title's, with each 2 x 2-tile area the box has covered so far in
 * BOX_PALETTE, two bits of the byte for its 4 x 4 tiles. */
static void box_attributes(void)
{
    unsigned char attr[64];
    unsigned char *out = draw_attr;
    unsigned char row, col, i, shift;

    for (i = 0; i < 64; ++i) {
        attr[i] = title_attr[i];
    }
    draw_attr_w = (BOX_COL + box_W - 1) / 4 - BOX_COL / 4 + 1;
    for (row = BOX_ROW; row < BOX_ROW + box_H; row += 2) {
        for (col = BOX_COL; col < BOX_COL + box_W; col += 2) {
            i = row / 4 * 8 + col / 4;
            shift = (row & 2) << 1 | (col & 2); /* 0, 2, 4, 6: top left, */
            attr[i] = (attr[i] & ~(3 << shift)) /* top right, bottom ... */
                | BOX_PALETTE << shift;
        }
        i = row / 4 * 8 + BOX_COL / 4;  /* the bytes under the pair */
        *out++ = (0x23C0 + i) >> 8;
        *out++ = (unsigned char)(0x23C0 + i);
        for (col = 0; col < draw_attr_w; ++col) {
            *out++ = attr[i++];
        }
    }
}

void main(void)
{
    unsigned char i, frame;

    PPUMASK = 0x00;             /* rendering off */
    PPUADDR = 0x3F;             /* the palettes, at $3F00 */
    PPUADDR = 0x00;
    for (i = 0; i < 32; ++i) {
        PPUDATA = palettes[i];
    }
    PPUADDR = 0x20;             /* the nametable, at $2000 */
    PPUADDR = 0x00;
    tilecut_unpack_ppu(title_W * title_H, title);     /* to $2007 */
    for (i = 0; i < title_attr_W * title_attr_H; ++i) {
        PPUDATA = title_attr[i];        /* its attribute table, $23C0 on */
    }
    PPUSCROLL = 0;              /* from its top left corner */
    PPUSCROLL = 0;

    oam[0] = 183;               /* sprite 0, a star, on line 184 */
    oam[1] = 4;
    oam[2] = 0;
    oam[3] = 0;
    box_attributes();
    tilecut_stream_start(&draw, box);
    draw_at = 0x2000 + 32 * BOX_ROW + BOX_COL;
    draw_w = box_W;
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
