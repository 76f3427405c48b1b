/*
 * A game's frame on an MSX1, drawn with the display on from the start, as
 * MSX programs draw. While the video chip draws the picture it takes a
 * write only every 29 T-states or so and drops those that come faster, so
 * every write here keeps that pace: the registers set up graphics mode I,
 * the tiles go into the pattern table, their colours into the colour
 * table, a star into the sprite table, and the title, cut 32 x 24 and
 * packed by tilecut, into the name table with tilecut_unpack_io_paced.
 * Then each frame the star moves a pixel, and the box (cut 24 x 6, packed)
 * goes over the title a row a frame, each at its own address, with
 * tilecut_stream_io_paced. No BIOS call: the chip is programmed directly.
 */
#include "msx.h"
#include "title.h"
#include "box.h"
#include "tilecut_unpack.h"

extern const unsigned char tiles[53 * 8];      /* tiles.c */

static const unsigned char regs[8] = {
    0x00,                       /* graphics mode I */
    0xE0,                       /* 16K, display on, frame interrupt on */
    0x06,                       /* name table at $1800 */
    0x80,                       /* colour table at $2000 */
    0x00,                       /* pattern table at $0000 */
    0x36,                       /* sprite attributes at $1B00 */
    0x00,                       /* sprite patterns at $0000: the tiles */
    0x01                        /* border black */
};
static const unsigned char sprite[5] = {
    175, 0, 4, 0x0B,            /* Y (row 22), X, the star, yellow */
    0xD0                        /* the sprite list ends */
};

#define BOX_AT (0x1800 + 32 * 12 + 4)   /* row 12, column 4 */

/* A byte to video memory: the call and return put the outs of two calls
   more than 29 T-states apart. */
static void vdp_put(unsigned char b)
{
    VDP_DATA = b;
}

void main(void)
{
    tilecut_stream s;
    unsigned int i;
    unsigned char frame;

    for (i = 0; i < sizeof regs; ++i) {
        VDP_REG(i, regs[i]);
    }
    VDP_WRITE_AT(0x0000);
    for (i = 0; i < sizeof tiles; ++i) {
        vdp_put(tiles[i]);
    }
    VDP_WRITE_AT(0x2000);       /* a byte for each 8 tiles: the colour */
    for (i = 0; i < 32; ++i) {  /* of set pixels high, of clear ones low */
        vdp_put(i == 0 ? 0xB1 : 0xF1);  /* tiles 0-7 yellow, letters white */
    }
    VDP_WRITE_AT(0x1B00);
    for (i = 0; i < sizeof sprite; ++i) {
        vdp_put(sprite[i]);
    }
    VDP_WRITE_AT(0x1800);
    tilecut_unpack_io_paced(VDP_PORT, title_W * title_H, title);

    tilecut_stream_start(&s, box);
    for (frame = 0; frame < 160; ++frame) {
        wait_frame();
        VDP_WRITE_AT(0x1B01);   /* the star's X */
        vdp_put(frame);
        if (frame < box_H) {    /* a row of the box, at its address */
            VDP_WRITE_AT(BOX_AT + 32 * frame);
            tilecut_stream_io_paced(&s, VDP_PORT, box_W);
        }
    }
    for (;;) {                  /* the star stops, the picture stays */
    }
}
