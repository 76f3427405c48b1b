/*
 * The sample's title screen on the SG-1000: with the display off, which
 * lets the video chip take writes at full speed, the registers set up
 * graphics mode I, the tiles go into its pattern table, their colours
 * into the colour table, and the screen, cut 32 x 24 and packed by
 * tilecut, through the data port into the name table; then the display
 * goes on.
 */
#include "sg1000.h"
#include "title.h"
#include "tilecut_unpack.h"

extern const unsigned char tiles[53 * 8];      /* tiles.c */

static const unsigned char regs[8] = {
    0x00,                       /* graphics mode I */
    0x80,                       /* 16K, display off, no interrupt */
    0x0E,                       /* name table at $3800 */
    0x80,                       /* colour table at $2000 */
    0x00,                       /* pattern table at $0000 */
    0x76,                       /* sprite attributes at $3B00 */
    0x03,                       /* sprite patterns at $1800 */
    0x01                        /* border black */
};

void main(void)
{
    unsigned int i;

    for (i = 0; i < sizeof regs; ++i) {
        VDP_REG(i, regs[i]);
    }
    VDP_WRITE_AT(0x0000);
    for (i = 0; i < sizeof tiles; ++i) {
        VDP_DATA = tiles[i];
    }
    VDP_WRITE_AT(0x2000);       /* a byte for each 8 tiles: the colour */
    for (i = 0; i < 32; ++i) {  /* of set pixels high, of clear ones low */
        VDP_DATA = i == 0 ? 0xB1 : 0xF1;  /* tiles 0-7 yellow, letters white */
    }
    VDP_WRITE_AT(0x3B00);
    VDP_DATA = 0xD0;            /* the sprite list ends at its first */
    VDP_WRITE_AT(0x3800);
    tilecut_unpack_io(0xBE, title_W * title_H, title);
    VDP_REG(1, 0xC0);           /* display on */
    for (;;) {
    }
}
