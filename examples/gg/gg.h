/* The Game Gear's video chip, as the example uses it in its mode 4:
   16K of video memory, 64 bytes of colour RAM (the palettes: 32 colours
   of 12 bits, 2 bytes each) and 11 registers, reached through two I/O
   ports. Of the 32 x 28 name table, the screen shows 20 x 18 tiles, from
   column 6, row 3 (pixels 48-207 across and 24-167 down of the 256 x 192
   the chip draws). */
#ifndef GG_H
#define GG_H

#define VDP_PORT 0xBE           /* the data port, for the decoders */
__sfr __at 0xBE VDP_DATA;       /* writes step the address */
__sfr __at 0xBF VDP_CTRL;       /* two writes: an address or a register;
                                   a read: the status, which ends the
                                   frame interrupt */

/* Sets register reg (0-10) to value. */
#define VDP_REG(reg, value) (VDP_CTRL = (value), VDP_CTRL = 0x80 | (reg))
/* Makes writes to VDP_DATA go to video memory from addr on. */
#define VDP_WRITE_AT(addr) (VDP_CTRL = (addr) & 0xFF, VDP_CTRL = 0x40 | (addr) >> 8)
/* Makes writes to VDP_DATA go to colour RAM from entry on (0-31): two
   bytes a colour, green and red (bits 7-4, 3-0), then blue (bits 3-0); the
   chip takes the colour at its second byte. */
#define VDP_PALETTE_AT(entry) (VDP_CTRL = 2 * (entry), VDP_CTRL = 0xC0)

/* The decoders, those that take each cell's flags byte from a second
   packed array among them (tilecut_unpack_io2_attr, tilecut_stream_io2_attr). */
#include "tilecut_unpack.h"

#endif
