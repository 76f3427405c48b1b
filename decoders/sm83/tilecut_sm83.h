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

#if defined(__SDCC_sm83) && !__SDCCCALL
/*
 * Built with --sdcccall 0 a call would pass its arguments where these
 * entries do not look for them: the names change, as tilecut_unpack.h's
 * do, so that the link fails on an undefined _tilecut_..._sdcccall0.
 */
#define tilecut_unpack_vram tilecut_unpack_vram_sdcccall0
#define tilecut_stream_vram tilecut_stream_vram_sdcccall0
#endif

unsigned int tilecut_unpack_vram(unsigned char *dst, unsigned int count, const unsigned char *src);
void tilecut_stream_vram(tilecut_stream *s, unsigned char *dst, unsigned int count);

#endif
