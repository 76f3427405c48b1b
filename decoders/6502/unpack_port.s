; unpack_port.s - tilecut_unpack_port for the 6502: a packed array to one
; address, a memory-mapped data port (the NES PPU's $2007, a VIC or VDP
; data port).
;
;   unsigned int tilecut_unpack_port(volatile unsigned char *port,
;                                    unsigned int count,
;                                    const unsigned char *src);
;   tilecut_unpack_port_zp   in:  ptr1 = port, ptr2 = src, A/X = count
;                            out: A/X = packed bytes read, ptr2 = src + that,
;                                 ptr1 unchanged
;
; Every store is `sta (port,x)`, X = 0, which never reads its target.
; Uses ptr1-ptr3 and tmp1; Y undefined.

        .include "tilecut_6502.inc"
        .export _tilecut_unpack_port, tilecut_unpack_port_zp
        .import popax, popptr1

.segment "CODE"

_tilecut_unpack_port:
        sta src
        stx src+1
        jsr popax               ; count
        sta tmp1
        jsr popptr1             ; port; keeps X
        lda tmp1

tilecut_unpack_port_zp:
        ldy src
        sty start
        ldy src+1
        sty start+1
        eor #$FF                ; Y = -count mod 256
        tay
        iny
        bne @part
        cpx #0
        bne @whole
        txa
        rts
@part:  inx
@whole: stx blocks
        ldx #0
        beq p_read

p_next: inc src
        beq p_srchi
p_read: lda (src,x)
        bpl p_12
        cmp #$C0
        and #$3F
        bcc p_3
        cpy #$FD                ; 4 cells, and all in this block?
        bcs p_4
        sta (port,x)
        sta (port,x)
        sta (port,x)
        sta (port,x)
        tya                     ; Y += 4; C is clear from the cpy
        adc #4
        tay
        bne p_next
        beq p_end0
p_4:    sta (port,x)
        iny
        beq p_end3
p_3:    sta (port,x)
        iny
        beq p_end2
p_2:    sta (port,x)
        iny
        beq p_end1
p_1:    sta (port,x)
        iny
        bne p_next
p_end0: dec blocks
        bne p_next
        beq p_done
p_12:   cmp #$40
        bcc p_1
        and #$3F
        bcs p_2
p_srchi:
        inc src+1
        jmp p_read
p_end3: dec blocks
        bne p_3
        beq p_done
p_end2: dec blocks
        bne p_2
        beq p_done
p_end1: dec blocks
        bne p_1
p_done: tilecut_done
