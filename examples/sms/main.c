/*
 * A game's frame on the Master System, in colour. With the display off,
 * which lets the video chip take writes at any speed, the registers set
 * up mode 4, the palettes go into colour RAM, the tiles (4 bits a pixel)
 * into video memory from $0000, a star into the sprite table, and the
 * title, cut 32 x 24 and packed by tilecut, into the name table: each
 * cell's tile number from the title, its flags byte (palette, flips, in
 * front of the sprites) from the same rectangle of the attribute map,
 * with tilecut_unpack_io2_attr. Then the display and its frame interrupt
 * go on: at each frame's vertical blank, frame() moves the star and draws
 * a row of the box (cut 24 x 6 from both maps, packed) over the title
 * with tilecut_stream_io2_attr. The box's corners and edges are two tiles
 * flipped by their flags, and the box is in front of the sprites, so the
 * star passes behind it.
 */
#include "sms.h"
#include "title.h"
#include "title_attr.h"
#include "box.h"
#include "box_attr.h"

extern const unsigned char tiles[53 * 32];     /* tiles.c */

static const unsigned char regs[11] = {
    0x06,                       /* mode 4 */
    0x80,                       /* display off, no interrupt */
    0xFF,                       /* name table at $3800 */
    0xFF,                       /* $FF, as the chip's documentation asks */
    0xFF,                       /* (some chips mask tile numbers with these) */
    0xFF,                       /* sprite attributes at $3F00 */
    0xFB,                       /* sprite patterns at $0000: the tiles */
    0x00,                       /* border: colour 16 */
    0x00,                       /* no horizontal scroll */
    0x00,                       /* no vertical scroll */
    0xFF                        /* no line interrupt */
};
/* Colours 0-15 for the title, 16-31 for the sprites and the cells whose
   flags choose them (the box, the game's name): tiles' colours 1-3, 2
   bits each of red, green, blue (bits 0-1, 2-3, 4-5). */
static const unsigned char palette[20] = {
    0x00, 0x30, 0x03, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x00, 0x0C, 0x03, 0x0F      /* black, blue, red, white; black, green, */
};                              /* red, yellow */

#define BOX_AT (0x3800 + 2 * (32 * 12 + 4))    /* row 12, column 4 */
#define STAR_Y 119              /* on the box's row 3 (the line below) */

static tilecut_stream s, s_attr;
static unsigned char row, x;

/* crt0.s calls this at each frame interrupt, at the start of the vertical
   blank, when the chip takes writes at any speed. */
void frame(void)
{
    VDP_WRITE_AT(0x3F80);       /* the star's X */
    VDP_DATA = ++x;
    if (row < box_H) {          /* a row of the box, at its address */
        VDP_WRITE_AT(BOX_AT + 64 * row);
        tilecut_stream_io2_attr(&s, &s_attr, VDP_PORT, box_W);
        ++row;
    }
}

void main(void)
{
    unsigned int i;

    for (i = 0; i < sizeof regs; ++i) {
        VDP_REG(i, regs[i]);
    }
    VDP_PALETTE_AT(0);
    for (i = 0; i < sizeof palette; ++i) {
        VDP_DATA = palette[i];
    }
    VDP_WRITE_AT(0x0000);
    for (i = 0; i < sizeof tiles; ++i) {
        VDP_DATA = tiles[i];
    }
    VDP_WRITE_AT(0x3F00);       /* the sprites' Y: the star, */
    VDP_DATA = STAR_Y;          /* and the list ends */
    VDP_DATA = 0xD0;
    VDP_WRITE_AT(0x3F80);       /* its X and tile */
    VDP_DATA = 0;
    VDP_DATA = 4;
    VDP_WRITE_AT(0x3800);
    tilecut_unpack_io2_attr(VDP_PORT, title_W * title_H, title, title_attr);

    tilecut_stream_start(&s, box);
    tilecut_stream_start(&s_attr, box_attr);
    (void)VDP_CTRL;             /* the status: no frame flag left over */
    VDP_REG(1, 0xE0);           /* display on, frame interrupt on */
    __asm__("ei");
    for (;;) {                  /* the game's work; frame() draws */
    }
}
