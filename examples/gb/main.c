/*
 * The sample's title screen on the Game Boy: video memory is plain memory
 * while the LCD is off, so the tiles are copied in and the screen, the
 * map's 32 x 32 packed by tilecut, is unpacked straight into the
 * background map; the LCD then shows its middle 20 x 18 tiles.
 */
#include "gb.h"
#include "title.h"
#include "tilecut_unpack.h"             /* tilecut_sm83.lib has the code */

extern const unsigned char tiles[53 * 16];     /* tiles.c */

void main(void)
{
    unsigned int i;

    while (LY < 144) {          /* the LCD may only be turned off in */
    }                           /* vertical blank */
    LCDC = 0x00;                /* LCD off: video memory is free */
    for (i = 0; i < sizeof tiles; ++i) {
        TILE_DATA[i] = tiles[i];
    }
    tilecut_unpack(BG_MAP, title_W * title_H, title);
    BGP = 0xE4;                 /* colours 0-3: white to black */
    SCX = 56;                   /* the title in the middle */
    SCY = 12;
    LCDC = 0x91;                /* LCD and background on, tiles at $8000, */
    for (;;) {                  /* map at $9800 */
    }
}
