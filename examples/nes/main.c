/*
 * The sample's title screen on the NES: the tiles are in the cartridge's
 * CHR ROM (tiles.s), the screen, cut 32 x 30 and packed by tilecut, goes
 * through the PPU's data port into the first nametable with rendering
 * off, which lets the PPU take data at any time; then rendering goes on.
 */
#include "nes.h"
#include "title.h"
#include "tilecut_unpack.h"

/* Background palette 0: black, blue, red, white. */
static const unsigned char palette[4] = { 0x0F, 0x12, 0x16, 0x30 };

void main(void)
{
    unsigned char i;

    PPUMASK = 0x00;             /* rendering off */
    PPUADDR = 0x3F;             /* the palette, at $3F00 */
    PPUADDR = 0x00;
    for (i = 0; i < sizeof palette; ++i) {
        PPUDATA = palette[i];
    }
    PPUADDR = 0x20;             /* the nametable, at $2000 */
    PPUADDR = 0x00;
    tilecut_unpack_port(&PPUDATA, title_W * title_H, title);
    for (i = 0; i < 64; ++i) {  /* its attribute table, $23C0 on: */
        PPUDATA = 0;            /* palette 0 everywhere */
    }
    PPUCTRL = 0x00;             /* nametable $2000, tiles from $0000 */
    PPUSCROLL = 0;              /* from its top left corner */
    PPUSCROLL = 0;
    PPUMASK = 0x0A;             /* background on, its left column too */
    for (;;) {
    }
}
