/*
 * A game's frame on the PC Engine. With the display off, the tiles go to
 * video memory and the title, its tiles and its attribute map each cut
 * 32 x 32 and packed by tilecut, goes into the background attribute
 * table (BAT) with the one-shot entry, a palette for each cell from the
 * attribute map. Then the display goes on, and the IRQ1 handler (crt0.s)
 * draws the dialog box over the title in its own palette, a piece a
 * frame, while the main loop moves a star; the sprite DMA copies the star's
 * sprite table each frame. The box then stays.
 */
#include "pce.h"
#include "tilecut_pce.h"        /* tilecut_6502.lib has the code */
#include "title.h"
#include "title_attr.h"
#include "box.h"
#include "box_attr.h"

#define TILES 0x1000            /* tile 256 on: the BAT takes $0000-$03FF */
#define HIGH 0x01               /* so every cell's high byte has a 1 */
#define SPRITE 0x2000           /* the star's 16 x 16 sprite */
#define SAT 0x7F00              /* the sprite table */
#define BOX_COL 4               /* the box's top left in the BAT */
#define BOX_ROW 12
#define STAR_Y 184

extern const unsigned char tiles[53 * 32];     /* tiles.c */

/* Colours 1-3 of the background palettes 0-4 (colour 0 is the
 * background's, black), as the VCE takes them: 3 bits each of green, red
 * and blue. */
#define RGB(r, g, b) ((g) << 6 | (r) << 3 | (b))
static const unsigned int palettes[5][3] = {
    { RGB(1, 2, 7), RGB(6, 1, 1), RGB(7, 7, 7) },       /* blue, red, white */
    { RGB(7, 4, 0), RGB(6, 1, 1), RGB(7, 7, 2) },       /* the name: orange, red, yellow */
    { RGB(3, 5, 7), RGB(1, 6, 1), RGB(7, 7, 7) },       /* the ground: sky blue, green, white */
    { RGB(2, 7, 7), RGB(7, 7, 2), RGB(7, 7, 7) },       /* cyan, yellow, white */
    { RGB(5, 2, 7), RGB(7, 7, 2), RGB(7, 7, 7) },       /* the box: violet, yellow, white */
};

static void vdc_set(unsigned char reg, unsigned int value)
{
    VDC_SELECT(reg);
    VDC_LO = (unsigned char)value;
    VDC_HI = (unsigned char)(value >> 8);
}

/* The data register, words from address on. */
static void vdc_write_at(unsigned int address)
{
    vdc_set(MAWR, address);
    VDC_SELECT(VWR);
}

static void colour(unsigned int number, unsigned int grb)
{
    VCE_ADDR_LO = (unsigned char)number;
    VCE_ADDR_HI = (unsigned char)(number >> 8);
    VCE_DATA_LO = (unsigned char)grb;
    VCE_DATA_HI = (unsigned char)(grb >> 8);
}

void main(void)
{
    unsigned int i;
    unsigned char p, c;
    unsigned char frame;

    vdc_set(CR, 0x0000);        /* the display off, no interrupts */
    vdc_set(MWR, 0x0000);       /* a 32 x 32 BAT */
    vdc_set(HSR, 0x0202);       /* 256 pixels wide, 224 lines */
    vdc_set(HDR, 0x031F);
    vdc_set(VPR, 0x0F02);
    vdc_set(VDW, 0x00DF);
    vdc_set(VCR, 0x0003);
    vdc_set(BXR, 0);
    vdc_set(BYR, 0);
    VCE_CR = 0;                 /* the dot clock for 256 pixels */

    colour(0, 0);
    for (p = 0; p < 5; ++p) {
        for (c = 0; c < 3; ++c) {
            colour(16 * p + 1 + c, palettes[p][c]);
        }
    }
    colour(256 + 1, RGB(7, 7, 7));      /* the star: sprite palette 0 */
    colour(256 + 2, RGB(7, 7, 7));
    colour(256 + 3, RGB(7, 7, 7));

    vdc_write_at(TILES);
    for (i = 0; i < sizeof tiles; i += 2) {
        VDC_LO = tiles[i];
        VDC_HI = tiles[i + 1];
    }
    /* The star, tile 4, in the sprite's top left: its rows in planes 0
     * and 1 (colour 3), the sprite's planes 16 words each. */
    vdc_write_at(SPRITE);
    for (i = 0; i < 64; ++i) {
        c = 0;
        if (i < 32 && (i & 15) < 8) {
            c = tiles[4 * 32 + 2 * (i & 7) + (i >> 4)];
        }
        VDC_LO = 0;
        VDC_HI = c;             /* bit 15 is the left pixel */
    }
    vdc_write_at(SAT);          /* one sprite; the rest off the screen */
    VDC_LO = 64 + STAR_Y;
    VDC_HI = 0;
    VDC_LO = 32;
    VDC_HI = 0;
    VDC_LO = (unsigned char)(SPRITE >> 5);
    VDC_HI = (unsigned char)(SPRITE >> 13);
    VDC_LO = 0x80;              /* in front of the background */
    VDC_HI = 0;
    for (i = 4; i < 256; ++i) {
        VDC_LO = 0;
        VDC_HI = 0;
    }
    vdc_set(SATB, SAT);         /* and the DMA copies it every frame */
    vdc_set(DCR, 0x0010);

    vdc_write_at(0);            /* the BAT, with its palettes */
    tilecut_unpack_vdc_attr(title_W * title_H, title, title_attr, HIGH);

    tilecut_stream_start(&draw, box);
    tilecut_stream_start(&draw_attr, box_attr);
    draw_at = 32 * BOX_ROW + BOX_COL;
    draw_w = draw_left = box_W;
    draw_rows = box_H;
    vdc_set(CR, 0x00C8);        /* background and sprites on, IRQ1 at */
    IRQ_DISABLE = 0x05;         /* the vertical blank */
    __asm__("cli");
    for (;;) {
        frame = frames;
        while (frames == frame) {       /* until the next IRQ1 */
        }
        ++star_x;               /* the star one pixel right a frame */
    }
}
