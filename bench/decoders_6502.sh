#!/bin/sh
# Speed and size of the 6502 decoders on the 32 x 30 test screen
# (tests/fixtures/screen.map: 960 cells in 360 packed bytes): the C ones of
# tilecut_unpack.h as cc65 -O compiles them, and each entry of the
# assembly in decoders/6502. Cycles are counted by sim65 and include the
# call: a program that unpacks the screen twice, less one that unpacks it
# once. A taken branch costs a cycle more when it crosses a page, so the
# assembly is also measured at each of the 256 places in a page it can be
# linked at. Code bytes are the decoder's own (the C also calls cc65's
# runtime). Fails when an assembly decoder misses its target, wherever it
# is linked: at most 22 cycles a cell to memory, 20 to a port, 160 bytes.
#   bench/decoders_6502.sh [TILECUT]     (default: build/tilecut)
# Needs cc65 (apt-get install cc65).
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

#if DECODER == 1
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
ca65 -g -o asm.o "$top/decoders/6502/tilecut_unpack.s"
for d in 1 2 3 4; do
    cl65 -t sim6502 -O -I. -I"$top/include" -DDECODER=$d -c -o bench$d.o bench.c
done

cycles() { # cycles of a run of run.prg with the calls given
    sim65 -c run.prg "$1" 2>&1 | sed -n 's/^\([0-9][0-9]*\) cycles$/\1/p'
}
per_cell() { # cycles a cell of decoder $1 linked with objects $2...
    d=$1
    shift
    ld65 -t sim6502 -o run.prg "$@" "bench$d.o" sim6502.lib
    one=$(cycles 1)
    two=$(cycles 2)
    awk -v a="$one" -v b="$two" -v c=$cells 'BEGIN { printf "%.2f", (b - a) / c }'
}

# Code bytes between labels of the label file of a link.
ld65 -t sim6502 -Ln labels -m map -o sizes.prg impl.o bench1.o screen.o sim6502.lib
ld65 -t sim6502 -Ln asm.labels -m asm.map -o asm.prg asm.o bench1.o screen.o sim6502.lib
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

c_ram=$(addr labels _tilecut_unpack)
c_port=$(addr labels _tilecut_unpack_port)
c_end=$(module_end map impl.o)
if [ $((c_ram)) -lt $((c_port)) ]; then
    c_ram_bytes=$(bytes "$c_ram" "$c_port")
    c_port_bytes=$(bytes "$c_port" "$c_end")
else
    c_port_bytes=$(bytes "$c_port" "$c_ram")
    c_ram_bytes=$(bytes "$c_ram" "$c_end")
fi
# The assembly: memory's code, then the port's; the port's entries also
# use the shared end (done) of the memory's.
a_ram=$(addr asm.labels _tilecut_unpack)
a_ram_zp=$(addr asm.labels tilecut_unpack_zp)
a_done=$(addr asm.labels "done")
a_port=$(addr asm.labels _tilecut_unpack_port)
a_port_zp=$(addr asm.labels tilecut_unpack_port_zp)
a_end=$(module_end asm.map asm.o)
shared=$(bytes "$a_done" "$a_port")
a_ram_bytes=$(bytes "$a_ram" "$a_port")
a_ram_zp_bytes=$(bytes "$a_ram_zp" "$a_port")
a_port_bytes=$(($(bytes "$a_port" "$a_end") + shared))
a_port_zp_bytes=$(($(bytes "$a_port_zp" "$a_end") + shared))

c1=$(per_cell 1 impl.o screen.o)
c2=$(per_cell 2 impl.o screen.o)
a1=$(per_cell 1 asm.o screen.o)
a2=$(per_cell 2 asm.o screen.o)
a3=$(per_cell 3 asm.o screen.o)
a4=$(per_cell 4 asm.o screen.o)

# The C entries of the assembly at each place in a page: a pad of 0 to 255
# bytes linked before it.
w1=0
w2=0
b1=999
b2=999
pad=0
while [ $pad -lt 256 ]; do
    printf '.segment "CODE"\n.res %d\n' $pad >pad.s
    ca65 -o pad.o pad.s
    r=$(per_cell 1 pad.o asm.o screen.o)
    p=$(per_cell 2 pad.o asm.o screen.o)
    w1=$(awk -v a="$w1" -v b="$r" 'BEGIN { print (b > a ? b : a) }')
    w2=$(awk -v a="$w2" -v b="$p" 'BEGIN { print (b > a ? b : a) }')
    b1=$(awk -v a="$b1" -v b="$r" 'BEGIN { print (b < a ? b : a) }')
    b2=$(awk -v a="$b2" -v b="$p" 'BEGIN { print (b < a ? b : a) }')
    pad=$((pad + 1))
done

echo "6502 decoders, 32 x 30 test screen ($cells cells, 360 packed bytes), sim65, call included:"
printf '| %-34s | %11s | %15s | %10s | %-20s |\n' decoder cycles/cell "over 256 places" "code bytes" target
printf '|%s|%s|%s|%s|%s|\n' ------------------------------------ ------------: ----------------: -----------: ----------------------
printf '| %-34s | %11s | %15s | %10s | %-20s |\n' \
    "C tilecut_unpack (cc65 -O)" "$c1" "" "$c_ram_bytes" "" \
    "C tilecut_unpack_port (cc65 -O)" "$c2" "" "$c_port_bytes" "" \
    "asm tilecut_unpack" "$a1" "$b1 - $w1" "$a_ram_bytes" "22 a cell, 160 bytes" \
    "asm tilecut_unpack_port" "$a2" "$b2 - $w2" "$a_port_bytes" "20 a cell, 160 bytes" \
    "asm tilecut_unpack_zp" "$a3" "" "$a_ram_zp_bytes" "22 a cell, 160 bytes" \
    "asm tilecut_unpack_port_zp" "$a4" "" "$a_port_zp_bytes" "20 a cell, 160 bytes"
echo "(code bytes of an assembly entry: all it runs, the $shared bytes of the shared end included;"
echo " the file is $(bytes "$a_ram" "$a_end") bytes in all)"

status=0
miss() {
    echo "decoders_6502.sh: $1 misses its target: $2" >&2
    status=1
}
over() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
over "$w1" 22 && miss "asm tilecut_unpack" "$w1 cycles a cell"
over "$a3" 22 && miss "asm tilecut_unpack_zp" "$a3 cycles a cell"
over "$w2" 20 && miss "asm tilecut_unpack_port" "$w2 cycles a cell"
over "$a4" 20 && miss "asm tilecut_unpack_port_zp" "$a4 cycles a cell"
for row in "tilecut_unpack:$a_ram_bytes" "tilecut_unpack_zp:$a_ram_zp_bytes" \
    "tilecut_unpack_port:$a_port_bytes" "tilecut_unpack_port_zp:$a_port_zp_bytes"; do
    over "${row##*:}" 160 && miss "asm ${row%%:*}" "${row##*:} bytes"
done
exit $status
