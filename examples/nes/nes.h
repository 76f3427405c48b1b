/* The NES PPU's ports, and what the NMI handler (crt0.s) does, as the
 * example uses them. */
#ifndef NES_H
#define NES_H

#include "tilecut_unpack.h"

#define PPUCTRL   (*(volatile unsigned char *)0x2000)  /* NMI, pattern tables, nametable */
#define PPUMASK   (*(volatile unsigned char *)0x2001)  /* what is drawn; 0 is rendering off */
#define PPUSTATUS (*(volatile unsigned char *)0x2002)  /* bit 7: in vertical blank */
#define PPUSCROLL (*(volatile unsigned char *)0x2005)  /* written twice: x, then y */
#define PPUADDR   (*(volatile unsigned char *)0x2006)  /* written twice: high, then low */
#define PPUDATA   (*(volatile unsigned char *)0x2007)  /* reads and writes step PPUADDR */

/* The 64 sprites, 4 bytes each: y - 1, tile, attributes, x, at $0200
 * (crt0.s). The NMI copies them to the PPU each frame. */
extern volatile unsigned char oam[256];

/* With the NMI on (PPUCTRL bit 7), each frame the NMI handler copies the
 * sprites, then draws the next two rows of a rectangle, draw_w cells each
 * (at most WIDEST, crt0.s), from the stream draw, the first from the PPU's
 * address draw_at on, the next 32 cells further, until draw_rows rows are
 * done. Before the two rows it writes their attribute bytes: from the
 * next entry of draw_attr, the PPU's address (high byte first) and
 * draw_attr_w bytes, an entry a frame. With a rectangle that starts on
 * an even row, each 16 x 16 area it covers gets its cells and its palette
 * in the same vertical blank. With the NMI on, set draw_rows last. Then
 * it counts the frame in frames. They are at $0300 on, in the console's
 * RAM (crt0.s). */
extern tilecut_stream draw;
extern unsigned int draw_at;
extern unsigned char draw_w, draw_attr_w;
extern unsigned char draw_attr[160];    /* 15 entries of 2 + 8 bytes */
extern volatile unsigned char draw_rows, frames;

#endif
