/*
 * Game Gear test cartridge: the video chip's name table (at $3800, 32 x 28
 * entries of two bytes: the tile number's low 8 bits, then flags) gets the
 * packed 32 x 28 screen through tilecut_unpack_io2, each cell followed by
 * FLAGS, with the display off. The sprite attribute table past it, at
 * $3F00, starts with $D0, which must stay. Then it reports how many packed
 * bytes the decoder used and that it is done, for the emulator's script.
 * Built with -DSTREAM it writes with tilecut_stream_io2, in calls of many
 * sizes.
 */
#include "screen.h"
#include "tilecut_unpack.h"

__sfr __at 0xBE vdp_data;
__sfr __at 0xBF vdp_ctrl;

#define REPORT ((volatile unsigned char *)0xC000)
#define FLAGS 0x08              /* the sprite palette */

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

static unsigned int stream_io2(void)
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
        tilecut_stream_io2(&s, 0xBE, n, FLAGS);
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

    vdp_reg(1, 0x80);           /* display off */
    vdp_reg(0, 0x04);           /* mode 4 */
    vdp_reg(2, 0xFF);           /* name table at $3800 */
    vdp_reg(5, 0xFF);           /* sprite attributes at $3F00 */
    vdp_ctrl = 0x00;
    vdp_ctrl = 0x3F | 0x40;
    vdp_data = 0xD0;

    vdp_ctrl = 0x00;            /* write from $3800 on */
    vdp_ctrl = 0x38 | 0x40;
#ifdef STREAM
    used = stream_io2();
#else
    used = tilecut_unpack_io2(0xBE, screen_W * screen_H, screen, FLAGS);
#endif
    vdp_reg(1, 0xC0);           /* display on */

    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
