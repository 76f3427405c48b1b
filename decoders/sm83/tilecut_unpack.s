;
; tilecut_unpack.s - the Game Boy (SM83) decoders for arrays that
; tilecut -c wrote, every entry in one file, for sdasgb and programs built
; with sdcc -msm83:
;
;   unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                               const unsigned char *src);
;   unsigned int tilecut_unpack_vram(unsigned char *dst, unsigned int count,
;                                    const unsigned char *src);
;   void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
;   void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                              unsigned int count);
;   void tilecut_stream_vram(tilecut_stream *s, unsigned char *dst,
;                            unsigned int count);
;
; Each is also its own module beside this file (unpack.s, unpack_vram.s,
; stream_start.s, stream_unpack.s, stream_vram.s), made of the same
; macros of tilecut_sm83.inc, and the library tilecut_sm83.lib holds them
; apart, so that a program links only the entries it calls.
; doc/sm83.md is the reference: the calling convention, the registers
; changed, timing, and what an interrupt handler may do.
;
        .module tilecut_unpack
        .include "tilecut_sm83.inc"
        .area   _CODE

_tilecut_unpack::
        UNPACK_ENTRY
        UNPACK_RAM_SETUP
        UNPACK_RAM
        UNPACK_RETURN

_tilecut_unpack_vram::
        UNPACK_ENTRY
        UNPACK_VRAM_SETUP
        UNPACK_VRAM
        UNPACK_RETURN

_tilecut_stream_start::
        STREAM_START

_tilecut_stream_unpack::
        STREAM_RAM_BEGIN
        UNPACK_RAM
        STREAM_RETURN

_tilecut_stream_vram::
        STREAM_VRAM_BEGIN
        UNPACK_VRAM
        STREAM_RETURN
