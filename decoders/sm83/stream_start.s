;
; stream_start.s - tilecut_stream_start.
; One module of the Game Boy decoders (doc/sm83.md); tilecut_unpack.s
; holds them all in one file. Assemble with sdasgb and link with a program
; built by sdcc -msm83: SDCC 4.2's default convention, __sdcccall(1), as
; sdcc 4.2.0 -msm83 emits calls to this prototype.
;
;   void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
; In: DE = s, BC = src. Sets s->src = src, s->cell = 0, s->left = 0.
; Changes AF and HL.
;
        .module tilecut_stream_start
        .include "tilecut_sm83.inc"
        .area   _CODE

_tilecut_stream_start::
        STREAM_START
