/*
 * tilecut_sm83.h - the Game Boy decoders' entries for video memory with
 * the LCD on, which only decoders/sm83/ has (tilecut_sm83.lib or
 * tilecut_unpack.s); include it after tilecut_unpack.h, which declares
 * the others and the stream. doc/sm83.md is the reference.
 *
 * Both write every cell only while STAT shows that video memory is free,
 * with interrupts off from each check to the writes after it, and return
 * with interrupts enabled: call them from the main program, not from an
 * interrupt handler.
 */
#ifndef TILECUT_SM83_H
#define TILECUT_SM83_H

unsigned int tilecut_unpack_vram(unsigned char *dst, unsigned int count, const unsigned char *src);
void tilecut_stream_vram(tilecut_stream *s, unsigned char *dst, unsigned int count);

#endif
