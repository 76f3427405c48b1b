#!/bin/sh
# Speed and size of the 6502 decoders on the 32 x 30 test screen
# (tests/fixtures/screen.map: 960 cells in 360 packed bytes): the C ones of
# tilecut_unpack.h as cc65 -O compiles them, and each entry of the
# assembly in decoders/6502. Cycles are counted by sim65 and include the
# call: a program that unpacks the screen twice, less one that unpacks it
# once. The streams write the screen in 30 pieces of 32 cells, each call
# with its cost (the arguments, from C or from assembly, included). A taken
# branch costs a cycle more when it crosses a page, so the one-shot
# assembly and the streams from assembly are also measured at each of the
# 256 places in a page they can be linked at. Code bytes are the decoder's own (the C also calls cc65's
# runtime). Fails when an assembly decoder misses its target, wherever it
# is linked: at most 22 cycles a cell to memory, 20 to a port, 160 bytes;
# a stream called from assembly, in pieces of 32, at most 20 cycles a cell,
# to a port and to memory.
# Then how many cells of the screen one NTSC vertical blank holds beside
# the sprite DMA, from these counts. Last, the worst case of each stream
# entry: a piece of N cells costs at most a + b*N cycles (doc/6502.md
# works a and b out from the code), measured on constructed arrays of
# single cells with a cut run resumed at the start, a run cut at the end
# and a page crossing of the packed bytes, for counts from 1 to 131;
# fails when one costs more than its formula.
#   bench/decoders_6502.sh [TILECUT]     (default: build/tilecut)
# Needs cc65 (apt-get install cc65); the PC Engine's entries, bench/pce.sh,
# MAME too.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tilecut=$(cd "$(dirname "${1:-$top/build/tilecut}")" && pwd)/$(basename "${1:-$top/build/tilecut}")
for tool in cl65 ca65 ld65 sim65; do
    command -v $tool >/dev/null || { echo "decoders_6502.sh: $tool is needed (apt-get install cc65)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$tilecut" -c "$top/tests/fixtures/screen.map" screen 0,0,32,30
cells=960

# The program: DECODER selects the call; it is made as many times as the
# argument says, so that the programs run with 1 and with 2 are the same
# program and differ only in the second call.
cat >bench.c <<'EOF'
#include "screen.h"
#include "tilecut_unpack.h"

unsigned char cells[screen_W * screen_H];
volatile unsigned char port;

#if DECODER == 1 || DECODER >= 5
#define CALL() tilecut_unpack(cells, screen_W * screen_H, screen)
#elif DECODER == 2
#define CALL() tilecut_unpack_port(&port, screen_W * screen_H, screen)
#else
/* The zero-page entries, called as assembly would call them. */
#if DECODER == 3
#define ENTRY "tilecut_unpack_zp"
#define TARGET cells
#else
#define ENTRY "tilecut_unpack_port_zp"
#define TARGET port
#endif
#define CALL()                                                  \
    do {                                                        \
        __asm__("lda #<%v", TARGET);                            \
        __asm__("sta ptr1");                                    \
        __asm__("lda #>%v", TARGET);                            \
        __asm__("sta ptr1+1");                                  \
        __asm__("lda #<%v", screen);                            \
        __asm__("sta ptr2");                                    \
        __asm__("lda #>%v", screen);                            \
        __asm__("sta ptr2+1");                                  \
        __asm__("lda #%b", (unsigned char)(screen_W * screen_H)); \
        __asm__("ldx #%b", (unsigned char)((screen_W * screen_H) >> 8)); \
        __asm__("jsr %s", ENTRY);                               \
    } while (0)
#endif

#define X5(x) x x x x x
#define X30(x) X5(x) X5(x) X5(x) X5(x) X5(x) X5(x)
tilecut_stream s;
#if DECODER >= 5 && DECODER <= 8
/* The streams: 30 calls of 32 cells, written out (no loop to count). */
#undef CALL
#if DECODER == 5
#define CALL() tilecut_stream_start(&s, screen); X30(tilecut_stream_unpack(&s, cells + 0, 32);)
#elif DECODER == 6
#define CALL() tilecut_stream_start(&s, screen); X30(tilecut_stream_port(&s, &port, 32);)
#else
/* From assembly: the stream in ptr2/ptr3 (src one back), ptr1 set once
 * (the port stays in it; the memory's, dst - 131, moves on by each piece). */
#if DECODER == 7
#define PIECE "tilecut_stream_unpack_zp"
#undef TARGET
#define TARGET cells
#define BACK "-131" /* the RAM stream's ptr1 */
#else
#define PIECE "tilecut_stream_port_zp"
#undef TARGET
#define TARGET port
#define BACK ""
#endif
#define CALL()                                                  \
    do {                                                        \
        __asm__("lda #<(%v" BACK ")", TARGET);                  \
        __asm__("sta ptr1");                                    \
        __asm__("lda #>(%v" BACK ")", TARGET);                  \
        __asm__("sta ptr1+1");                                  \
        __asm__("lda #<(%v-1)", screen);                        \
        __asm__("sta ptr2");                                    \
        __asm__("lda #>(%v-1)", screen);                        \
        __asm__("sta ptr2+1");                                  \
        __asm__("lda #0");                                      \
        __asm__("sta ptr3+1");                                  \
        X30(__asm__("lda #32"); __asm__("ldx #0"); __asm__("jsr %s", PIECE);) \
    } while (0)
#endif
#endif

/* To $2007: the one-shot entry from C and from assembly, the stream in
 * 30 calls of 32 from C and from assembly (the stream in ptr2/ptr3, src
 * as it is). */
#if DECODER >= 9
#undef CALL
#if DECODER == 9
#define CALL() tilecut_unpack_ppu(screen_W * screen_H, screen)
#elif DECODER == 10
#define CALL() tilecut_stream_start(&s, screen); X30(tilecut_stream_ppu(&s, 32);)
#elif DECODER == 11
#define CALL()                                                  \
    do {                                                        \
        __asm__("lda #<%v", screen);                            \
        __asm__("sta ptr2");                                    \
        __asm__("lda #>%v", screen);                            \
        __asm__("sta ptr2+1");                                  \
        __asm__("lda #%b", (unsigned char)(screen_W * screen_H)); \
        __asm__("ldx #%b", (unsigned char)((screen_W * screen_H) >> 8)); \
        __asm__("jsr tilecut_unpack_ppu_zp");                   \
    } while (0)
#else
#define CALL()                                                  \
    do {                                                        \
        __asm__("lda #<%v", screen);                            \
        __asm__("sta ptr2");                                    \
        __asm__("lda #>%v", screen);                            \
        __asm__("sta ptr2+1");                                  \
        __asm__("lda #0");                                      \
        __asm__("sta ptr3+1");                                  \
        X30(__asm__("lda #32"); __asm__("ldx #0"); __asm__("jsr tilecut_stream_ppu_zp");) \
    } while (0)
#endif
#endif

int main(int argc, char **argv)
{
    CALL();
    if (argc > 1 && argv[1][0] == '2') {
        CALL();
    }
    return 0;
}
EOF
printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >impl.c
cc65 -t sim6502 -O -I"$top/include" -o impl.s impl.c
ca65 -o impl.o impl.s
cl65 -t sim6502 -c -o screen.o screen.c
# The one-file form of the entries measured below, in the order the
# build writes them (decoders/6502/CMakeLists.txt): each entry's bytes run
# up to the next one's.
cmake -D CPU=6502 -D OUT=tilecut_unpack.s \
    -D MODULES="unpack;unpack_port;stream_start;stream_unpack;stream_port;unpack_ppu;stream_ppu" \
    -P "$top/cmake/tilecutOneFile.cmake"
ca65 -g -o asm.o tilecut_unpack.s
for d in 1 2 3 4 5 6 7 8 9 10 11 12; do
    cl65 -t sim6502 -O -I. -I"$top/include" -DDECODER=$d -c -o bench$d.o bench.c
done

# sim65's memory with the program above $2007, where the decoders to the
# NES PPU write (the same places in a page as cc65's sim6502.cfg).
cfg=$top/tests/decoders/6502/sim6502_ppu.cfg

cycles() { # cycles of a run of run.prg with the calls given
    sim65 -c run.prg "$1" 2>&1 | sed -n 's/^\([0-9][0-9]*\) cycles$/\1/p'
}
per_cell() { # cycles a cell of decoder $1 linked with objects $2...
    d=$1
    shift
    ld65 -C "$cfg" -o run.prg "$@" "bench$d.o" sim6502.lib
    one=$(cycles 1)
    two=$(cycles 2)
    awk -v a="$one" -v b="$two" -v c=$cells 'BEGIN { printf "%.2f", (b - a) / c }'
}

# Code bytes between labels of the label file of a link.
ld65 -C "$cfg" -Ln labels -m map -o sizes.prg impl.o bench1.o screen.o sim6502.lib
ld65 -C "$cfg" -Ln asm.labels -m asm.map -o asm.prg asm.o bench1.o screen.o sim6502.lib
addr() { awk -v n=".$2" '$3 == n { print "0x" $2; exit }' "$1"; }
module_end() { # end of the CODE of object $2 in map $1
    awk -v o="$2:" '
        $1 == "CODE" && $2 ~ /^[0-9A-F]+$/ && start == "" { start = $2 }
        $1 == o { mod = 1; next }
        mod && $1 == "CODE" { sub("Offs=", "", $2); sub("Size=", "", $3); offs = $2; size = $3; mod = 0 }
        mod && /^[^ ]/ { mod = 0 }
        END { print start, offs, size }' "$1" | {
        read -r start offs size
        echo $((0x$start + 0x$offs + 0x$size))
    }
}
bytes() { echo $(($2 - $1)); }

