#!/bin/sh
# Measures the two-array Z80 entries, tilecut_stream_io2_attr and
# tilecut_unpack_io2_attr, in ucsim's sz80 (exact T-states), beside
# tilecut_stream_io2 on the same screen, run by bench/decoders_z80.sh:
#   bench/decoders_z80_attr.sh TILECUT ONE_FILE
# ONE_FILE: the one-file form tilecut_unpack.s. The screen is the Master
# System example's title (examples/sms: title.map and title_attr.map, cut
# 32 x 24), the streams called on it in pieces of 32 cells, each call's
# argument loads, call and return counted; the one-shot entries in one
# call; the header's C versions of both the same way. Then the worst case
# of a call of N cells from a fresh start, the tiles in runs of 1 or 2
# cells and the flags in runs of 1 (every cell begins a run of each, the
# dearest case a cell at a time), 4, 8 or 9 cells (the stretches about
# the length where the stream turns from a cell at a time to stretches),
# against the budget a + b * N + c * k of doc/z80.md, k the blocks of 256
# cells after the first (of 127 for the stream, which takes a count of 128
# or more in calls of its own, 127 cells each); and from it the cells a frame that fit in the
# vertical blank on any screen, for the caller the examples use (their
# frame interrupt in crt0.s and frame() in main.c). It exits 1 when a
# call takes longer than its budget, or when the stream in pieces of 32
# takes more than held_attr T-states a cell (what it takes now: its
# target, 1.35 times tilecut_stream_io2's, is shown MISSED with why).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tilecut=$1
one_file=$2
case $one_file in
/*) ;;
*) one_file=$PWD/$one_file ;;
esac
target=1.35
held_attr=80
# The budgets, "a b c d" of the stream and of the one-shot entry: a the
# call, the entry and the exit; b a cell that begins a run of each array;
# c a block of d cells more (sz80's counts, a Z80's: neither entry has
# the "dec hl" that sz80 counts 7).
budget_stream="1110 195 1115 127"
budget_one="241 181 19 256"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tilecut" -c "$root/examples/sms/title.map" title 0,0,32,24 >/dev/null
"$tilecut" -c "$root/examples/sms/title_attr.map" title_attr 0,0,32,24 >/dev/null
sdcc -mz80 -c title.c -o title.rel
sdcc -mz80 -c title_attr.c -o title_attr.rel
sdasz80 -plosgffw asm.rel "$one_file"
# The header's C versions, for comparison.
printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >header.c
sdcc -mz80 -I"$root/include" -c header.c -o header.rel
decoder=asm.rel
cells=768

# ticks: T-states from bench_begin to bench_end of bench.ihx, the
# program main.s linked with OBJECTS and the decoders of $decoder.
ticks() {
    sdasz80 -o main.rel main.s
    sdcc -mz80 -o bench.ihx main.rel "$@" "$decoder"
    begin=$(awk '$2 == "bench_begin" { print $1 }' bench.map)
    end=$(awk '$2 == "bench_end" { print $1 }' bench.map)
    printf 'load "bench.ihx"\nbreak 0x%s\nbreak 0x%s\nrun\nrun\nquit\n' "$begin" "$end" >bench.cmd
    sz80 -C bench.cmd </dev/null >bench.log 2>&1
    grep -q "Stop at 0x0*$(echo "$end" | sed 's/^0*//' | tr 'A-F' 'a-f'):" bench.log || {
        echo "decoders_z80_attr.sh: the program did not reach bench_end" >&2
        tail -n 20 bench.log >&2
        exit 1
    }
    awk '/^Simulated [0-9]+ ticks/ { n++; if (n == 2) print $2 }' bench.log
}

