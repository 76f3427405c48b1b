; tilecut_unpack.s - unpacks an array that tilecut -c wrote, for the 6502
; (ca65, cc65's calling convention).
;
; Each packed byte is a run: bits 7-6 hold the run length less one (1 to 4
; cells), bits 5-0 the cell. Exactly `count` cells are written, a last run
; that would go past them is cut, and the number of packed bytes read is
; returned.
;
; From C, in place of the implementation in tilecut_unpack.h:
;
;   unsigned int tilecut_unpack(unsigned char *dst, unsigned int count,
;                               const unsigned char *src);
;   unsigned int tilecut_unpack_port(volatile unsigned char *port,
;                                    unsigned int count,
;                                    const unsigned char *src);
;
; tilecut_unpack_port writes every cell, in order, to the one address
; `port` (the NES PPU's $2007, a VIC or VDP data port). It stores with
; `sta (ptr1,x)`, which never reads its target: `sta (zp),y` reads the
; target address before it writes, and on a NES that read moves the PPU's
; address on by one.
;
; From assembly, with the arguments in zero page and registers:
;
;   tilecut_unpack_zp        in:  ptr1 = dst, ptr2 = src, A/X = count (lo/hi)
;                            out: A/X = packed bytes read, ptr2 = src + that,
;                                 ptr1 = dst + count
;   tilecut_unpack_port_zp   in:  ptr1 = port, ptr2 = src, A/X = count
;                            out: A/X = packed bytes read, ptr2 = src + that,
;                                 ptr1 unchanged
;
; Both leave Y undefined and use ptr1, ptr2, ptr3 and tmp1 (and
; tilecut_unpack_zp tmp2) of cc65's zero page, which a C caller does not
; expect to be kept. ptr2 pointing past the bytes read lets a program
; unpack arrays stored one after the other with no address arithmetic.
; A count of 0 writes nothing and returns 0; any count up to 65535 works.
;
; How it is fast:
; - Y counts the cells up to 0, starting at -count mod 256, so the `iny`
;   after each store sets Z exactly when a block of 256 cells (the first
;   one shorter) is finished; tmp1 holds the blocks left. The cell count
;   thus costs one untaken branch per cell, and nothing for the last cell
;   of a run, whose `bne` is the jump back to the loop. To RAM, ptr1 is
;   moved back by the first index, so `(ptr1),y` starts at dst, and steps
;   a page at the end of each block.
; - A run enters a chain of four stores at the place that leaves it 1 to
;   4 of them to do. A run cut short by the count ends inside the chain,
;   where the block ends.
; - To a port, a run of 4 that fits in its block (Y below $FD) takes four
;   stores with no branch between them; the rest take the chain. (To RAM
;   the same would cost more bytes than the entry may have.)
; - The packed bytes are read with `lda (ptr2,x)`, X = 0, and ptr2 is
;   stepped by one: Y is busy with the cells.
; There is no self-modifying code: it runs from ROM as it is.
;
; Cycles: a cell costs 8 (`sta` and `iny`), and 2 more unless it ends its
; run; a packed byte costs 13 to read and step past, 7 to 12 to tell its
; length, and 3 to loop: about 18 cycles a cell on the 32 x 30 test screen
; (2.67 cells a packed byte). The floor for code that runs from ROM is near
; 16 there: 8 a cell and 21 a packed byte (13 to fetch it while Y indexes
; the cells, 5 to tell its length at best, 3 to loop) with no count test.
; bench/decoders_6502.sh measures, the call from C included: 18.8 a cell
; to RAM and 18.9 to a port, and at most 19.5 and 19.0 wherever in a page
; the code is linked (a taken branch that crosses a page costs a cycle).

        .export _tilecut_unpack, _tilecut_unpack_port
        .export tilecut_unpack_zp, tilecut_unpack_port_zp
        .import popax, popptr1
        .importzp ptr1, ptr2, ptr3, tmp1, tmp2

dst     = ptr1                  ; to RAM: moved back by the first index
port    = ptr1                  ; to a port
src     = ptr2                  ; the packed byte being unpacked
start   = ptr3                  ; src on entry, for the count of bytes read
blocks  = tmp1                  ; blocks of cells left, the current one too

.segment "CODE"

; ---------------------------------------------------------------- to RAM

_tilecut_unpack:
        sta src
        stx src+1
        jsr popax               ; count
        sta tmp1
        jsr popptr1             ; dst; keeps X
        lda tmp1

tilecut_unpack_zp:
        ldy src
        sty start
        ldy src+1
        sty start+1
        eor #$FF                ; Y = -count mod 256, the first index
        tay
        iny
        bne @part
        cpx #0                  ; whole blocks only
        bne @whole
        txa                     ; count 0: nothing read
        rts
@part:  inx                     ; one more, shorter, block first
@whole: stx blocks
        sty tmp2                ; dst -= first index
        lda dst
        sec
        sbc tmp2
        sta dst
        bcs :+
        dec dst+1
:       ldx #0
        beq m_read

m_next: inc src
        beq m_srchi
m_read: lda (src,x)
        bpl m_12
        cmp #$C0                ; C: 4 cells, else 3
        and #$3F
        bcc m_3
        sta (dst),y             ; 4 cells
        iny
        beq m_end3
m_3:    sta (dst),y
        iny
        beq m_end2
m_2:    sta (dst),y
        iny
        beq m_end1
m_1:    sta (dst),y
        iny
        bne m_next
        inc dst+1               ; block finished with the run
        dec blocks
        bne m_next
        beq done
m_12:   cmp #$40
        bcc m_1
        and #$3F
        bcs m_2                 ; always: C from the cmp
m_srchi:
        inc src+1
        jmp m_read
; A block finished inside a run: go on with the cells left in the next
; block, if there is one.
m_end3: inc dst+1
        dec blocks
        bne m_3
        beq done
m_end2: inc dst+1
        dec blocks
        bne m_2
        beq done
m_end1: inc dst+1
        dec blocks
        bne m_1
        ; fall through when the count is done

; src is at the last byte read: step past it and return how many were read.
done:   inc src
        bne :+
        inc src+1
:       lda src
        sec
        sbc start
        tay
        lda src+1
        sbc start+1
        tax
        tya
        rts

; -------------------------------------------------------------- to a port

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
        iny
        sta (port,x)
        iny
        sta (port,x)
        iny
        sta (port,x)
        iny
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
        beq p_fin
p_12:   cmp #$40
        bcc p_1
        and #$3F
        bcs p_2
p_srchi:
        inc src+1
        jmp p_read
p_end3: dec blocks
        bne p_3
        beq p_fin
p_end2: dec blocks
        bne p_2
        beq p_fin
p_end1: dec blocks
        bne p_1
p_fin:  jmp done
