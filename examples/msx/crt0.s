;; Start-up for an MSX ROM cartridge of 16K at $4000 (page 1), as SDCC has
;; none for the MSX. The BIOS looks for "AB" at $4000 and calls the address
;; after it with the cartridge in page 1, its own ROM in page 0 and RAM in
;; page 3, and those stay. With interrupts off, the program's RAM ($E000
;; on, in every MSX's RAM) is cleared, the C stack put just below the
;; BIOS's work area at $F380, the C globals set up, and main called.
        .module crt0
        .globl  _main
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0x4000
        .ascii  "AB"            ; a cartridge
        .dw     init            ; what the BIOS calls
        .dw     0, 0, 0         ; no BASIC statement, device or program
        .db     0, 0, 0, 0, 0, 0 ; reserved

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
init:
        di
        ld      sp, #0xF380
        ;; The first 1K of the program's RAM to 0: the variables without
        ;; an initial value.
        ld      hl, #0xE000
        ld      de, #0xE001
        ld      bc, #0x03FF
        ld      (hl), #0
        ldir
        call    gsinit
        call    _main
1$:
        jr      1$

        ;; screen: begin
        ;; void wait_frame(void): the video chip interrupts at the end of
        ;; each frame's picture, once its register 1 lets it, and the
        ;; BIOS's handler at $0038 in page 0 takes the interrupt, reading
        ;; the chip's status register to end it. That read also resets the
        ;; chip's address latch, which would send a decoder's next cells
        ;; astray, so interrupts are on only here, while the program waits:
        ;; the handler runs once between halt and di, and never while the
        ;; program writes the chip. (No BIOS call; C-BIOS and an MSX's own
        ;; BIOS handle the interrupt alike.)
_wait_frame::
        ei
        halt
        di
        ret
        ;; screen: end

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
