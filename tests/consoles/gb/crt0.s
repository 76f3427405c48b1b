;; Start-up for the Game Boy test cartridges: the example's
;; (examples/gb/crt0.s), with its vertical blank interrupt and the LCD
;; status interrupt sent to hooks in RAM, VBLANK_HOOK ($C008) and
;; STAT_HOOK ($C00B), which hold reti until a cartridge writes a jp to its
;; handler there. The example's start-up clears work RAM, so the report
;; at $C000 reads "not done" until main writes it; the cartridges'
;; variables follow the report and the hooks (--data-loc 0xC010).
        .include "../../../examples/gb/crt0.s"

        VBLANK_HOOK = 0xC008
        STAT_HOOK = 0xC00B
        _vblank == VBLANK_HOOK  ; where the example's entry at $0040 jumps

        .area   _STAT (ABS)
        .org    0x0048          ; the LCD status interrupt
        jp      STAT_HOOK

        ;; After the initial values, before main: both hooks reti.
        .area   _GSINIT
        ld      a, #0xD9        ; reti
        ld      (VBLANK_HOOK), a
        ld      (STAT_HOOK), a
