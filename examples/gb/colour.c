/*
 * The frame of main.c on the Game Boy Color, in colour. The Color keeps a
 * second bank of video memory, and at $9800 in bank 1 each cell of the
 * background map has an attribute byte: its palette (bits 0-2) and its
 * flips (bit 5 horizontal). title_attr.map holds those bytes laid out as
 * title.map, and tilecut cuts both with the same rectangles, so the same
 * entries write either bank: VBK picks the one they go to.
 *
 * With the LCD off the title goes in, tiles and attributes, and the eight
 * background palettes. Then, with the LCD on, the box is drawn a piece a
 * frame: each piece's tiles, then its attributes, in the same vertical
 * blank, so that no frame shows the box's tiles in the title's colours.
 */
#include "gb.h"
#include "title.h"
#include "title_attr.h"
#include "box.h"
#include "box_attr.h"
#include "tilecut_unpack.h"             /* tilecut_sm83.lib has the code */
#include "tilecut_sm83.h"

#define BOX_COL 9                       /* the box's top left in the map */
#define BOX_ROW 12
#define PIECE 15        /* cells sure to fit in the vertical blank, as
                           tiles and then as attributes */

/* A colour as the Color takes it: 5 bits each, red lowest. */
#define RGB(r, g, b) ((r) | (g) << 5 | (b) << 10)
#define SKY RGB(1, 2, 7)                /* colour 0 of the title's palettes */

/* Each tile is drawn in one of colours 1-3 (examples/assets.py): the
   frame and water in 1, a wall and a coin in 2, a star and the letters in
   3. A palette colours the tiles title_attr.map gives it; the others of
   its colours are greys. The box's palette has a colour 0 of its own, so
   that its spaces show it too. */
static const unsigned int bg_palettes[8 * 4] = {
    SKY, RGB(16, 16, 16), RGB(24, 24, 24), RGB(31, 31, 31),     /* 0 spaces */
    SKY, RGB(16, 16, 16), RGB(22, 9, 5), RGB(31, 31, 31),       /* 1 border */
    SKY, RGB(16, 16, 16), RGB(31, 22, 2), RGB(31, 31, 12),      /* 2 stars, coins */
    SKY, RGB(16, 16, 16), RGB(24, 24, 24), RGB(14, 28, 31),     /* 3 the name */
    SKY, RGB(31, 14, 4), RGB(24, 24, 24), RGB(31, 31, 31),      /* 4 the sign */
    SKY, RGB(6, 16, 31), RGB(24, 24, 24), RGB(31, 31, 31),      /* 5 water */
    SKY, RGB(16, 16, 16), RGB(8, 24, 6), RGB(31, 31, 31),       /* 6 ledges */
    RGB(4, 6, 18), RGB(31, 31, 31), RGB(31, 22, 2), RGB(31, 31, 12), /* 7 box */
};
/* The star sprite: colour 0 is clear. */
static const unsigned int sprite_palette[4] = {
    0, RGB(31, 12, 20), RGB(31, 12, 20), RGB(31, 12, 20),
};

extern const unsigned char tiles[53 * 16];     /* tiles.c */
static volatile unsigned char frames;

/* crt0.s jumps here at the start of each vertical blank, while the LCD
   leaves the sprites' memory (OAM) free: the star one pixel right. */
void vblank(void) __critical __interrupt
{
    ++OAM[1];
    ++frames;
}

/* count colours to a palette data port, low byte first, its index port
   set to the first byte and to move on after each write. */
static void load_palettes(volatile unsigned char *port, const unsigned int *colour, unsigned char count)
{
    for (; count != 0; --count, ++colour) {
        *port = (unsigned char)*colour;
        *port = (unsigned char)(*colour >> 8);
    }
}

void main(void)
{
    tilecut_stream s, attr;
    unsigned char *at;
    unsigned int i, n, left;
    unsigned char row, now;

    while (LY < 144) {          /* the LCD may only be turned off in */
    }                           /* vertical blank */
    LCDC = 0x00;                /* LCD off: video memory is free */
    VBK = 0;                    /* bank 0: the tiles and the map */
    for (i = 0; i < sizeof tiles; ++i) {
        TILE_DATA[i] = tiles[i];
    }
    tilecut_unpack(BG_MAP, title_W * title_H, title);
    VBK = 1;                    /* bank 1: the map's attributes */
    tilecut_unpack(BG_MAP, title_attr_W * title_attr_H, title_attr);
    VBK = 0;
    BCPS = 0x80;                /* from byte 0 on */
    load_palettes(&BCPD, bg_palettes, 8 * 4);
    OCPS = 0x80;
    load_palettes(&OCPD, sprite_palette, 4);
    for (i = 0; i < 160; ++i) {
        OAM[i] = 0;             /* y 0: no sprite shows; palette 0 */
    }
    OAM[0] = 16 + 52;           /* the star, tile 4, at y 52 */
    OAM[2] = 4;
    SCX = 56;                   /* the title in the middle */
    SCY = 12;
    LCDC = 0x93;                /* LCD and sprites on; tiles at $8000, map
                                   at $9800; bit 0, on the Color: the
                                   cells' priority over sprites is kept */
    IF = 0x00;                  /* the vertical blank interrupt on */
    IE = 0x01;
    __asm__("ei");

    tilecut_stream_start(&s, box);
    tilecut_stream_start(&attr, box_attr);
    for (row = 0; row < box_H; ++row) {
        at = BG_MAP + 32 * (BOX_ROW + row) + BOX_COL;   /* the row's start */
        for (left = box_W; left != 0; left -= n) {
            n = left < PIECE ? left : PIECE;
            now = frames;
            while (frames == now) { /* the next frame: the game's work, */
            }                       /* then its piece of the box */
            tilecut_stream_vram(&s, at, n);
            VBK = 1;            /* the same cells' attributes (the */
            tilecut_stream_vram(&attr, at, n);  /* handler leaves VBK) */
            VBK = 0;
            at += n;
        }
    }
    for (;;) {
    }
}
