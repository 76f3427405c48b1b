/*
 * The sample's title screen on the C64, whose text screen is plain memory:
 * the tiles are copied in as the character set, and the screen, the map's
 * 40 x 25 tiles packed by tilecut as one strip of 1000 (a C64 row is wider
 * than a map row), is unpacked straight into screen memory while the
 * display is blanked; then the display goes on.
 */
#include <c64.h>
#include <string.h>
#include "title.h"
#include "tilecut_unpack.h"

extern const unsigned char tiles[53 * 8];      /* tiles.c */

#define SCREEN  ((unsigned char *)0x0400)
#define CHARSET ((unsigned char *)0x3000)       /* past the program's end */

void main(void)
{
    VIC.ctrl1 &= ~0x10;         /* display blanked: the border's colour */
    memcpy(CHARSET, tiles, sizeof tiles);
    memset(COLOR_RAM, COLOR_WHITE, title_W * title_H);
    VIC.bordercolor = COLOR_BLACK;
    VIC.bgcolor0 = COLOR_BLACK;
    tilecut_unpack(SCREEN, title_W * title_H, title);
    VIC.addr = 0x1C;            /* screen at $0400, characters at $3000 */
    VIC.ctrl1 |= 0x10;          /* display on */
    for (;;) {
    }
}
