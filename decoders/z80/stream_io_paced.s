; void tilecut_stream_io_paced(tilecut_stream *s, unsigned char port,
;                              unsigned int count);
; The stream's next count cells to I/O port port, its outs never less
; than 29 T-states apart. HL = s, stack: [return][port][count].
        .module tilecut_stream_io_paced
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io_paced::
        STREAM_IO  PUT_IO_PACED_H, LINK_PACED, 1
