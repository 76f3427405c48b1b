;; Start-up for an SG-1000 cartridge (ROM from $0000, 1K of RAM at
;; $C000), as SDCC has none for the SG-1000: the restart and interrupt
;; entries, then with interrupts off the RAM cleared, the C stack at its
;; top, the C globals set up, and main. The tests' cartridges use it too;
;; their report at $C000 reads "not done" until main writes it.
        .module crt0
        .globl  _main
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0x0000
        di
        jp      start

        .org    0x0038          ; the VDP's interrupt: not enabled here
        reti

        .org    0x0066          ; the pause button's NMI
        retn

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
        ;; All of RAM to 0: the variables without an initial value.
        ld      hl, #0xC000
        ld      de, #0xC001
        ld      bc, #0x03FF
        ld      (hl), #0
        ldir
        ld      sp, #0xC400
        call    gsinit
        call    _main
halt:
        jr      halt

        ;; Copies in the initial values of the variables that have one;
        ;; code the compiler puts in _GSINIT follows.
        .area   _GSINIT
gsinit:
        ld      bc, #l__INITIALIZER
        ld      a, b
        or      a, c
        jr      z, 1$
        ld      hl, #s__INITIALIZER
        ld      de, #s__INITIALIZED
        ldir
1$:
        .area   _GSFINAL
        ret