# prologue TILES FLAGS: the program's start, both streams at their arrays.
prologue() {
    cat <<EOF
        .module bench
        .globl  _$1, _$2
        .globl  _tilecut_stream_io2, _tilecut_stream_io2_attr, _tilecut_stream_start
        .globl  _tilecut_unpack_io2, _tilecut_unpack_io2_attr
        .area   _DATA
_s::    .ds     4
_a::    .ds     4
        .area   _CODE
_main::
        ld      de,#_$1
        ld      hl,#_s
        call    _tilecut_stream_start
        ld      de,#_$2
        ld      hl,#_a
        call    _tilecut_stream_start
EOF
}
# call_io2 N, call_attr N: the stream calls as SDCC's code makes them.
# (Called by name, from pieces.)
# shellcheck disable=SC2317
call_io2() {
    printf '        ld a,#0x08\n        push af\n        inc sp\n        ld hl,#%d\n        push hl\n' "$1"
    printf '        ld a,#0xbe\n        push af\n        inc sp\n        ld hl,#_s\n        call _tilecut_stream_io2\n'
}
# shellcheck disable=SC2317
call_attr() {
    printf '        ld hl,#%d\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' "$1"
    printf '        ld de,#_a\n        ld hl,#_s\n        call _tilecut_stream_io2_attr\n'
}

# pieces FN: the title in pieces of 32 with call_FN.
pieces() {
    {
        prologue title title_attr
        echo "bench_begin::"
        k=0
        while [ $k -lt $((cells / 32)) ]; do
            "call_$1" 32
            k=$((k + 1))
        done
        echo "bench_end::"
        echo "        ret"
    } >main.s
    ticks title.rel title_attr.rel
}
# Both streams side by side.
t_io2=$(pieces io2)
t_attr=$(pieces attr)
# one_shot: the one-shot entry on the title, in one call.
one_shot() {
{
    prologue title title_attr
    cat <<EOF
bench_begin::
        ld      hl,#_title_attr
        push    hl
        ld      hl,#_title
        push    hl
        ld      de,#$cells
        ld      a,#0xbe
        call    _tilecut_unpack_io2_attr
bench_end::
        ret
EOF
} >main.s
ticks title.rel title_attr.rel
}
t_one=$(one_shot)
decoder=header.rel
t_attr_c=$(pieces attr)
t_one_c=$(one_shot)
decoder=asm.rel

