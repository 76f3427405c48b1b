/*
 * NES cartridge for the decoders to $2007 with the picture off: writes the
 * packed 32 x 30 screen to the first nametable again and again, with
 * tilecut_stream_ppu and tilecut_stream_ppu_zp in pieces of each size of
 * the stream tests' table (tests/decoders/6502/check.c), and then with
 * tilecut_unpack_ppu and tilecut_unpack_ppu_zp in one call, the PPU's
 * address set to $2000 before each pass. ppu_writes.lua taps every write
 * to $2007 and fails on any read of it; nes_stream.sh checks that each
 * pass wrote the plain listing, cell for cell.
 */
#include "screen.h"
#include "tilecut_unpack.h"

#define PPUMASK   (*(volatile unsigned char *)0x2001)
#define PPUADDR   (*(volatile unsigned char *)0x2006)

/* Read by the emulator's script: used (2 bytes, low first), then done. */
#define REPORT ((volatile unsigned char *)0x0300)

/* tests/decoders/6502/zp_entry.s: the zero-page entries from C. */
void zp_stream_ppu(tilecut_stream *s, unsigned int count);
unsigned int zp_unpack_ppu(unsigned int count, const unsigned char *src);

#define RANDOM 0 /* 0 to 299 at random, 0 included */
#define ONE_CALL 0xFFFFu
static const unsigned int splits[] = { 1, 3, 4, 5, 32, 100, 128, 131, 132, 255, 256, RANDOM, ONE_CALL };

static tilecut_stream s;
static unsigned long seed = 1987;

static void pass(unsigned int split, unsigned char zp)
{
    unsigned int done = 0;
    unsigned int n;

    PPUADDR = 0x20;
    PPUADDR = 0x00;
    tilecut_stream_start(&s, screen);
    while (done < screen_W * screen_H) {
        n = split;
        if (split == RANDOM) {
            seed = seed * 69069ul + 1;
            n = (unsigned int)(seed >> 16) % 300;
        }
        if (n > screen_W * screen_H - done) {
            n = screen_W * screen_H - done;
        }
        if (zp) {
            zp_stream_ppu(&s, n);
        } else {
            tilecut_stream_ppu(&s, n);
        }
        done += n;
    }
}

void main(void)
{
    unsigned char i;
    unsigned int used;

    PPUMASK = 0x00; /* rendering off: the PPU takes data at any time */
    for (i = 0; i < sizeof splits / sizeof splits[0]; ++i) {
        pass(splits[i], 0);
        pass(splits[i], 1);
    }
    PPUADDR = 0x20;
    PPUADDR = 0x00;
    used = tilecut_unpack_ppu(screen_W * screen_H, screen);
    PPUADDR = 0x20;
    PPUADDR = 0x00;
    if (zp_unpack_ppu(screen_W * screen_H, screen) != used ||
        (unsigned int)(s.src - screen) != used) {
        used = 0;
    }
    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
