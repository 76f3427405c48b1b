/*
 * SG-1000 test cartridge for the paced decoder: with the display on, the
 * TMS9918A takes a VRAM access only every few microseconds, and
 * tilecut_unpack_io_paced leaves at least 29 T-states between its outs.
 * It puts the packed 32 x 24 screen into the name table at $3800 while
 * the chip draws, then reports how many packed bytes it used and that it
 * is done. The sprite attribute table just past the name table, at
 * $3B00, starts with $D0 (no sprites), which must stay. Built with
 * -DSTREAM it draws with tilecut_stream_io_paced, in calls of many sizes.
 */
#include "screen.h"
#include "tilecut_unpack.h"

__sfr __at 0xBE vdp_data;
__sfr __at 0xBF vdp_ctrl;

/* Read by the emulator's script: used (2 bytes, low first), then done. */
#define REPORT ((volatile unsigned char *)0xC000)

static void vdp_reg(unsigned char reg, unsigned char value)
{
    vdp_ctrl = value;
    vdp_ctrl = (unsigned char)(0x80 | reg);
}


#ifdef STREAM
/* The screen in calls of these counts, over and over: runs cut and
   resumed, counts either side of 4, 131 and 256, and 0. Returns the
   packed bytes read. */
static const unsigned int pieces[] = { 1, 3, 4, 5, 32, 131, 132, 2, 256, 7, 100, 0 };

static unsigned int stream_paced(void)
{
    tilecut_stream s;
    unsigned int done = 0, n;
    unsigned char k = 0;

    tilecut_stream_start(&s, screen);
    while (done < screen_W * screen_H) {
        n = pieces[k];
        if (n > screen_W * screen_H - done) {
            n = screen_W * screen_H - done;
        }
        tilecut_stream_io_paced(&s, 0xBE, n);
        done += n;
        if (++k == sizeof pieces / sizeof pieces[0]) {
            k = 0;
        }
    }
    return (unsigned int)(s.src - screen);
}
#endif

void main(void)
{
    unsigned int used;

    vdp_reg(1, 0x80);           /* display off, 16K */
    vdp_reg(0, 0x00);           /* graphics mode I */
    vdp_reg(2, 0x0E);           /* name table at $3800 */
    vdp_reg(5, 0x76);           /* sprite attributes at $3B00 */
    vdp_ctrl = 0x00;
    vdp_ctrl = 0x3B | 0x40;
    vdp_data = 0xD0;

#ifdef STREAM
    vdp_reg(1, 0xC0);           /* display on (16K, no interrupt) */
    vdp_ctrl = 0x00;
    vdp_ctrl = 0x38 | 0x40;
    used = stream_paced();
#else
    /* screen: begin */
    vdp_reg(1, 0xC0);           /* display on (16K, no interrupt) */
    vdp_ctrl = 0x00;            /* write from $3800, the name table, on */
    vdp_ctrl = 0x38 | 0x40;
    /* Outs 29 T-states apart or more, which the chip takes while it draws. */
    used = tilecut_unpack_io_paced(0xBE, screen_W * screen_H, screen);
    /* screen: end */
#endif

    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