# The C functions, each up to the next one in the object (cc65 puts
# them in an order of its own).
c_end=$(module_end map impl.o)
c_bytes() {
    for f in _tilecut_unpack _tilecut_unpack_port _tilecut_stream_start _tilecut_stream_unpack _tilecut_stream_port \
        _tilecut_stream_ppu _tilecut_unpack_ppu; do
        echo "$(($(addr labels $f))) $f"
    done | sort -n | awk -v f="$1" -v e="$c_end" '
        { a[NR] = $1; n[NR] = $2 }
        END { for (i = 1; i <= NR; i++) if (n[i] == f) print (i < NR ? a[i + 1] : e) - a[i] }'
}
c_ram_bytes=$(c_bytes _tilecut_unpack)
c_port_bytes=$(c_bytes _tilecut_unpack_port)
c_sram_bytes=$(c_bytes _tilecut_stream_unpack)
c_sport_bytes=$(c_bytes _tilecut_stream_port)
c_sppu_bytes=$(c_bytes _tilecut_stream_ppu)
c_uppu_bytes=$(c_bytes _tilecut_unpack_ppu)

# The assembly, one module an entry in the order of tilecut_unpack.s; a
# zero-page entry's bytes are from it to its module's end.
a_ram=$(addr asm.labels _tilecut_unpack)
a_ram_zp=$(addr asm.labels tilecut_unpack_zp)
a_port=$(addr asm.labels _tilecut_unpack_port)
a_port_zp=$(addr asm.labels tilecut_unpack_port_zp)
a_start=$(addr asm.labels _tilecut_stream_start)
a_sram=$(addr asm.labels _tilecut_stream_unpack)
a_sport=$(addr asm.labels _tilecut_stream_port)
a_sport_zp=$(addr asm.labels tilecut_stream_port_zp)
a_uppu=$(addr asm.labels up_short)      # the first label of unpack_ppu.s
a_uppu_c=$(addr asm.labels _tilecut_unpack_ppu)
a_uppu_zp=$(addr asm.labels tilecut_unpack_ppu_zp)
a_sppu=$(addr asm.labels _tilecut_stream_ppu)
a_sppu_long=$(addr asm.labels pp_long)  # the first label after its C entry
a_end=$(module_end asm.map asm.o)
a_ram_bytes=$(bytes "$a_ram" "$a_port")
a_ram_zp_bytes=$(bytes "$a_ram_zp" "$a_port")
a_port_bytes=$(bytes "$a_port" "$a_start")
a_port_zp_bytes=$(bytes "$a_port_zp" "$a_start")
a_start_bytes=$(bytes "$a_start" "$a_sram")
a_sram_bytes=$(bytes "$a_sram" "$a_sport")
# (the streams' zero-page entries: the module less the C entry's wrapper,
# which ends where the first label after it starts)
a_sram_zp_bytes=$(($(bytes "$a_sram" "$a_sport") - $(bytes "$a_sram" "$(addr asm.labels su_short)")))
a_sport_bytes=$(bytes "$a_sport" "$a_uppu")
a_sport_zp_bytes=$(($(bytes "$a_sport" "$a_uppu") - $(bytes "$a_sport" "$a_sport_zp")))
a_uppu_bytes=$(bytes "$a_uppu" "$a_sppu")
a_uppu_zp_bytes=$(($(bytes "$a_uppu" "$a_sppu") - $(bytes "$a_uppu_c" "$a_uppu_zp")))
a_sppu_bytes=$(bytes "$a_sppu" "$a_end")
a_sppu_zp_bytes=$(($(bytes "$a_sppu" "$a_end") - $(bytes "$a_sppu" "$a_sppu_long")))
c1=$(per_cell 1 impl.o screen.o)
c2=$(per_cell 2 impl.o screen.o)
a1=$(per_cell 1 asm.o screen.o)
a2=$(per_cell 2 asm.o screen.o)
a3=$(per_cell 3 asm.o screen.o)
a4=$(per_cell 4 asm.o screen.o)
c5=$(per_cell 5 impl.o screen.o)
c6=$(per_cell 6 impl.o screen.o)
a5=$(per_cell 5 asm.o screen.o)
a6=$(per_cell 6 asm.o screen.o)
a7=$(per_cell 7 asm.o screen.o)
a8=$(per_cell 8 asm.o screen.o)
c9=$(per_cell 9 impl.o screen.o)
c10=$(per_cell 10 impl.o screen.o)
a9=$(per_cell 9 asm.o screen.o)
a10=$(per_cell 10 asm.o screen.o)
a11=$(per_cell 11 asm.o screen.o)
a12=$(per_cell 12 asm.o screen.o)

