; stream_port.s - tilecut_stream_port for the 6502: the next cells of a
; stream to one address, a memory-mapped data port (the NES PPU's $2007).
;
;   void tilecut_stream_port(tilecut_stream *s, volatile unsigned char *port,
;                            unsigned int count);
;   tilecut_stream_port_zp   in:  ptr1 = port, A/X = count (lo/hi), the
;                                 stream in zero page in the struct's
;                                 layout: ptr2 = the last packed byte
;                                 begun (s->src - 1), ptr3 = cell,
;                                 ptr3+1 = left
;                            out: the stream moved on; ptr1 unchanged
;
; Writes exactly the next count cells: first what is left of a run the
; last call cut, then runs as tilecut_unpack_port does (the same loop, the
; same `sta (port,x)` that never reads its target), and when the count
; ends inside a run, keeps that run's cell and the cells still to write.
; In zero page src is one byte back, as the loop keeps it: that spares a
; step back and one forth in every call. Start a stream there with
; ptr2 = array - 1 and ptr3+1 = 0. Uses ptr1-ptr3 and tmp1, the C entry
; also ptr4; X and Y undefined.
;
; The loop writes one block of at most 256 cells (Y counts up to 0, as in
; unpack_port.s) and returns with the stream kept, wherever the block ends:
; a count of up to 256 cells, the usual piece, is one pass with no count
; of blocks, and a longer one is a pass a block.

        .include "tilecut_6502.inc"
        .export _tilecut_stream_port, tilecut_stream_port_zp

.segment "CODE"

_tilecut_stream_port:
        tilecut_stream_args
        jsr tilecut_stream_port_zp
        tilecut_stream_keep

tilecut_stream_port_zp:
        eor #$FF                ; Y = -count mod 256, the first index
        tay
        iny
        beq @lo0
        cpx #0
        beq sp_block            ; one block, and the pass returns
        bne @many
@lo0:   cpx #0
        bne @many
        rts                     ; count 0: nothing changes
@many:  stx blocks              ; whole blocks after the first part
        cpy #0
        beq @whole
        jsr sp_block
@whole: ldy #0                  ; 256 cells
        jsr sp_block
        dec blocks
        bne @whole
        rts

; One block, from index Y up to 0 (Y = 0: 256 cells).
sp_block:
        ldx left
        beq sp_next             ; X = 0, as the loop needs it
        lda cell                ; a cut run first
        dex                     ; X = 0 where the run is entered
        beq sp_1
        dex
        beq sp_2
        dex
        beq sp_3                ; always

sp_next:
        inc src
        beq sp_srchi
sp_read:
        lda (src,x)
        bpl sp_12
        cmp #$C0
        and #$3F
        bcc sp_3
        cpy #$FD                ; 4 cells, and all in this block?
        bcs sp_4
        sta (port,x)
        sta (port,x)
        sta (port,x)
        sta (port,x)
        tya                     ; Y += 4; C is clear from the cpy
        adc #4
        tay
        bne sp_next
        stx left                ; X = 0: the block ended with the run
        rts
sp_4:   sta (port,x)
        iny
        beq sp_end3
sp_3:   sta (port,x)
        iny
        beq sp_end2
sp_2:   sta (port,x)
        iny
        beq sp_end1
sp_1:   sta (port,x)
        iny
        bne sp_next
        stx left
        rts
sp_12:  cmp #$40
        bcc sp_1
        and #$3F
        bcs sp_2
sp_srchi:
        inc src+1
        jmp sp_read
; The block ended inside a run: keep it.
sp_end3:
        ldx #3
        stx left
        sta cell
        rts
sp_end2:
        ldx #2
        stx left
        sta cell
        rts
sp_end1:
        ldx #1
        stx left
        sta cell
        rts
