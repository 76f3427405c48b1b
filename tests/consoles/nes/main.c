/*
 * NES test cartridge: streams the packed 32 x 30 screen into the first
 * nametable ($2000) through the PPU's data port while rendering is off,
 * shows it, then reports how many packed bytes the decoder used and that
 * it is done, for the emulator's script to read.
 */
#include "screen.h"
#include "tilecut_unpack.h"

#define PPUMASK   (*(volatile unsigned char *)0x2001)
#define PPUSCROLL (*(volatile unsigned char *)0x2005)
#define PPUADDR   (*(volatile unsigned char *)0x2006)
#define PPUDATA   ((volatile unsigned char *)0x2007)

/* Read by the emulator's script: used (2 bytes, low first), then done. */
#define REPORT ((volatile unsigned char *)0x0300)

void main(void)
{
    unsigned int used;

    /* screen: begin */
    PPUMASK = 0x00;             /* rendering off: the PPU takes data */
    PPUADDR = 0x20;             /* at any time, here from $2000 on */
    PPUADDR = 0x00;
    used = tilecut_unpack_port(PPUDATA, screen_W * screen_H, screen);
    PPUSCROLL = 0;              /* show it from its top left corner */
    PPUSCROLL = 0;
    PPUMASK = 0x0A;             /* background on */
    /* screen: end */

    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