# The one-shot C entries and the streams' zero-page entries of the
# assembly at each place in a page: a pad of 0 to 255 bytes linked before
# it.
w1=0 w2=0 w7=0 w8=0 w9=0 w12=0
b1=999 b2=999 b7=999 b8=999 b9=999 b12=999
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b < a ? b : a) }'; }
pad=0
while [ $pad -lt 256 ]; do
    printf '.segment "CODE"\n.res %d\n' $pad >pad.s
    ca65 -o pad.o pad.s
    r=$(per_cell 1 pad.o asm.o screen.o)
    p=$(per_cell 2 pad.o asm.o screen.o)
    sr=$(per_cell 7 pad.o asm.o screen.o)
    sp=$(per_cell 8 pad.o asm.o screen.o)
    u9=$(per_cell 9 pad.o asm.o screen.o)
    s12=$(per_cell 12 pad.o asm.o screen.o)
    w9=$(max "$w9" "$u9") b9=$(min "$b9" "$u9")
    w12=$(max "$w12" "$s12") b12=$(min "$b12" "$s12")
    w1=$(max "$w1" "$r") b1=$(min "$b1" "$r")
    w2=$(max "$w2" "$p") b2=$(min "$b2" "$p")
    w7=$(max "$w7" "$sr") b7=$(min "$b7" "$sr")
    w8=$(max "$w8" "$sp") b8=$(min "$b8" "$sp")
    pad=$((pad + 1))
