/*
 * NES cartridge that draws a packed 32 x 30 screen with the picture on:
 * the NMI handler (stream_crt0.s), after the sprite DMA, writes the next
 * cells through the PPU's data port each frame, inside vertical blank,
 * while the main loop does nothing. When all are drawn it reports how
 * many packed bytes the stream used, for the emulator's script, which
 * also records when each write to the PPU's address and data ports came.
 *
 * Built with C_STREAM, draw_next below is the NMI's work, CELLS cells a
 * frame, with the header's C tilecut_stream_port, or with PPU_C too the
 * library's tilecut_stream_ppu; without, the NMI streams from assembly.
 */
#include "screen.h"
#include "tilecut_unpack.h"

#define PPUCTRL   (*(volatile unsigned char *)0x2000)
#define PPUMASK   (*(volatile unsigned char *)0x2001)
#define PPUSCROLL (*(volatile unsigned char *)0x2005)
#define PPUADDR   (*(volatile unsigned char *)0x2006)
#define PPUDATA   (*(volatile unsigned char *)0x2007)

tilecut_stream stream;
unsigned int done;              /* cells drawn */

#ifdef C_STREAM
#ifdef PPU_C
#define STREAM(n) tilecut_stream_ppu(&stream, (n))
#else
#define STREAM(n) tilecut_stream_port(&stream, &PPUDATA, (n))
#endif
static unsigned int n;          /* static: cc65 reaches it faster */

void draw_next(void)            /* from the NMI, after the sprite DMA */
{
    /* screen: begin */
    n = screen_W * screen_H - done;     /* the cells still to draw */
    if (n > CELLS) {
        n = CELLS;                      /* what fits in vertical blank */
    }
    if (n != 0) {
        PPUADDR = (unsigned char)((0x2000 + done) >> 8);
        PPUADDR = (unsigned char)(0x2000 + done);
        STREAM(n);                      /* tilecut_stream_ppu(&stream, n) */
        done += n;
    }
    PPUSCROLL = 0;                      /* the picture from its top left */
    PPUSCROLL = 0;
    PPUCTRL = 0x80;                     /* NMI on, the first nametable */
    /* screen: end */
}
#endif

void main(void)
{
    tilecut_stream_start(&stream, screen);
    PPUMASK = 0x1E;             /* background and sprites on */
    PPUCTRL = 0x80;             /* an NMI at each vertical blank */
    for (;;) {
    }
}
