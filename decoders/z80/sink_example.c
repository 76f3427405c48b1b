/* The title screen straight into the name table of a TMS9918 video chip
   at I/O ports 0xBE and 0xBF (SG-1000, ColecoVision; an MSX has it at
   0x98 and 0x99), through a sink. */
#include "title.h"              /* tilecut -c title.map title 0,0,32,24 */

__sfr __at 0xBE vdp_data;
__sfr __at 0xBF vdp_ctrl;

/* Defines unsigned int unpack_to_vdp(unsigned int count, const unsigned char *src). */
#define TILECUT_UNPACK_SINK(cell) (vdp_data = (cell))
#define TILECUT_UNPACK_SINK_NAME unpack_to_vdp
#include "tilecut_unpack.h"

void show_title(void)
{
    vdp_ctrl = 0x00;            /* VRAM address 0x3800, where this game */
    vdp_ctrl = 0x38 | 0x40;     /* put the name table, for writing */
    unpack_to_vdp(title_W * title_H, title);
}