# size FUNCTION [SYM]: its bytes in SYM (asm.sym, the one-file form's
# symbols, or header.sym), to the next symbol of the code or its end.
size() {
    awk -v fn="_$1" '
        function hex(s,  i, v) { s = tolower(s); v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        $1 == "0" && $3 ~ /^[0-9A-F]+$/ && $4 ~ /^G/ { at[$2] = hex($3) }
        $1 == "0" && $2 == "_CODE" && $3 == "size" { end = hex($4) }
        END { next_at = end
              for (s in at) if (at[s] > at[fn] && at[s] < next_at) next_at = at[s]
              print next_at - at[fn] }' "${2:-asm.sym}"
}

missed=0
echo "Each cell's flags from a second array, on the Master System example's title (32 x 24: $(grep -o '0x' title.c | wc -l) packed"
echo "bytes of tiles, $(grep -o '0x' title_attr.c | wc -l) of flags), beside tilecut_stream_io2 with one flags byte for all:"
echo
echo "| decoder | T-states | per cell | code bytes | target |"
echo "|---|---:|---:|---:|---|"
per_io2=$(awk -v t="$t_io2" -v n=$cells 'BEGIN { printf "%.2f", t / n }')
per_attr=$(awk -v t="$t_attr" -v n=$cells 'BEGIN { printf "%.2f", t / n }')
ratio=$(awk -v x="$t_attr" -v y="$t_io2" 'BEGIN { printf "%.2f", x / y }')
if awk -v r="$ratio" -v m="$target" 'BEGIN { exit !(r <= m) }'; then
    verdict=met
elif awk -v t="$t_attr" -v n=$cells -v m="$held_attr" 'BEGIN { exit !(t <= m * n) }'; then
    verdict=MISSED
    why="tilecut_stream_io2_attr in pieces of 32 cells: $ratio times tilecut_stream_io2, not $target; held to at most $held_attr a cell"
else
    verdict=MISSED
    missed=1
    why="tilecut_stream_io2_attr in pieces of 32 cells: slower than $held_attr a cell"
fi
printf '| tilecut_stream_io2, flags 0x08, 32 a call | %s | %s | %s | |\n' "$t_io2" "$per_io2" "$(size tilecut_stream_io2)"
printf '| tilecut_stream_io2_attr, 32 a call | %s | %s | %s | %s (%s x, at most %s) |\n' "$t_attr" "$per_attr" \
    "$(size tilecut_stream_io2_attr)" "$verdict" "$ratio" "$target"
printf '| tilecut_unpack_io2_attr, one call | %s | %s | %s | |\n' "$t_one" \
    "$(awk -v t="$t_one" -v n=$cells 'BEGIN { printf "%.2f", t / n }')" "$(size tilecut_unpack_io2_attr)"
printf '| header: tilecut_stream_io2_attr (C), 32 a call | %s | %s | %s | |\n' "$t_attr_c" \
    "$(awk -v t="$t_attr_c" -v n=$cells 'BEGIN { printf "%.2f", t / n }')" "$(size tilecut_stream_io2_attr header.sym)"
printf '| header: tilecut_unpack_io2_attr (C), one call | %s | %s | %s | |\n' "$t_one_c" \
    "$(awk -v t="$t_one_c" -v n=$cells 'BEGIN { printf "%.2f", t / n }')" "$(size tilecut_unpack_io2_attr header.sym)"
echo
echo "figure: $per_attr T-states a cell (tilecut_stream_io2_attr, 32 a call, the Master System title and its flags)"
echo "figure: $per_io2 T-states a cell (tilecut_stream_io2, 32 a call, the Master System title)"

# The worst cases: the tiles in runs of R cells (1, 2, 1, 2, ...), the
# flags in runs of F (3, 4, 3, ...), from a fresh start.
family() {
    awk -v r="$1" 'BEGIN { for (i = 0; i < 2048; i++) printf "%c", 1 + int(i / r) % 2 }' >tiles.map
    awk -v r="$2" 'BEGIN { for (i = 0; i < 2048; i++) printf "%c", 3 + int(i / r) % 2 }' >flags.map
    "$tilecut" -c tiles.map worst 0,0,32,32 >/dev/null
    "$tilecut" -c flags.map worst_attr 0,0,32,32 >/dev/null
    sdcc -mz80 -c worst.c -o worst.rel
    sdcc -mz80 -c worst_attr.c -o worst_attr.rel
}
echo
echo "Worst case of a call of N cells (the tiles in runs of R cells, the flags in runs of F, from a fresh"
echo "start or after a first call of some cells), T-states from the call to after the ret, against a + b * N + c * k, k = ceil(N / d) - 1 (the
stream's a b c d: $budget_stream, the one-shot's: $budget_one):"
echo
echo "| decoder | R | F | after | N | T-states | a + b * N + c * k | target |"
echo "|---|---:|---:|---:|---:|---:|---:|---|"
for case in "stream 1 1 0" "stream 2 1 0" "stream 1 4 0" "stream 1 8 0" "stream 1 9 0" \
    "stream 1 5 4" "stream 1 5 3" "stream 2 5 4" "stream 1 9 7" "stream 1 2 1" "one 1 1 0"; do
    # shellcheck disable=SC2086
    set -- $case
    entry=$1
    pre=$4
    family "$2" "$3"
    runs="$2 | $3 | $4"
    # shellcheck disable=SC2086
    if [ $entry = stream ]; then set -- $budget_stream; else set -- $budget_one; fi
    a=$1 b=$2 c=$3 d=$4
    ns="1 2 3 4 32 127 128 255 256 257 512 768 1000"
    [ "$runs" = "1 | 1 | 0" ] || ns="32 127 1000"
    [ "$pre" = 0 ] || ns="1 2 3 5 9 32"
    for n in $ns; do
        {
            prologue worst worst_attr
            if [ "$pre" != 0 ]; then
                printf '        ld hl,#%d\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' "$pre"
                printf '        ld de,#_a\n        ld hl,#_s\n        call _tilecut_stream_io2_attr\n'
            fi
            echo "bench_begin::"
            if [ $entry = stream ]; then
                printf '        ld hl,#%d\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' "$n"
                printf '        ld de,#_a\n        ld hl,#_s\n        call _tilecut_stream_io2_attr\n'
            else
                printf '        ld hl,#_worst_attr\n        push hl\n        ld hl,#_worst\n        push hl\n'
                printf '        ld de,#%d\n        ld a,#0xbe\n        call _tilecut_unpack_io2_attr\n' "$n"
            fi
            echo "bench_end::"
            echo "        ret"
        } >main.s
        t=$(ticks worst.rel worst_attr.rel)
        # Less the argument loads before the call: 10 + 11 + 7 + 11 + 6 +
        # 10 + 10 for the stream's, 10 + 11 + 10 + 11 + 10 + 7 the one-shot's.
        if [ $entry = stream ]; then t=$((t - 65)); else t=$((t - 59)); fi
        bound=$(awk -v n="$n" -v a="$a" -v b="$b" -v c="$c" -v d="$d" 'BEGIN { k = int((n + d - 1) / d) - 1; print a + b * n + c * k }')
        if [ "$t" -le "$bound" ]; then verdict=met; else verdict=MISSED; missed=1; fi
        name=tilecut_stream_io2_attr
        [ $entry = stream ] || name=tilecut_unpack_io2_attr
        printf '| %s | %s | %s | %s | %s | %s |\n' "$name" "$runs" "$n" "$t" "$bound" "$verdict"
    done
