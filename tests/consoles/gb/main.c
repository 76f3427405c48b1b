/*
 * Game Boy test cartridge: unpacks the packed 32 x 30 screen straight
 * into the background map at $9800 while the LCD is off, shows it, then
 * reports how many packed bytes the decoder used and that it is done,
 * for the host program to read.
 */
#include "screen.h"
#include "tilecut_unpack.h"

#define LCDC (*(volatile unsigned char *)0xFF40)
#define LY   (*(volatile unsigned char *)0xFF44)
#define BG_MAP ((unsigned char *)0x9800)

/* Read by the host program: used (2 bytes, low first), then done. */
#define REPORT ((volatile unsigned char *)0xC000)

void main(void)
{
    unsigned int used;

    /* screen: begin */
    while (LY < 144) {          /* the LCD may only be turned off in */
    }                           /* vertical blank */
    LCDC = 0x00;                /* LCD off: video memory is free */
    used = tilecut_unpack(BG_MAP, screen_W * screen_H, screen);
    LCDC = 0x91;                /* LCD and background on, map at $9800 */
    /* screen: end */

    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