done

echo "6502 decoders, 32 x 30 test screen ($cells cells, 360 packed bytes), sim65, call included:"
row() { printf '| %-44s | %11s | %15s | %10s | %-24s |\n' "$@"; }
row decoder cycles/cell "over 256 places" "code bytes" target
printf '|%s|%s|%s|%s|%s|\n' ---------------------------------------------- ------------: ----------------: -----------: --------------------------
row "C tilecut_unpack (cc65 -O)" "$c1" "" "$c_ram_bytes" ""
row "C tilecut_unpack_port (cc65 -O)" "$c2" "" "$c_port_bytes" ""
row "asm tilecut_unpack" "$a1" "$b1 - $w1" "$a_ram_bytes" "22 a cell, 160 bytes"
row "asm tilecut_unpack_port" "$a2" "$b2 - $w2" "$a_port_bytes" "20 a cell, 160 bytes"
row "asm tilecut_unpack_zp" "$a3" "" "$a_ram_zp_bytes" "22 a cell, 160 bytes"
row "asm tilecut_unpack_port_zp" "$a4" "" "$a_port_zp_bytes" "20 a cell, 160 bytes"
row "C tilecut_stream_unpack, 32 a call from C" "$c5" "" "$c_sram_bytes" ""
row "C tilecut_stream_port, 32 a call from C" "$c6" "" "$c_sport_bytes" ""
row "asm tilecut_stream_unpack, 32 a call from C" "$a5" "" "$a_sram_bytes" ""
row "asm tilecut_stream_port, 32 a call from C" "$a6" "" "$a_sport_bytes" ""
row "asm tilecut_stream_unpack_zp, 32 a call" "$a7" "$b7 - $w7" "$a_sram_zp_bytes" "20 a cell"
row "asm tilecut_stream_port_zp, 32 a call" "$a8" "$b8 - $w8" "$a_sport_zp_bytes" "20 a cell"
row "C tilecut_unpack_ppu (port form, cc65 -O)" "$c9" "" "$c_uppu_bytes" ""
row "C tilecut_stream_ppu (port form), 32 a call" "$c10" "" "$c_sppu_bytes" ""
row "asm tilecut_unpack_ppu" "$a9" "$b9 - $w9" "$a_uppu_bytes" "14.5 a cell"
row "asm tilecut_unpack_ppu_zp" "$a11" "" "$a_uppu_zp_bytes" ""
row "asm tilecut_stream_ppu, 32 a call from C" "$a10" "" "$a_sppu_bytes" ""
row "asm tilecut_stream_ppu_zp, 32 a call" "$a12" "$b12 - $w12" "$a_sppu_zp_bytes" "16.0 a cell"
echo "(code bytes of an assembly entry: its module, the C entry's with the zero-page one;"
echo " tilecut_stream_start: $a_start_bytes bytes; the whole file is $(bytes "$a_ram" "$a_end") bytes)"

