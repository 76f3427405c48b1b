;
; stream_unpack.s - tilecut_stream_unpack to memory.
; One module of the Game Boy decoders (doc/sm83.md); tilecut_unpack.s
; holds them all in one file. Assemble with sdasgb and link with a program
; built by sdcc -msm83: SDCC 4.2's default convention, __sdcccall(1), as
; sdcc 4.2.0 -msm83 emits calls to this prototype.
;
;   void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                              unsigned int count);
; In: DE = s, BC = dst, count on the stack above the return address; the
; callee removes it. Writes the next count cells of the stream to dst on,
; first what is left of a run the last call cut. Changes AF, BC, DE, HL;
; leaves the interrupt state alone.
;
        .module tilecut_stream_unpack
        .include "tilecut_sm83.inc"
        .area   _CODE

_tilecut_stream_unpack::
        STREAM_RAM_BEGIN
        UNPACK_RAM
        STREAM_RETURN
