/*
 * Game Boy test cartridge for drawing with the LCD on: with the LCD off
 * the background map is filled with 0xff, which no cell is, then with
 * the LCD showing it and two interrupts busy (the vertical blank counting
 * frames, and the LCD status interrupt at the start of every line's mode
 * 2, whose handler would carry a write checked just before it into mode
 * 3), the packed screen goes into the map at $9800
 * by tilecut_unpack_vram in one call or, built with -DSTREAM, by
 * tilecut_stream_vram in calls of assorted sizes, one a frame. A write
 * made while the LCD reads video memory is dropped and leaves its 0xff.
 * It then reports, for the host program, the packed bytes used and done.
 */
#include "screen.h"
#include "tilecut_unpack.h"
#include "tilecut_sm83.h"

#define LCDC (*(volatile unsigned char *)0xFF40)
#define STAT (*(volatile unsigned char *)0xFF41)
#define LY   (*(volatile unsigned char *)0xFF44)
#define IF   (*(volatile unsigned char *)0xFF0F)
#define IE   (*(volatile unsigned char *)0xFFFF)
#define BG_MAP ((unsigned char *)0x9800)

/* Read by the host program: used (2 bytes, low first), then done; the
   interrupt hooks of crt0.s. */
#define REPORT ((volatile unsigned char *)0xC000)
#define VBLANK_HOOK ((unsigned char *)0xC008)
#define STAT_HOOK ((unsigned char *)0xC00B)

static volatile unsigned char frames;
static volatile unsigned char mode2_seen;

/* Handlers in assembly: SDCC's __interrupt for the SM83 lets other
   interrupts in at once and returns with ret. */
static void on_vblank(void) __naked
{
    __asm
    push    af
    ld      a,(_frames)
    inc     a
    ld      (_frames),a
    pop     af
    reti
    __endasm;
}

/* 42 M-cycles from the interrupt to its return, past mode 2's 20. */
static void on_mode2(void) __naked
{
    __asm
    push    af
    ld      a,#3
1$:
    dec     a
    jr      nz,1$
    inc     a
    ld      (_mode2_seen),a
    pop     af
    reti
    __endasm;
}

static void hook(unsigned char *at, void (*handler)(void))
{
    at[1] = (unsigned char)(unsigned int)handler;
    at[2] = (unsigned char)((unsigned int)handler >> 8);
    at[0] = 0xC3; /* jp */
}

#ifdef STREAM
/* The cells each call writes: runs cut in every place, calls of 0. */
static const unsigned char sizes[] = { 1, 3, 100, 0, 37, 255, 4, 128, 2, 61 };
#define NSIZES (sizeof sizes / sizeof sizes[0])

static void wait_frame(void)
{
    unsigned char now = frames;

    while (frames == now) {
    }
}
#endif

void main(void)
{
    unsigned int used;
    unsigned int i;
#ifdef STREAM
    tilecut_stream title;
    unsigned int drawn, n;
    unsigned char k = 0;
#endif

    while (LY < 144) {
    }
    LCDC = 0x00;
    for (i = 0; i < 32 * 32; ++i) {
        BG_MAP[i] = 0xFF;
    }
    LCDC = 0x91;                /* LCD and background on, map at $9800 */
    hook(VBLANK_HOOK, on_vblank);
    hook(STAT_HOOK, on_mode2);
    STAT = 0x20;                /* the LCD status interrupt at mode 2 */
    IF = 0x00;
    IE = 0x03;                  /* vertical blank and LCD status */
    __asm__("ei");
    while (LY != 40) {          /* start in the middle of the picture */
    }
    mode2_seen = 0;

#ifndef STREAM
    used = tilecut_unpack_vram(BG_MAP, screen_W * screen_H, screen);
#else
    /* screen: begin */
    tilecut_stream_start(&title, screen);
    for (drawn = 0; drawn < screen_W * screen_H; drawn += n) {
        wait_frame();           /* the game's frame: logic, then drawing */
        n = sizes[k++ % NSIZES];
        if (n > screen_W * screen_H - drawn) {
            n = screen_W * screen_H - drawn;
        }
        tilecut_stream_vram(&title, BG_MAP + drawn, n);
    }
    /* screen: end */
    used = (unsigned int)(title.src - screen);
#endif

    __asm__("di");
    if (!mode2_seen) {
        for (;;) {              /* the test is void: report nothing */
        }
    }
    REPORT[0] = (unsigned char)used;
    REPORT[1] = (unsigned char)(used >> 8);
    REPORT[2] = 1;
}