# One NTSC vertical blank: 20 scanlines of 341 / 3 cycles, less the 513
# of the sprite DMA.
vblank=$((20 * 341 / 3))
fit() { awk -v c="$1" -v t=$((vblank - 513)) -v o="$2" 'BEGIN { printf "%d", (t - o) / c }'; }
echo "One NTSC vertical blank, $vblank cycles, less 513 for the sprite DMA: cells of this screen it holds"
echo "at these average rates, the calls included (not the NMI's own entry, address, scroll and return;"
echo "a piece of single cells costs more: the NES test cartridge measures what fits its worst frame):"
echo "  asm tilecut_stream_ppu_zp: $(fit "$a12" 0), asm tilecut_stream_ppu from C: $(fit "$a10" 0),"
echo "  asm tilecut_stream_port_zp: $(fit "$a8" 0), asm tilecut_stream_port from C: $(fit "$a6" 0), C tilecut_stream_port: $(fit "$c6" 0)"
echo "(what fits any screen is worked out from the worst case below: doc/6502.md)"

status=0

# ------------------------------------------------------------ worst case
# worst.c lays out, in a page-aligned buffer, the packed bytes of one
# piece: LEFT cells of a cut run to resume first (the stream's cell and
# left), then single cells, and last a run of LAST cells of which the
# piece takes TAKEN; CROSS of its bytes before a page boundary (0: none).
# worst_call.s makes the call, or not (the last argument), as a caller
# would: from assembly lda/ldx/jsr, from C what cc65 -O writes for the
# call with the struct and the count static (pushax for each pointer).
# The difference of the two runs, less what differs around the call, is
# the call.
cat >worst.c <<'EOF'
#include <stdlib.h>
#include "tilecut_unpack.h"

