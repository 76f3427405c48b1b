#!/bin/sh
# Measures the Z80 decoders on the fixture screen (tests/fixtures/screen.map,
# 32 x 30 cells, 2.67 cells a packed byte) in ucsim's sz80, whose ticks are
# exact T-states:
#   bench/decoders_z80.sh [TILECUT]
# TILECUT is the tilecut to pack the screen with (default build/tilecut,
# else tilecut on the PATH). For each decoder it counts the T-states from
# the first instruction that loads an argument to the one after the call,
# so the call, the return and the callee's removal of src are included,
# and the bytes of code of the function. It prints a table, and exits 1
# when a hand-written decoder (decoders/z80/tilecut_unpack.s) takes more
# than 40 T-states a cell or more than 160 bytes.
# Needs sdcc, sdasz80 and sz80 (apt-get install sdcc sdcc-ucsim).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tilecut=${1:-}
if [ -z "$tilecut" ]; then
    if [ -x "$root/build/tilecut" ]; then
        tilecut=$root/build/tilecut
    else
        tilecut=tilecut
    fi
fi
case $tilecut in
/*) ;;
*/*) tilecut=$PWD/$tilecut ;;
esac
for tool in sdcc sdasz80 sz80; do
    command -v $tool >/dev/null || { echo "decoders_z80.sh: $tool not found (apt-get install sdcc sdcc-ucsim)" >&2; exit 2; }
done
max_per_cell=40
max_bytes=160

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$tilecut" -c "$root/tests/fixtures/screen.map" screen 0,0,32,30
"$tilecut" -c "$root/sample/title.map" title 0,0,32,24
cells=960
packed=$(grep -o '0x[0-9a-f][0-9a-f]' screen.c | wc -l)
inc="-I. -I$root/include"
sdcc -mz80 -c screen.c -o screen.rel
sdcc -mz80 -c title.c -o title.rel

# The decoders' objects and their symbol tables (for the sizes).
printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >header.c
# shellcheck disable=SC2086
sdcc -mz80 $inc -c header.c -o header.rel
sdasz80 -plosgffw asm.rel "$root/decoders/z80/tilecut_unpack.s"
cp "$root/decoders/z80/sink_example.c" sink.c
# shellcheck disable=SC2086
sdcc -mz80 $inc -c sink.c -o sink.rel

# size OBJ FUNCTION: the bytes from the function's symbol to the next
# symbol of the code area, or to the area's end.
size() {
    awk -v fn="_$2" '
        function hex(s,  i, v) { s = tolower(s); v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        $1 == "0" && $3 ~ /^[0-9A-F]+$/ && $4 ~ /^G/ { at[$2] = hex($3) }
        $1 == "0" && $2 == "_CODE" && $3 == "size" { end = hex($4) }
        END {
            if (!(fn in at)) { print "?"; exit }
            next_at = end
            for (s in at) if (at[s] > at[fn] && at[s] < next_at) next_at = at[s]
            print next_at - at[fn]
        }' "$1.sym"
}

# measure NAME OBJ FUNCTION KIND: T-states of one call on the screen.
# KIND: ram, port (memory address 0xf000), io (port 0xbe), sink.
measure() {
    case $4 in
    ram)  setup="ld hl,#_screen
        push hl
        ld de,#$cells
        ld hl,#0xc000" ;;
    port) setup="ld hl,#_screen
        push hl
        ld de,#$cells
        ld hl,#0xf000" ;;
    io)   setup="ld hl,#_screen
        push hl
        ld de,#$cells
        ld a,#0xbe" ;;
    sink) setup="ld de,#_screen
        ld hl,#$cells" ;;
    esac
    cat >main.s <<EOF
        .module bench
        .globl  _screen
        .globl  _$3
        .area   _CODE
_main::
bench_begin::
        $setup
        call    _$3
bench_end::
        ret
EOF
    sdasz80 -o main.rel main.s
    # title.rel: the array that the sink example itself shows.
    sdcc -mz80 -o bench.ihx main.rel "$2.rel" screen.rel title.rel
    begin=$(awk '$2 == "bench_begin" { print $1 }' bench.map)
    end=$(awk '$2 == "bench_end" { print $1 }' bench.map)
    printf 'load "bench.ihx"\nbreak 0x%s\nbreak 0x%s\nrun\nrun\ninfo registers\nquit\n' \
        "$begin" "$end" >bench.cmd
    sz80 -C bench.cmd </dev/null >bench.log 2>&1
    ticks=$(awk '/^Simulated [0-9]+ ticks/ { t = $2 } END { print t }' bench.log)
    result=$(sed -n 's/.*DE= 0x\([0-9a-f]*\).*/\1/p' bench.log | tail -n 1)
    grep -q "Stop at 0x0*$(echo "$end" | sed 's/^0*//' | tr 'A-F' 'a-f'):" bench.log &&
        [ "$result" = "$(printf '%04x' "$packed")" ] || {
        echo "decoders_z80.sh: $1 did not return $packed (bytes used) at bench_end" >&2
        tail -n 20 bench.log >&2
        exit 1
    }
    bytes=$(size "$2" "$3")
    per=$(awk -v t="$ticks" -v n="$cells" 'BEGIN { printf "%.2f", t / n }')
    target=""
    if [ "$2" = asm ]; then
        if awk -v t="$ticks" -v n="$cells" -v m="$max_per_cell" -v b="$bytes" -v mb="$max_bytes" \
            'BEGIN { exit !(t <= m * n && b <= mb) }'; then
            target="met"
        else
            target="MISSED"
            missed=1
        fi
    fi
    printf '| %s | %s | %s | %s | %s |\n' "$1" "$ticks" "$per" "$bytes" "$target"
}

missed=0
echo "Z80 decoders on the fixture screen: $cells cells from $packed packed bytes, $(sdcc -v | sed -n 's/^SDCC : [^ ]* \([0-9.]*\).*/sdcc \1/p') -mz80, sz80."
echo "T-states include loading the arguments, the call and the return."
echo "Targets for decoders/z80/tilecut_unpack.s: at most $max_per_cell T-states a cell, $max_bytes bytes an entry."
echo
echo "| decoder | T-states | per cell | code bytes | target |"
echo "|---|---:|---:|---:|---|"
measure "header: tilecut_unpack (C), to RAM" header tilecut_unpack ram
measure "header: tilecut_unpack_port (C), to 0xf000" header tilecut_unpack_port port
measure "header: tilecut_unpack_io (inline asm), to port 0xbe" header tilecut_unpack_io io
measure "sink_example.c: the sink macro, to __sfr port 0xbe" sink unpack_to_vdp sink
measure "tilecut_unpack.s: tilecut_unpack, to RAM" asm tilecut_unpack ram
measure "tilecut_unpack.s: tilecut_unpack_port, to 0xf000" asm tilecut_unpack_port port
measure "tilecut_unpack.s: tilecut_unpack_io, to port 0xbe" asm tilecut_unpack_io io
if [ "$missed" != 0 ]; then
    echo "decoders_z80.sh: a hand-written decoder missed its target" >&2
    exit 1
fi
