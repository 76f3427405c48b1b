/*
 * The PC Engine bench cartridge: runs each case of cases.h (bench/pce.sh
 * writes it) between two writes of a mark, which the MAME script times.
 * Then the vertical blank: IRQ1 at its start and at the raster line the
 * display starts on (RCR 64), whose status crt0.s writes to MARK_IRQ.
 */
#include <string.h>

#include "tilecut_pce.h"
#include "screen.h"
#include "attr_map.h"
#include "cases.h"

#define VDC_AR (*(volatile unsigned char *)0x0200)
#define VDC_LO (*(volatile unsigned char *)0x0202)
#define VDC_HI (*(volatile unsigned char *)0x0203)
#define MARK (*(volatile unsigned char *)0x3F80)
#define DONE (*(volatile unsigned char *)0x3F82)
#define IRQ_DISABLE (*(volatile unsigned char *)0x1402)

void zp_vdc(unsigned char id, unsigned char which, tilecut_stream *s, tilecut_stream *a, unsigned int count, unsigned char high);

static unsigned char space[2][1300];    /* two arrays, 1K from a page each */
static tilecut_stream s, a;

static void vdc_set(unsigned char reg, unsigned int value)
{
    VDC_AR = reg;
    VDC_LO = (unsigned char)value;
    VDC_HI = (unsigned char)(value >> 8);
}

/* A constructed piece of n cells in space k: a run of 4 that a call
 * before leaves r cells of (r > 0), single cells, and a run of 4 the piece
 * takes t cells of (t > 0); the packed bytes start at a page (page 0:
 * they cross none if 256 bytes or fewer), cross one in their middle (1)
 * or before their last byte (2). */
static const unsigned char *build(unsigned char k, unsigned int n, unsigned char r, unsigned char t, unsigned char page)
{
    unsigned char *base = (unsigned char *)(((unsigned int)space[k] + 255) & 0xFF00);
    unsigned int singles = n - r - t;
    unsigned int length = (r != 0) + singles + (t != 0);
    unsigned char *p;
    unsigned int i;

    p = base + (page == 0 ? 0 : page == 1 ? 512 - length / 2 : 1024 - (length - 1));
    i = 0;
    if (r != 0) {
        p[i++] = 0xC0 | 5;
    }
    while (singles-- != 0) {
        p[i] = (unsigned char)(i & 15);
        ++i;
    }
    if (t != 0) {
        p[i++] = 0xC0 | 6;
    }
    return p;
}

static void worst(const struct bench_case *c, unsigned char r, unsigned char t, unsigned char page)
{
    const unsigned char *src = build(0, c->n, r, t, page);
    const unsigned char *attr = build(1, c->n, r, t, page);

    tilecut_stream_start(&s, src);
    tilecut_stream_start(&a, attr);
    if (r != 0) {               /* the run cut by a call before */
        tilecut_stream_vdc_attr(&s, &a, 4 - r, 1);
    }
    if (c->entry == C_VDC) {
        MARK = 10;
        tilecut_stream_vdc(&s, c->n, 1);
        MARK = 10;
    } else if (c->entry == C_ATTR) {
        MARK = 11;
        tilecut_stream_vdc_attr(&s, &a, c->n, 1);
        MARK = 11;
    } else {
        zp_vdc(12, c->entry == ZP_VDC ? 1 : 3, &s, &a, c->n, 1);
    }
}

static void run(const struct bench_case *c)
{
    unsigned int i;
    unsigned char r, t, page;

    switch (c->kind) {
    case EMPTY_C:
        MARK = 1;
        MARK = 2;
        break;
    case EMPTY_ZP:
        zp_vdc(3, 4, &s, &a, 0, 1);
        break;
    case SCREEN_ONE:
        tilecut_stream_start(&s, screen);
        tilecut_stream_start(&a, attr_map);
        if (c->entry == C_VDC) {
            MARK = 4;
            tilecut_unpack_vdc(screen_W * screen_H, screen, 1);
            MARK = 4;
        } else if (c->entry == C_ATTR) {
            MARK = 5;
            tilecut_unpack_vdc_attr(screen_W * screen_H, screen, attr_map, 1);
            MARK = 5;
        } else {
            zp_vdc(6, c->entry == ZP_VDC ? 0 : 2, &s, &a, screen_W * screen_H, 1);
        }
        break;
    case SCREEN_32:
        if (c->page) {
            vdc_set(5, 0x00C0); /* the display on */
        }
        tilecut_stream_start(&s, screen);
        tilecut_stream_start(&a, attr_map);
        for (i = 0; i < 30; ++i) {
            if (c->entry == C_VDC) {
                MARK = 7;
                tilecut_stream_vdc(&s, c->n, 1);
                MARK = 7;
            } else if (c->entry == C_ATTR) {
                MARK = 8;
                tilecut_stream_vdc_attr(&s, &a, c->n, 1);
                MARK = 8;
            } else {
                zp_vdc(9, c->entry == ZP_VDC ? 1 : 3, &s, &a, c->n, 1);
            }
        }
        vdc_set(5, 0);
        break;
    case WORST:                 /* every r, t and page, in that order */
        for (r = 0; r < 4; ++r) {
            for (t = 0; t < 4; ++t) {
                for (page = 0; page < 3; ++page) {
                    if (c->n >= r + t) {
                        worst(c, r, t, page);
                    }
                }
            }
        }
        break;
    }
}

void main(void)
{
    unsigned int i;

    vdc_set(5, 0);
    vdc_set(9, 0);              /* the example's display: 256 x 224 */
    vdc_set(0x0A, 0x0202);
    vdc_set(0x0B, 0x031F);
    vdc_set(0x0C, 0x0F02);
    vdc_set(0x0D, 0x00DF);
    vdc_set(0x0E, 0x0003);
    vdc_set(0, 0);              /* the words go to the BAT and on */
    VDC_AR = 2;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        run(&cases[i]);
    }
    /* The vertical blank: IRQ1 at its start (the status's bit 5) and at
     * the display's first line (RCR 64, bit 2). */
    vdc_set(6, 64);
    vdc_set(5, 0x00CC);
    IRQ_DISABLE = 0x05;
    __asm__("cli");
    for (;;) {
    }
}