unsigned char raw[768];
unsigned char out[512];
unsigned char port;
tilecut_stream s;
unsigned int g_count;
unsigned char g_flag, g_entry, g_cell, g_left;
const unsigned char *g_src;
unsigned char *g_dst;
void measure(void);

int main(int argc, char **argv)
{
    unsigned int n, k, fresh, i, nb, cross, last, taken, off;
    unsigned char *base;

    (void)argc;
    g_entry = (unsigned char)atoi(argv[1]);
    n = atoi(argv[2]);
    g_left = (unsigned char)atoi(argv[3]);
    last = atoi(argv[4]);
    taken = atoi(argv[5]);
    cross = atoi(argv[6]);
    g_flag = (unsigned char)(argv[7][0] - '0'); /* the same cost either way */
    k = g_left < n ? g_left : n;
    fresh = n - k;
    nb = fresh == 0 ? 0 : fresh - taken + 1;
    base = (unsigned char *)(((unsigned int)raw + 255) & 0xFF00);
    off = cross == 0 ? 0 : 256 - cross;
    for (i = 0; i < nb; ++i) {
        base[off + i] = (unsigned char)((i * 7) & 63);
    }
    if (nb != 0) {
        base[off + nb - 1] |= (unsigned char)((last - 1) << 6);
    }
    g_cell = 9;
    g_src = base + off;
    s.src = g_src;
    s.cell = g_cell;
    s.left = g_left;
    g_count = n;
    g_dst = out + 16;
    if (g_entry == 2) {
        g_dst -= 131; /* the RAM stream's zero-page ptr1 */
    }
    measure();
    return 0;
}
EOF
cat >worst_call.s <<'EOF'
        .export _measure
        .import _g_entry, _g_flag, _g_count, _g_src, _g_cell, _g_left, _g_dst, _port, _s
        .import tilecut_stream_ppu_zp, tilecut_stream_port_zp, tilecut_stream_unpack_zp
        .import _tilecut_stream_ppu, _tilecut_stream_port, _tilecut_stream_unpack, pushax
        .importzp ptr1, ptr2, ptr3

.segment "CODE"
; The stream into zero page (src as it is to $2007, else one back; ptr1
; the port or dst - 131), then the entry's call.
_measure:
        lda _g_cell
        sta ptr3
        lda _g_left
        sta ptr3+1
        lda _g_src
        sta ptr2
        lda _g_src+1
        sta ptr2+1
        lda _g_dst
        sta ptr1
        lda _g_dst+1
        sta ptr1+1
        ldx _g_entry
        beq e0
        lda ptr2
        bne :+
        dec ptr2+1
:       dec ptr2
        dex
        beq e1
        dex
        beq e2
        dex
        beq e3
        dex
        beq e4
        bne e5
