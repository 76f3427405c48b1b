/* An MSX1's video chip (a TMS9918A, or the TMS9929A of a 50 Hz machine),
   as the example uses it: its 16K of video memory and its 8 registers are
   reached through two I/O ports, the same on every MSX. */
#ifndef MSX_H
#define MSX_H

#define VDP_PORT 0x98           /* the data port, for the decoders */
__sfr __at 0x98 VDP_DATA;       /* reads and writes step the address */
__sfr __at 0x99 VDP_CTRL;       /* two writes: an address or a register */

/* Sets register reg (0-7) to value. */
#define VDP_REG(reg, value) (VDP_CTRL = (value), VDP_CTRL = 0x80 | (reg))
/* Makes writes to VDP_DATA go to video memory from addr on. */
#define VDP_WRITE_AT(addr) (VDP_CTRL = (addr) & 0xFF, VDP_CTRL = 0x40 | (addr) >> 8)

/* crt0.s: waits for the chip's next frame interrupt. */
void wait_frame(void);

#endif
