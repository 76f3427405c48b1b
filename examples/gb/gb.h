/* The Game Boy's registers and memory, as the example uses them. */
#ifndef GB_H
#define GB_H

#define LCDC (*(volatile unsigned char *)0xFF40)  /* LCD control; bit 7: LCD on */
#define SCY  (*(volatile unsigned char *)0xFF42)  /* background scroll, in pixels */
#define SCX  (*(volatile unsigned char *)0xFF43)
#define LY   (*(volatile unsigned char *)0xFF44)  /* the line being drawn; 144-153: vertical blank */
#define BGP  (*(volatile unsigned char *)0xFF47)  /* background shades of colours 0-3 */
#define OBP0 (*(volatile unsigned char *)0xFF48)  /* sprite shades of colours 1-3 */
#define IF   (*(volatile unsigned char *)0xFF0F)  /* interrupts requested */
#define IE   (*(volatile unsigned char *)0xFFFF)  /* interrupts enabled; bit 0: vertical blank */

#define TILE_DATA ((unsigned char *)0x8000)       /* tiles 0-255, 16 bytes each */
#define BG_MAP    ((unsigned char *)0x9800)       /* 32 x 32 tile numbers */
#define OAM       ((volatile unsigned char *)0xFE00) /* 40 sprites: y + 16, x + 8, tile, flags */

#endif