e0:     lda _g_flag
        beq skip
        lda _g_count
        ldx _g_count+1
        jsr tilecut_stream_ppu_zp
skip:   rts
e1:     lda #<_port
        sta ptr1
        lda #>_port
        sta ptr1+1
        lda _g_flag
        beq skip
        lda _g_count
        ldx _g_count+1
        jsr tilecut_stream_port_zp
        rts
e2:     lda _g_flag
        beq skip
        lda _g_count
        ldx _g_count+1
        jsr tilecut_stream_unpack_zp
        rts
e3:     lda _g_flag
        beq skip
        lda #<_s
        ldx #>_s
        jsr pushax
        lda _g_count
        ldx _g_count+1
        jsr _tilecut_stream_ppu
        rts
e4:     lda _g_flag
        beq skip
        lda #<_s
        ldx #>_s
        jsr pushax
        lda #<_port
        ldx #>_port
        jsr pushax
        lda _g_count
        ldx _g_count+1
        jsr _tilecut_stream_port
        rts
e5:     lda _g_flag
        beq skip
        lda #<_s
        ldx #>_s
        jsr pushax
        lda _g_dst
        ldx _g_dst+1
        jsr pushax
        lda _g_count
        ldx _g_count+1
        jsr _tilecut_stream_unpack
        rts
EOF
cl65 -t sim6502 -O -I"$top/include" -c -o worst.o worst.c
ca65 -o worst_call.o worst_call.s

