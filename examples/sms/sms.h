/* The Master System's video chip, as the example uses it in its mode 4:
   16K of video memory, 32 bytes of colour RAM (the palettes) and 11
   registers, reached through two I/O ports. */
#ifndef SMS_H
#define SMS_H

#define VDP_PORT 0xBE           /* the data port, for the decoders */
__sfr __at 0xBE VDP_DATA;       /* writes step the address */
__sfr __at 0xBF VDP_CTRL;       /* two writes: an address or a register;
                                   a read: the status, which ends the
                                   frame interrupt */

/* Sets register reg (0-10) to value. */
#define VDP_REG(reg, value) (VDP_CTRL = (value), VDP_CTRL = 0x80 | (reg))
/* Makes writes to VDP_DATA go to video memory from addr on. */
#define VDP_WRITE_AT(addr) (VDP_CTRL = (addr) & 0xFF, VDP_CTRL = 0x40 | (addr) >> 8)
/* Makes writes to VDP_DATA go to colour RAM from entry on (0-31). */
#define VDP_PALETTE_AT(entry) (VDP_CTRL = (entry), VDP_CTRL = 0xC0)

/* The decoders, those that take each cell's flags byte from a second
   packed array among them (tilecut_unpack_io2_attr, tilecut_stream_io2_attr). */
#include "tilecut_unpack.h"

#endif
