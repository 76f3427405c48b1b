/*
 * A game's frame on the Game Boy. With the LCD off video memory is plain
 * memory: the tiles are copied in and the title, the map's 32 x 32 packed
 * by tilecut, is unpacked straight into the background map, whose middle
 * 20 x 18 tiles the LCD shows. Then, with the LCD on, the box is drawn
 * over the title a piece a frame, at a new address for each of its rows,
 * while the vertical blank interrupt moves a star.
 */
#include "gb.h"
#include "title.h"
#include "box.h"
#include "tilecut_unpack.h"             /* tilecut_sm83.lib has the code */
#include "tilecut_sm83.h"

#define BOX_COL 9                       /* the box's top left in the map */
#define BOX_ROW 12
#define PIECE 35        /* cells sure to fit in the vertical blank */

extern const unsigned char tiles[53 * 16];     /* tiles.c */
static volatile unsigned char frames;

/* crt0.s jumps here at the start of each vertical blank, while the LCD
   leaves the sprites' memory (OAM) free: the star one pixel right. */
void vblank(void) __critical __interrupt
{
    ++OAM[1];
    ++frames;
}

void main(void)
{
    tilecut_stream s;
    unsigned char *at;
    unsigned int i, n, left;
    unsigned char row, now;

    while (LY < 144) {          /* the LCD may only be turned off in */
    }                           /* vertical blank */
    LCDC = 0x00;                /* LCD off: video memory is free */
    for (i = 0; i < sizeof tiles; ++i) {
        TILE_DATA[i] = tiles[i];
    }
    tilecut_unpack(BG_MAP, title_W * title_H, title);
    for (i = 0; i < 160; ++i) {
        OAM[i] = 0;             /* y 0: no sprite shows */
    }
    OAM[0] = 16 + 52;           /* the star, tile 4, at y 52 */
    OAM[2] = 4;
    BGP = 0xE4;                 /* colours 0-3: white to black */
    OBP0 = 0xE4;
    SCX = 56;                   /* the title in the middle */
    SCY = 12;
    LCDC = 0x93;                /* LCD, sprites and background on; tiles
                                   at $8000, map at $9800 */
    IF = 0x00;                  /* the vertical blank interrupt on */
    IE = 0x01;
    __asm__("ei");

    tilecut_stream_start(&s, box);
    for (row = 0; row < box_H; ++row) {
        at = BG_MAP + 32 * (BOX_ROW + row) + BOX_COL;   /* the row's start */
        for (left = box_W; left != 0; left -= n) {
            n = left < PIECE ? left : PIECE;
            now = frames;
            while (frames == now) { /* the next frame: the game's work, */
            }                       /* then its piece of the box */
            tilecut_stream_vram(&s, at, n);
            at += n;
        }
    }
    for (;;) {
    }
}
