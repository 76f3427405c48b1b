; Start-up for the NES test cartridge: the example's (examples/nes/crt0.s,
; found through the assembler's include path: --asm-include-dir SOURCE),
; which clears the RAM, so the report at $0300 reads "not done" until
; main writes it. This cartridge never turns the NMI on: the handler is
; one that does nothing, not the example's.
OWN_NMI = 1
        .include "examples/nes/crt0.s"

.segment "CODE"
nmi:    rti

; An empty pattern table: this test looks at the nametable, not the picture.
.segment "CHARS"