# entry number:name:a:b:the counts the formula is for (doc/6502.md)
formulas="0:asm tilecut_stream_ppu_zp:110:23:131
1:asm tilecut_stream_port_zp:59:35:255
2:asm tilecut_stream_unpack_zp:114:31:131
3:asm tilecut_stream_ppu from C:316:23:131
4:asm tilecut_stream_port from C:359:35:255
5:asm tilecut_stream_unpack from C:440:31:131"
call_cycles() { # PROGRAM ENTRY ARGS...: the cycles of the call they describe
    without=$(sim65 -c "$@" 0 | sed -n 's/^\([0-9]*\) cycles$/\1/p')
    with=$(sim65 -c "$@" 1 | sed -n 's/^\([0-9]*\) cycles$/\1/p')
    # The branch over the call costs one cycle more than not taken; an
    # assembly caller loads the count immediate, 4 cycles less.
    if [ "$2" -lt 3 ]; then
        echo $((with - without + 1 - 4))
    else
        echo $((with - without + 1))
    fi
}
# The pieces: counts, resumed runs, last runs and page crossings.
for n in 1 2 3 4 5 32 131; do
    for left in 0 1 2 3; do
        k=$left
        [ $k -le $n ] || k=$n
        fresh=$((n - k))
        for lt in 1:1 2:1 3:1 4:1 3:2 4:3; do
            last=${lt%%:*} taken=${lt##*:}
            if [ $fresh -eq 0 ]; then
                [ "$lt" = 1:1 ] || continue
                nb=0
            else
                [ "$taken" -le $fresh ] || continue
                nb=$((fresh - taken + 1))
            fi
            for c in 0 $((nb / 2)) $((nb - 1)); do
                [ $c -lt 1 ] && [ $c -ne 0 ] && continue
                echo "$n $left $last $taken $c"
            done
        done
    done
done | sort -u >pieces.txt
ld65 -C "$cfg" -o worst.prg worst.o worst_call.o asm.o sim6502.lib
echo "The worst case of a piece of N cells of a stream, cycles, the call included (from C: cc65's, pushax"
echo "and all), on $(wc -l <pieces.txt) pieces; the costliest of them also with the code at 16 places in a page:"
row2() { printf '| %-34s | %-10s | %-6s | %-32s | %-14s |\n' "$@"; }
row2 "stream entry" "formula" "counts" "costliest piece measured" "at 16 places"
printf '|%s|%s|%s|%s|%s|\n' ------------------------------------ ------------ -------- ---------------------------------- ----------------
rm -f worst_failed
echo "$formulas" | while IFS=: read -r e name a b nmax; do
    worst=-999999 wpiece="" wcyc=0
    while read -r n left last taken c; do
        [ "$n" -le "$nmax" ] || continue
        cyc=$(call_cycles worst.prg "$e" "$n" "$left" "$last" "$taken" "$c")
        over=$((cyc - a - b * n))
        if [ $over -gt $worst ]; then
            worst=$over wpiece="$n $left $last $taken $c" wcyc=$cyc
        fi
    done <pieces.txt
    most=0 long=-999999
    pad=0
    while [ $pad -lt 256 ]; do
        printf '.segment "CODE"\n.res %d\n' $pad >wpad.s
        ca65 -o wpad.o wpad.s
        ld65 -C "$cfg" -o wpad.prg wpad.o asm.o worst.o worst_call.o sim6502.lib
        # shellcheck disable=SC2086
        cyc=$(call_cycles wpad.prg "$e" $wpiece)
        [ "$cyc" -le $most ] || most=$cyc
        # and a long piece of single cells, the page crossed in the middle
        cyc=$(call_cycles wpad.prg "$e" 131 0 3 1 64)
        [ $((cyc - 131 * b)) -le "$long" ] || long=$((cyc - 131 * b))
        pad=$((pad + 16))
    done
    n=${wpiece%% *}
    row2 "$name" "$a + $b*N" "1-$nmax" "N=$n ($wpiece): $wcyc of $((a + b * n))" "$most of $((a + b * n))"
    row2 "" "" "" "N=131 (131 0 3 1 64)" "$((long + 131 * b)) of $((a + 131 * b))"
    if [ $worst -gt 0 ] || [ $most -gt $((a + b * n)) ] || [ "$long" -gt "$a" ]; then
        echo "decoders_6502.sh: $name costs more than $a + $b*N: the piece $wpiece" >&2
        echo "$name" >>worst_failed
    fi
done
echo "(a piece: N, the cells of a cut run resumed, the last run's length and the cells of it taken, the"
echo " packed bytes before a page boundary)"
[ ! -f worst_failed ] || status=1
miss() {
    echo "decoders_6502.sh: $1 misses its target: $2" >&2
    status=1
}
over() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
over "$w1" 22 && miss "asm tilecut_unpack" "$w1 cycles a cell"
over "$a3" 22 && miss "asm tilecut_unpack_zp" "$a3 cycles a cell"
over "$w2" 20 && miss "asm tilecut_unpack_port" "$w2 cycles a cell"
over "$a4" 20 && miss "asm tilecut_unpack_port_zp" "$a4 cycles a cell"
over "$w7" 20 && miss "asm tilecut_stream_unpack_zp" "$w7 cycles a cell"
over "$w8" 20 && miss "asm tilecut_stream_port_zp" "$w8 cycles a cell"
over "$w9" 14.5 && miss "asm tilecut_unpack_ppu" "$w9 cycles a cell"
over "$w12" 16.0 && miss "asm tilecut_stream_ppu_zp" "$w12 cycles a cell"
for row in "tilecut_unpack:$a_ram_bytes" "tilecut_unpack_zp:$a_ram_zp_bytes" \
    "tilecut_unpack_port:$a_port_bytes" "tilecut_unpack_port_zp:$a_port_zp_bytes"; do
    over "${row##*:}" 160 && miss "asm ${row%%:*}" "${row##*:} bytes"
done
# The PC Engine's entries, timed in MAME (sim65 does not count the
# HuC6280's cycles): bench/pce.sh, with its own targets.
mame=$(command -v mame || echo /usr/games/mame)
if [ -x "$mame" ]; then
    echo
    sh "$top/bench/pce.sh" "$tilecut" "$mame" || status=1
else
    echo "decoders_6502.sh: no MAME (apt-get install mame): the PC Engine's entries are not timed"
fi
exit $status
