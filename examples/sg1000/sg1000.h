/* The SG-1000's TMS9918A video chip, as the example uses it: its 16K of
   video memory and its 8 registers are reached through two I/O ports. */
#ifndef SG1000_H
#define SG1000_H

__sfr __at 0xBE VDP_DATA;       /* reads and writes step the address */
__sfr __at 0xBF VDP_CTRL;       /* two writes: an address or a register */

/* Sets register reg (0-7) to value. */
#define VDP_REG(reg, value) (VDP_CTRL = (value), VDP_CTRL = 0x80 | (reg))
/* Makes writes to VDP_DATA go to video memory from addr on. */
#define VDP_WRITE_AT(addr) (VDP_CTRL = (addr) & 0xFF, VDP_CTRL = 0x40 | (addr) >> 8)

#endif
