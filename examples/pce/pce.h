/*
 * The PC Engine's registers this example uses, and what the IRQ1 handler
 * in crt0.s draws. The video chip (VDC) and the colour encoder (VCE) are
 * in the I/O page, mapped at $0000; C reaches the VDC through its mirror
 * at $0200, since cc65 would write $0000-$00FF as zero page, which on
 * the HuC6280 is RAM at $2000.
 */
#ifndef PCE_H
#define PCE_H

#include "tilecut_unpack.h"

#define VDC_AR (*(volatile unsigned char *)0x0200)      /* register select; status */
#define VDC_LO (*(volatile unsigned char *)0x0202)      /* data, low byte */
#define VDC_HI (*(volatile unsigned char *)0x0203)      /* and high: stores the word */
#define VCE_CR (*(volatile unsigned char *)0x0400)      /* dot clock */
#define VCE_ADDR_LO (*(volatile unsigned char *)0x0402) /* colour number */
#define VCE_ADDR_HI (*(volatile unsigned char *)0x0403)
#define VCE_DATA_LO (*(volatile unsigned char *)0x0404) /* its 9 bits: GGGRRRBBB */
#define VCE_DATA_HI (*(volatile unsigned char *)0x0405) /* (bit 8), next colour */
#define IRQ_DISABLE (*(volatile unsigned char *)0x1402) /* 1: off; IRQ2, IRQ1, timer */

/* VDC registers */
#define MAWR 0x00               /* write address */
#define VWR 0x02                /* data */
#define CR 0x05                 /* control: interrupts, display */
#define BXR 0x07                /* scroll */
#define BYR 0x08
#define MWR 0x09                /* background size */
#define HSR 0x0A                /* timing */
#define HDR 0x0B
#define VPR 0x0C
#define VDW 0x0D
#define VCR 0x0E
#define DCR 0x0F                /* DMA control */
#define SATB 0x13               /* the sprite table's address */

/* The register the main program last selected, which the IRQ1 handler
 * puts back (select a register through VDC_SELECT). */
extern volatile unsigned char vdc_select;
#define VDC_SELECT(r) (vdc_select = (r), VDC_AR = (r))

/* What the IRQ1 handler draws, set by main before it turns IRQ1 on: the
 * box's tiles and attribute map, two streams; the address of the next cell
 * in video memory; the box's width, the cells left in its row, its rows
 * left. And the star's x, which it writes to the sprite table. */
extern tilecut_stream draw, draw_attr;
extern unsigned int draw_at;
extern unsigned char draw_w, draw_left, draw_rows;
extern volatile unsigned char star_x;
extern volatile unsigned char frames;   /* one more at each IRQ1 */

#endif
