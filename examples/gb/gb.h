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

/* The Game Boy Color's own. */
#define VBK  (*(volatile unsigned char *)0xFF4F)  /* video memory bank 0 or 1 at $8000-$9FFF: at $9800, 1 holds the map's attributes */
#define BCPS (*(volatile unsigned char *)0xFF68)  /* the background palettes' byte 0-63 that BCPD writes; bit 7: the next after each */
#define BCPD (*(volatile unsigned char *)0xFF69)  /* 8 palettes of 4 colours, 2 bytes each, low first */
#define OCPS (*(volatile unsigned char *)0xFF6A)  /* the same for the sprites' palettes */
#define OCPD (*(volatile unsigned char *)0xFF6B)

#define TILE_DATA ((unsigned char *)0x8000)       /* tiles 0-255, 16 bytes each */
#define BG_MAP    ((unsigned char *)0x9800)       /* 32 x 32 tile numbers (on the Color, in bank 1, their attributes) */
#define OAM       ((volatile unsigned char *)0xFE00) /* 40 sprites: y + 16, x + 8, tile, flags */

#endif
