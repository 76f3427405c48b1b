/*
 * SG-1000 test cartridge: writes the packed 32 x 24 screen through the
 * TMS9918A's data port into its name table at $3800 with the display off,
 * so that the VDP takes writes at full speed, shows it, then reports how
 * many packed bytes the decoder used and that it is done, for the
 * emulator's script to read.
 */
#include "screen.h"
#include "tilecut_unpack.h"

__sfr __at 0xBF vdp_ctrl;

/* Read by the emulator's script: used (2 bytes, low first), then done. */
#define REPORT ((volatile unsigned char *)0xC000)

static void vdp_reg(unsigned char reg, unsigned char value)
{
    vdp_ctrl = value;
    vdp_ctrl = (unsigned char)(0x80 | reg);
}

void main(void)
{
    unsigned int used;

    vdp_reg(0, 0x00);           /* graphics mode I */
    vdp_reg(2, 0x0E);           /* name table at $3800 */

    /* screen: begin */
    vdp_reg(1, 0x80);           /* display off: writes go at full speed */
    vdp_ctrl = 0x00;            /* write from $3800, the name table, on */
    vdp_ctrl = 0x38 | 0x40;
    used = tilecut_unpack_io(0xBE, screen_W * screen_H, screen);
    vdp_reg(1, 0xC0);           /* display on (16K, no interrupt) */
    /* screen: end */

    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
