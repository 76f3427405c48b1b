; void tilecut_stream_start(tilecut_stream *s, const unsigned char *src);
; A stream at the first packed byte, src. HL = s, DE = src.
        .module tilecut_stream_start
        .area   _CODE
_tilecut_stream_start::
        ld      (hl),e
        inc     hl
        ld      (hl),d
        inc     hl
        xor     a
        ld      (hl),a
        inc     hl
        ld      (hl),a
        ret
