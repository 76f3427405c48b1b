;; Start-up for the example cartridge (32K ROM, no bank switching), as
;; SDCC has none for the Game Boy: the entry at $0100, with the cartridge
;; header after it left to makebin -Z, then with interrupts off the work
;; RAM cleared, the C stack at its top, the C globals set up, and main.
;; The vertical blank interrupt goes to the program's vblank(), a
;; __critical __interrupt function (which returns with reti).
        .module crt0
        .globl  _main, _vblank
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0x0040          ; the vertical blank interrupt
        jp      _vblank
        .org    0x0100
        nop
        jp      start
        ;; $0104-$014F: the header, written by makebin -Z.

        ;; The order of the areas in memory: code and constants in ROM,
        ;; then the variables in RAM.
        .area   _HOME
        .area   _CODE
        .area   _INITIALIZER
        .area   _GSINIT
        .area   _GSFINAL
        .area   _DATA
        .area   _INITIALIZED
        .area   _BSS
        .area   _HEAP

        .area   _CODE
start:
        di
        ;; All of work RAM ($C000-$DFFF) to 0: the variables without an
        ;; initial value.
        ld      hl, #0xC000
        xor     a, a
1$:
        ld      (hl+), a
        bit     5, h            ; up to $E000
        jr      z, 1$
        ld      sp, #0xE000
        call    gsinit
        call    _main
halt:
        jr      halt

        ;; Copies in the initial values of the variables that have one;
        ;; code the compiler puts in _GSINIT follows.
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
