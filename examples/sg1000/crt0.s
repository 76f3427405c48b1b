;; Start-up for an SG-1000 cartridge (ROM from $0000, 1K of RAM at
;; $C000), as SDCC has none for the SG-1000: the restart and interrupt
;; entries, then with interrupts off the RAM cleared, the C stack at its
;; top, the C globals set up, and main. The tests' cartridges use it too,
;; the Game Gear's among them (its 8K of RAM at $C000 begins with the
;; same 1K, and its video chip interrupts at $0038 the same way); their
;; report at $C000 reads "not done" until main writes it.
        .module crt0
        .globl  _main
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0x0000
        di
        im      1               ; the video chip's interrupt: to $0038
        jp      start

        .org    0x0038
        ;; screen: begin
        ;; The video chip's frame interrupt, once main turns it on: at the
        ;; end of each frame's picture, 59,736 T-states apart (NTSC).
        ;; Reading the status register clears it (the chip's frame flag),
        ;; and also resets the chip's address latch, which would send a
        ;; decoder's next cells astray: so main writes the chip only
        ;; right after frames steps, and is done long before the next.
frame:
        push    af
        in      a, (0xBF)       ; the status: the interrupt ends
        ld      a, (_frames)
        inc     a
        ld      (_frames), a
        pop     af
        ei
        reti
        ;; screen: end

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

        ;; The frame interrupts so far (main.c: extern volatile unsigned
        ;; char frames), 255 followed by 0.
        .area   _DATA
_frames::
        .ds     1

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
