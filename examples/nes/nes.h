/* The NES PPU's ports, as the example uses them. */
#ifndef NES_H
#define NES_H

#define PPUCTRL   (*(volatile unsigned char *)0x2000)  /* NMI, pattern tables, nametable */
#define PPUMASK   (*(volatile unsigned char *)0x2001)  /* what is drawn; 0 is rendering off */
#define PPUSTATUS (*(volatile unsigned char *)0x2002)  /* bit 7: in vertical blank */
#define PPUSCROLL (*(volatile unsigned char *)0x2005)  /* written twice: x, then y */
#define PPUADDR   (*(volatile unsigned char *)0x2006)  /* written twice: high, then low */
#define PPUDATA   (*(volatile unsigned char *)0x2007)  /* reads and writes step PPUADDR */

#endif
