/*
 * A game's frame on the C64, whose text screen and colour RAM are plain
 * memory: the tiles are copied in as the character set, and the screen,
 * the map's 40 x 25 tiles packed by tilecut as one strip of 1000 (a C64
 * row is wider than a map row), is unpacked straight into screen memory
 * while the display is blanked, and its colours, the same strip of the
 * attribute map, into colour RAM. Then the display goes on, and once a
 * frame, timed by the raster, two streams write a row of a packed dialog
 * box over the title and the row's colours, and a sprite moves; the box
 * then stays.
 */
#include <c64.h>
#include <string.h>
#include "title.h"
#include "title_attr.h"
#include "box.h"
#include "box_attr.h"
#include "tilecut_unpack.h"

extern const unsigned char tiles[53 * 8];      /* tiles.c */

#define SCREEN  ((unsigned char *)0x0400)
#define CHARSET ((unsigned char *)0x3000)       /* past the program's end */
#define SPRITE  ((unsigned char *)0x3200)       /* sprite 0: 64-byte block 200 */
#define BOX     (40 * 10 + 8)   /* the box at column 8, row 10 */

static tilecut_stream stream, colours;

void main(void)
{
    unsigned char i, row;

    VIC.ctrl1 &= ~0x10;         /* display blanked: the border's colour */
    memcpy(CHARSET, tiles, sizeof tiles);
    VIC.bordercolor = COLOR_BLACK;
    VIC.bgcolor0 = COLOR_BLACK;
    tilecut_unpack(SCREEN, title_W * title_H, title);
    tilecut_unpack(COLOR_RAM, title_attr_W * title_attr_H, title_attr);
    memset(SPRITE, 0, 63);      /* sprite 0: the star tile at its top left */
    for (i = 0; i < 8; ++i) {
        SPRITE[3 * i] = tiles[8 * 4 + i];
    }
    SCREEN[0x3F8] = 200;
    VIC.spr0_color = COLOR_YELLOW;
    VIC.spr0_x = 24;            /* at the text's left edge, */
    VIC.spr0_y = 235;           /* on its row 23 */
    VIC.spr_ena = 0x01;
    VIC.addr = 0x1C;            /* screen at $0400, characters at $3000 */
    VIC.ctrl1 |= 0x10;          /* display on */

    tilecut_stream_start(&stream, box);
    tilecut_stream_start(&colours, box_attr);
    row = 0;
    for (;;) {
        while (VIC.rasterline != 251) {         /* the beam below the */
        }                                       /* text: once a frame */
        if (row < box_H) {      /* a row's cells and their colours */
            tilecut_stream_unpack(&stream, SCREEN + BOX + 40 * row, box_W);
            tilecut_stream_unpack(&colours, COLOR_RAM + BOX + 40 * row, box_W);
            ++row;
        }
        ++VIC.spr0_x;           /* one pixel right a frame */
        while (VIC.rasterline == 251) {
        }
    }
}
