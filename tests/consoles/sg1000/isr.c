/*
 * SG-1000 and Mark III test cartridge for a frame interrupt handler in
 * C: at each frame interrupt (IM 1, "jp _isr" at $0038, which isr.sh puts
 * in the start-up of examples/sg1000/crt0.s) the handler streams the next
 * CELLS cells of the packed 32 x 24 screen into the name table at $3800,
 * in the vertical blank, with the display on, while main runs
 * instructions of 23 T-states, the longest a Z80 has, which an interrupt
 * waits for. Built with one of:
 *   -DSTREAM_IO        SG-1000 (TMS9918A), tilecut_stream_io
 *   -DSTREAM_IO_PACED  SG-1000, tilecut_stream_io_paced
 *   -DSTREAM_IO2       Mark III (mode 4), tilecut_stream_io2, each cell
 *                      followed by its flags byte, 0x00
 * and -DPLAIN_INTERRUPT for the same handler declared __interrupt alone,
 * which SDCC starts with ei: the chip holds its interrupt line until its
 * status is read, so that handler enters itself again at once.
 * Then main reports the packed bytes the stream used and that it is done
 * (isr.lua reads them).
 */
#include "screen.h"
#include "tilecut_unpack.h"

__sfr __at 0xBE vdp_data;
__sfr __at 0xBF vdp_ctrl;       /* a read: the status */

/* Read by the emulator's script: used (2 bytes, low first), then done. */
#define REPORT ((volatile unsigned char *)0xC000)

static void vdp_reg(unsigned char reg, unsigned char value)
{
    vdp_ctrl = value;
    vdp_ctrl = (unsigned char)(0x80 | reg);
}

static tilecut_stream s;
/* The cells of the next call, and those no call has taken yet. */
static unsigned int count, left;

#ifdef PLAIN_INTERRUPT
#define HANDLER __interrupt
#else
#define HANDLER __critical __interrupt(0)
#endif

#if defined STREAM_IO && !defined PLAIN_INTERRUPT
/* doc/z80.md quotes the handler from here, less four spaces. */
/* screen: begin */
    /* The frame interrupt. __critical __interrupt(0): no ei on entry,
       so that the chip's interrupt line, held until its status is read,
       cannot enter the handler again; ei and reti at its end. */
    void isr(void) __critical __interrupt(0)
    {
        (void)vdp_ctrl;         /* the status read: the chip lets go */
        tilecut_stream_io(&s, 0xBE, count);
        left -= count;
        if (left < count) {
            count = left;
        }
    }
/* screen: end */
#else
void isr(void) HANDLER
{
    (void)vdp_ctrl;
#if defined STREAM_IO
    tilecut_stream_io(&s, 0xBE, count);
#elif defined STREAM_IO_PACED
    tilecut_stream_io_paced(&s, 0xBE, count);
#else
    tilecut_stream_io2(&s, 0xBE, count, 0x00);
#endif
    left -= count;
    if (left < count) {
        count = left;
    }
}
#endif

/* left, read between interrupts. */
static unsigned int cells_left(void) __critical
{
    return left;
}

void main(void)
{
    unsigned int used;

#ifdef STREAM_IO2
    static const unsigned char regs[11] = {
        0x06, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0x00, 0x00, 0x00, 0xFF
    };                          /* mode 4, display off, name table at
                                   $3800, sprites at $3F00, no line
                                   interrupt */
    unsigned char i;

    for (i = 0; i < sizeof regs; ++i) {
        vdp_reg(i, regs[i]);
    }
    vdp_ctrl = 0x00;            /* no sprites */
    vdp_ctrl = 0x3F | 0x40;
    vdp_data = 0xD0;
#else
    vdp_reg(1, 0x80);           /* display off, 16K */
    vdp_reg(0, 0x00);           /* graphics mode I */
    vdp_reg(2, 0x0E);           /* name table at $3800 */
    vdp_reg(5, 0x76);           /* sprite attributes at $3B00 */
    vdp_ctrl = 0x00;            /* no sprites */
    vdp_ctrl = 0x3B | 0x40;
    vdp_data = 0xD0;
#endif

    tilecut_stream_start(&s, screen);
    left = screen_W * screen_H;
    count = CELLS;              /* (at most the screen) */
    /* Display and frame interrupt on; then the address, since a register
       write sets it too. */
    vdp_reg(1, 0xE0);
    vdp_ctrl = 0x00;
    vdp_ctrl = 0x38 | 0x40;
    /* The first interrupt at the start of a vertical blank: the status
       read ends the one that may be pending, and the next one comes with
       the next blank. */
    (void)vdp_ctrl;
    while (!(vdp_ctrl & 0x80)) {
    }
    __asm__("ei");
    while (cells_left()) {
        __asm__("ex (sp),ix\n\tex (sp),ix");
    }

    used = (unsigned int)(s.src - screen);
    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
