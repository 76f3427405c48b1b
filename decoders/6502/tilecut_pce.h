/*
 * tilecut_pce.h - the PC Engine's entries of tilecut_6502.lib (vdc.s and
 * vdc_attr.s), for cc65 programs built with -t pce: packed arrays written
 * to the VDC's data port as words of the background attribute table, the
 * cell the low byte ($0002) and a high byte ($0003), which stores the
 * word. Select the data register first (a 2 written to the VDC's address
 * register, $0000; from C through its mirror at $0200, since cc65 writes
 * a store to $0000-$00FF as a zero-page one, and the HuC6280's zero page
 * is RAM) and set the write address (register 0, MAWR).
 *
 * The high byte is high for every cell, or, with an attribute map cut
 * with the same rectangle as the tiles, high | (p & 15) << 4 | p >> 4 for
 * the cell's attribute p: p's low four bits the palette, its bits 4-5 the
 * tile number's bits 8-9. A count of 0 writes nothing and leaves the
 * streams as they were.
 */
#ifndef TILECUT_PCE_H
#define TILECUT_PCE_H

#include "tilecut_unpack.h"

/* The first count cells of src; returns the packed bytes read. */
unsigned int tilecut_unpack_vdc(unsigned int count, const unsigned char *src, unsigned char high);
/* The next count cells of the stream s. */
void tilecut_stream_vdc(tilecut_stream *s, unsigned int count, unsigned char high);
/* The first count cells of src, their high bytes from attr; returns the
 * packed bytes of src read. */
unsigned int tilecut_unpack_vdc_attr(unsigned int count, const unsigned char *src, const unsigned char *attr, unsigned char high);
/* The next count cells of the streams s (the tiles) and a (the attribute
 * map), each started with tilecut_stream_start. */
void tilecut_stream_vdc_attr(tilecut_stream *s, tilecut_stream *a, unsigned int count, unsigned char high);

#endif
