;; Start-up for the decoder tests in ucsim's sz80 -t LR35902: the stack
;; below 0xff00 (ucsim maps RAM at 0xa000-0xff7f only), the initial values
;; of the C globals, main, then halt, which ends the simulation.
        .module crt0
        .globl  _main
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0
        ld      sp,#0xff00
        call    gsinit
        call    _main
        halt

        .area   _HOME
        .area   _CODE
        .area   _INITIALIZER
        .area   _GSINIT
        .area   _GSFINAL
        .area   _DATA
        .area   _INITIALIZED
        .area   _BSS
        .area   _HEAP

        .area   _GSINIT
gsinit:
        ld      de, #l__INITIALIZER
        ld      bc, #s__INITIALIZER
        ld      hl, #s__INITIALIZED
1$:
        ld      a, d
        or      a, e
        jr      z, 2$
        ld      a, (bc)
        inc     bc
        ld      (hl+), a
        dec     de
        jr      1$
2$:
        .area   _GSFINAL
        ret
