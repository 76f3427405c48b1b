;
; unpack_vram.s - tilecut_unpack_vram, to video memory with the LCD on.
; One module of the Game Boy decoders (doc/sm83.md); tilecut_unpack.s
; holds them all in one file. Assemble with sdasgb and link with a program
; built by sdcc -msm83: SDCC 4.2's default convention, __sdcccall(1), as
; sdcc 4.2.0 -msm83 emits calls to this prototype.
;
;   unsigned int tilecut_unpack_vram(unsigned char *dst, unsigned int count,
;                                    const unsigned char *src);
; In and out as tilecut_unpack: DE = dst, BC = count, src on the stack
; (removed by the callee), BC = the bytes used. Every write is made while
; STAT says video memory is free. Interrupts are turned off for each
; check and the writes after it (at most 18 M-cycles) and on after them:
; once it wrote a cell it returns with interrupts enabled. Changes AF,
; BC, DE, HL; 2 bytes of stack besides the call's.
;
        .module tilecut_unpack_vram
        .include "tilecut_sm83.inc"
        .area   _CODE

_tilecut_unpack_vram::
        UNPACK_ENTRY
        UNPACK_VRAM_SETUP
        UNPACK_VRAM
        UNPACK_RETURN
