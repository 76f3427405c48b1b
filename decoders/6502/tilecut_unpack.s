; tilecut_unpack.s - unpacks an array that tilecut -c wrote, for the 6502
; (ca65, cc65's calling convention): every entry in one file. Each entry is
; also a module of its own, assembled into the library tilecut_6502.lib,
; from which a program links only the entries it calls:
;
;   unpack.s          tilecut_unpack, tilecut_unpack_zp
;   unpack_port.s     tilecut_unpack_port, tilecut_unpack_port_zp
;   stream_start.s    tilecut_stream_start
;   stream_unpack.s   tilecut_stream_unpack, tilecut_stream_unpack_zp
;   stream_port.s     tilecut_stream_port, tilecut_stream_port_zp
;   unpack_ppu.s      tilecut_unpack_ppu, tilecut_unpack_ppu_zp
;   stream_ppu.s      tilecut_stream_ppu, tilecut_stream_ppu_zp
;   tilecut_6502.inc  what they share
;
; doc/6502.md is the reference: entries, registers and zero page, what an
; interrupt handler may do while one runs, timing.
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
;   void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
;   void tilecut_stream_unpack(tilecut_stream *s, unsigned char *dst,
;                              unsigned int count);
;   void tilecut_stream_port(tilecut_stream *s, volatile unsigned char *port,
;                            unsigned int count);
;   unsigned int tilecut_unpack_ppu(unsigned int count,
;                                   const unsigned char *src);
;   void tilecut_stream_ppu(tilecut_stream *s, unsigned int count);
;
; The _ppu entries write to the NES PPU's data port, $2007, with `sta
; $2007`, a third faster than through a pointer.
;
; The streams write the next count cells of an array, resuming inside a
; run the last call cut; their state is the C struct, so C and assembly
; can hand a stream to each other.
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
;   tilecut_stream_unpack_zp in:  ptr1 = dst - 131, A/X = count, the
;                                 stream in ptr2/ptr3 (the struct's layout,
;                                 src one back: ptr2 = s->src - 1)
;                            out: the stream moved on,
;                                 ptr1 = dst + count - 131, ready for the
;                                 piece right after
;   tilecut_stream_port_zp   in:  ptr1 = port, A/X = count, the stream as
;                                 above
;                            out: the stream moved on, ptr1 unchanged
;   tilecut_unpack_ppu_zp    in:  ptr2 = src, A/X = count
;                            out: A/X = packed bytes read, ptr2 = src + that
;   tilecut_stream_ppu_zp    in:  A/X = count, the stream in ptr2/ptr3 in
;                                 the struct's layout, src as it is
;                            out: the stream moved on, in the same layout
;
; All leave X and Y undefined and use ptr1, ptr2, ptr3 and tmp1 (and to
; RAM tmp2; the streams' C entries also ptr4) of cc65's zero page, which a
; C caller does not expect to be kept. ptr2 pointing past the bytes read
; lets a program unpack arrays stored one after the other with no address
; arithmetic. A count of 0 writes nothing (and returns 0); any count up
; to 65535 works.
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
;   stores with no branch between them and steps Y by 4 at once; the rest
;   take the chain. (To RAM the same would cost more bytes than the
;   one-shot entry may have; the stream to RAM needs no such test, below.)
; - The stream to a port's loop writes one block a pass and returns with
;   the stream kept wherever the block ends (a run cut there is its cell
;   and the cells left), so a piece of up to 256 cells, the usual one,
;   keeps no count of blocks at all; a longer piece is a pass a block. A
;   cut run is resumed by entering the chain where it has that many
;   stores left.
; - The stream to RAM counts Y up to $80 three cells before the end of a
;   piece of up to 131: any run begun before that fits, so its runs store
;   with no count test, and the `bpl` after a run is the end test and the
;   loop; the last 0 to 3 cells are stored with a `cpy` each. ptr1 is
;   kept 131 back, where the loop leaves it, so a call does not move it
;   back and on.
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
; to RAM and 18.6 to a port, and at most 19.5 and 18.6 wherever in a page
; the code is linked (a taken branch that crosses a page costs a cycle);
; the streams from assembly in pieces of 32 cells, 19.2 to RAM and 19.3
; to a port, the call included, at most 19.5 and 19.9 wherever linked.

        .include "unpack.s"
        .include "unpack_port.s"
        .include "stream_start.s"
        .include "stream_unpack.s"
        .include "stream_port.s"
        .include "unpack_ppu.s"
        .include "stream_ppu.s"
