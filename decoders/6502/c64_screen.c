/*
 * Shows a packed text screen on the C64. screen.map holds the 1000 screen
 * codes (all below 64) of a 40 x 25 screen, row after row;
 *     tilecut -c screen.map screen 0,0,1000,1
 * packs them, and
 *     cl65 -t c64 -O -I. -I/usr/local/include -o screen.prg c64_screen.c screen.c tilecut_unpack.s
 * builds the program with the assembly decoder (tilecut_unpack.h declares
 * it; /usr/local/include is where cmake --install puts the header).
 */
#include "screen.h"
#include "tilecut_unpack.h"

void main(void)
{
    /* screen: begin */
    tilecut_unpack((unsigned char *)0x0400, screen_W * screen_H, screen);
    /* screen: end */
    for (;;) {
    }
}
