;; Start-up for a Game Gear cartridge of 32K (ROM from $0000, as the
;; console's mapper maps it at power-on; 8K of RAM at $C000), as SDCC has
;; none for it: the restart and interrupt entries, then with interrupts
;; off the RAM cleared, the C stack at its top, the C globals set up, and
;; main. makebin -S writes the "TMR SEGA" header at $7FF0 with the
;; checksum, which the console's BIOS, where it has one, checks before it
;; runs a cartridge.
        .module crt0
        .globl  _main, _frame
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0x0000
        di
        im      1               ; the video chip's interrupt: to $0038
        jp      start

        .org    0x0038
        ;; screen: begin
        ;; The video chip's frame interrupt, once main turns it on: at the
        ;; start of each vertical blank, 59,736 T-states apart. Reading the
        ;; status register ends it; then frame() in main.c draws, and the
        ;; registers it may change are put back: the decoder it calls uses
        ;; the alternate set as well.
        push    af
        push    bc
        push    de
        push    hl
        push    iy
        exx
        push    bc
        push    de
        push    hl
        in      a, (0xBF)       ; the status: the interrupt ends
        call    _frame
        pop     hl
        pop     de
        pop     bc
        exx
        pop     iy
        pop     hl
        pop     de
        pop     bc
        pop     af
        ei
        reti
        ;; screen: end

        .org    0x0066          ; an NMI, which the Game Gear never raises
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
        ld      bc, #0x1FFF
        ld      (hl), #0
        ldir
        ld      sp, #0xDFF0     ; under the mapper's registers' mirror
        call    gsinit
        call    _main
1$:
        jr      1$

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