done

# The cells a frame for the examples' caller: the frame interrupt (up to
# 23 T-states for the instruction it waits for, 13 for the acknowledge),
# crt0.s's handler to its call of frame() (five pushes and push iy, 59;
# exx, three pushes, exx, 41; the status read, 11; the call, 17: 128),
# then frame() itself up to the stream's call, measured here with the
# examples' main.c (its star and the row's address). The vertical blank:
# 69 lines of 228 T-states (262 lines at 60 Hz, less the 192 of the
# picture and one for where the chip raises the interrupt), 15,732.
blank=$((69 * 228))
for m in sms gg; do
    cp "$root/examples/$m/main.c" "$root/examples/$m/$m.h" .
    # The box as the example's Makefile cuts it.
    # shellcheck disable=SC2016
    rect=$(sed -n 's/^\t$(TILECUT) -c title.map box \([0-9,]*\)$/\1/p' "$root/examples/$m/Makefile")
    "$tilecut" -c "$root/examples/$m/title.map" box "$rect" >/dev/null
    "$tilecut" -c "$root/examples/$m/title_attr.map" box_attr "$rect" >/dev/null
    sdcc -mz80 -I. -I"$root/include" -c main.c -o frame.rel
    cp "$root/examples/$m/tiles.c" .
    for f in box box_attr tiles; do sdcc -mz80 -c $f.c -o $f.rel; done
    cat >main.s <<EOF
        .module bench
        .globl  _frame, _tilecut_stream_io2_attr
        .area   _CODE
_bench::
bench_begin::
        call    _frame
bench_end::
        ret
EOF
    sdasz80 -o main.rel main.s
    # The program starts at _bench; main.c's own main is not run.
    sdcc -mz80 --no-std-crt0 --code-loc 0x0100 -o bench.ihx main.rel frame.rel title.rel title_attr.rel box.rel box_attr.rel tiles.rel asm.rel
    begin=$(awk '$2 == "bench_begin" { print $1 }' bench.map)
    entry=$(awk '$2 == "_tilecut_stream_io2_attr" { print $1 }' bench.map)
    printf 'load "bench.ihx"\npc 0x%s\nbreak 0x%s\nrun\nquit\n' "$begin" "$entry" >bench.cmd
    sz80 -C bench.cmd </dev/null >bench.log 2>&1
    # From frame()'s call to the stream's first instruction, less the
    # stream's call (17), which the budget counts.
    pre=$(awk '/^Simulated [0-9]+ ticks/ { print $2 }' bench.log | tail -n 1)
    pre=$((pre - 17 + 23 + 13 + 128 - 17))
    # shellcheck disable=SC2086
    set -- $budget_stream
    fit=$(awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v o="$pre" -v t="$blank" 'BEGIN {
        for (n = 1; ; n++) { k = int((n + d - 1) / d) - 1; if (o + a + b * n + c * k > t) { print n - 1; exit } } }')
    echo "figure: $fit cells a frame ($m example's frame(), tilecut_stream_io2_attr, any screen, the vertical blank, $pre T-states before the call)"
done
[ -z "${why:-}" ] || { echo; echo "$why"; }
exit $missed
