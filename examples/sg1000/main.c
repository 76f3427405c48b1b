/*
 * The sample's title screen on the SG-1000, then a game's frame. With the
 * display off, which lets the video chip take writes at full speed, the
 * registers set up graphics mode I, the tiles go into its pattern table,
 * their colours into the colour table, a star into the sprite table, and
 * the screen, cut 32 x 24 and packed by tilecut, into the name table.
 * Then the display and its frame interrupt go on, and each frame the star
 * moves and a row of the box (cut 24 x 6, packed) goes over the title,
 * each write at least 29 T-states after the chip's access before: the
 * fastest it takes them while it draws.
 */
#include "sg1000.h"
#include "title.h"
#include "box.h"
#include "tilecut_unpack.h"

extern const unsigned char tiles[53 * 8];      /* tiles.c */
extern volatile unsigned char frames;          /* crt0.s: frame interrupts */

static const unsigned char regs[8] = {
    0x00,                       /* graphics mode I */
    0x80,                       /* 16K, display off, no interrupt */
    0x0E,                       /* name table at $3800 */
    0x80,                       /* colour table at $2000 */
    0x00,                       /* pattern table at $0000 */
    0x76,                       /* sprite attributes at $3B00 */
    0x00,                       /* sprite patterns at $0000: the tiles */
    0x01                        /* border black */
};
static const unsigned char sprite[5] = {
    175, 0, 4, 0x0B,            /* Y (row 22), X, the star, yellow */
    0xD0                        /* the sprite list ends */
};

#define BOX_AT (0x3800 + 32 * 12 + 4)   /* row 12, column 4 */

/* A byte to video memory: with the call, at least 29 T-states after the
   address was set. */
static void vdp_put(unsigned char b)
{
    VDP_DATA = b;
}

void main(void)
{
    tilecut_stream s;
    unsigned char row = 0, seen;
    unsigned int i;

    for (i = 0; i < sizeof regs; ++i) {
        VDP_REG(i, regs[i]);
    }
    VDP_WRITE_AT(0x0000);
    for (i = 0; i < sizeof tiles; ++i) {
        VDP_DATA = tiles[i];
    }
    VDP_WRITE_AT(0x2000);       /* a byte for each 8 tiles: the colour */
    for (i = 0; i < 32; ++i) {  /* of set pixels high, of clear ones low */
        VDP_DATA = i == 0 ? 0xB1 : 0xF1;  /* tiles 0-7 yellow, letters white */
    }
    VDP_WRITE_AT(0x3B00);
    for (i = 0; i < sizeof sprite; ++i) {
        VDP_DATA = sprite[i];
    }
    VDP_WRITE_AT(0x3800);
    tilecut_unpack_io(0xBE, title_W * title_H, title);

    tilecut_stream_start(&s, box);
    (void)VDP_CTRL;             /* the status: no frame flag left over */
    VDP_REG(1, 0xE0);           /* display on, frame interrupt on */
    __asm__("ei");
    for (;;) {
        /* The writes follow the frame interrupt, which reads the status,
           at once, and end long before the next, a frame later: so that
           read, which resets the chip's address latch, never falls among
           them. A game's own work would go after them. */
        seen = frames;
        while (frames == seen) {
        }
        VDP_WRITE_AT(0x3B01);   /* the star's X: a pixel a frame */
        vdp_put(seen);
        if (row < box_H) {      /* a row of the box a frame */
            VDP_WRITE_AT(BOX_AT + 32 * row);
            tilecut_stream_io_paced(&s, 0xBE, box_W);
            ++row;
        }
    }
}
