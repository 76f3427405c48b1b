; void tilecut_stream_io(tilecut_stream *s, unsigned char port,
;                        unsigned int count);
; The stream's next count cells to I/O port port.
; HL = s, stack: [return][port][count].
        .module tilecut_stream_io
        .include "tilecut_z80.inc"
        .area   _CODE
_tilecut_stream_io::
        STREAM_IO  PUT_IO, LINK_NONE, 0
