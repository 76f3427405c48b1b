;
; stream_vram.s - tilecut_stream_vram, to video memory with the LCD on.
; One module of the Game Boy decoders (doc/sm83.md); tilecut_unpack.s
; holds them all in one file. Assemble with sdasgb and link with a program
; built by sdcc -msm83: SDCC 4.2's default convention, __sdcccall(1), as
; sdcc 4.2.0 -msm83 emits calls to this prototype.
;
;   void tilecut_stream_vram(tilecut_stream *s, unsigned char *dst,
;                            unsigned int count);
; As tilecut_stream_unpack, with every write made while STAT says video
; memory is free, as tilecut_unpack_vram makes them: once it wrote a
; cell it returns with interrupts enabled. Changes AF, BC, DE, HL.
;
        .module tilecut_stream_vram
        .include "tilecut_sm83.inc"
        .area   _CODE

_tilecut_stream_vram::
        STREAM_VRAM_BEGIN
        UNPACK_VRAM
        STREAM_RETURN
