;; Start-up for the cartridges of isr.c, for the SG-1000 and the Mark III:
;; the restart entry, the frame interrupt's entry (IM 1) jumping to the C
;; handler isr, then, with interrupts off, RAM cleared, the C stack at the
;; top of its 1K, the C globals set up, and main. The report at $C000
;; reads "not done" until main writes it.
        .module isr_crt0
        .globl  _main
        .globl  _isr
        .globl  l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

        .area   _HEADER (ABS)
        .org    0x0000
        di
        im      1               ; the video chip's interrupt: to $0038
        jp      start

        .org    0x0038
        ;; The frame interrupt, in C.
        jp      _isr

        .org    0x0066          ; the pause button's NMI
        retn

        ;; Code and constants in ROM, then the variables in RAM.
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

        ;; Copies in the initial values of the variables that have one.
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
