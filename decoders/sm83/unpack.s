;
; unpack.s - tilecut_unpack to memory.
; One module of the Game Boy decoders (doc/sm83.md); tilecut_unpack.s
; holds them all in one file. Assemble with sdasgb and link with a program
; built by sdcc -msm83: SDCC 4.2's default convention, __sdcccall(1), as
; sdcc 4.2.0 -msm83 emits calls to this prototype.
;
;   unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                               const unsigned char *src);
; In: DE = dst, BC = count, src on the stack above the return address;
; the callee removes it. Out: BC = the packed bytes used. Changes AF, BC,
; DE, HL; leaves the interrupt state alone. For RAM, or for video memory
; with the LCD off.
;
        .module tilecut_unpack
        .include "tilecut_sm83.inc"
        .area   _CODE

_tilecut_unpack::
        UNPACK_ENTRY
        UNPACK_RAM_SETUP
        UNPACK_RAM
        UNPACK_RETURN
