#!/bin/sh
# Measures the Z80 decoders on the fixture screen (tests/fixtures/screen.map,
# 32 x 30 cells, 2.67 cells a packed byte) in ucsim's sz80, whose ticks are
# exact T-states:
#   bench/decoders_z80.sh [TILECUT]
# TILECUT is the tilecut to pack the screen with (default build/tilecut,
# else tilecut on the PATH). For each decoder it counts the T-states from
# the first instruction that loads an argument to the one after the call,
# so the call, the return and the callee's removal of src are included,
# and the bytes of code of the function; the streams are called on the
# screen in pieces of 32 cells, each call's argument loads, call and
# return counted. For the paced decoders it gives the least T-states
# between two outs, and from tilecut_unpack_io_paced's rate how many
# cells of the screen an SG-1000 takes in one frame with the display on.
# It prints a table, and exits 1 when tilecut_unpack, tilecut_unpack_port
# or tilecut_unpack_io of decoders/z80/tilecut_unpack.s takes more than
# 40 T-states a cell or more than 160 bytes, when tilecut_stream_unpack,
# tilecut_stream_port or tilecut_stream_io in pieces of 32 takes more
# than 40 T-states a cell, or when a paced decoder's outs come less than
# 29 T-states apart. Under the table it says why a stream misses, where
# its floor by instruction counts (doc/z80.md) is above the target; such
# a stream (tilecut_stream_unpack and tilecut_stream_io) is shown MISSED
# but fails the run only when it is slower than it is now (held_at).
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
min_gap=29
# NTSC SG-1000: 3579545 Hz / 59.92 frames a second.
frame=59736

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
    io2)  setup="ld a,#0x08
        push af
        inc sp
        ld hl,#_screen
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
    printf 'load "bench.ihx"\n%s\nbreak 0x%s\nbreak 0x%s\nrun\nrun\ninfo registers\nexpression variables[5]\nquit\n' \
        "$gap_log" "$begin" "$end" >bench.cmd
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
    gap_of bench.log
    target=""
    if [ "${5:-}" = paced ]; then
        target=$(paced_target)
    elif [ "${5:-}" = target ]; then
        if awk -v t="$ticks" -v n="$cells" -v m="$max_per_cell" -v b="$bytes" -v mb="$max_bytes" \
            'BEGIN { exit !(t <= m * n && b <= mb) }'; then
            target="met"
        else
            target="MISSED"
            missed=1
        fi
    fi
    printf '| %s | %s | %s | %s | %s | %s |\n' "$1" "$ticks" "$per" "$bytes" "$gap" "$target"
    last_ticks=$ticks
}

# sz80 commands that keep in variables[5] the least ticks between two outs
# to port 0xbe, and gap_of LOG: that figure from the log, or "" when the
# decoder made fewer than two (or none to 0xbe). paced_target: met or
# MISSED for the gap, for the paced decoders.
gap_log='variables[4]=0
variables[5]=1000000
variables[6]=0
break outputs w 0xbe if "(variables[5]=(variables[6]&&sim_ticks-variables[4]<variables[5])?sim_ticks-variables[4]:variables[5],variables[6]=1,variables[4]=sim_ticks,0)"'
gap_of() {
    gap=$(awk '/^expression variables\[5\]/ { getline; print }' "$1")
    [ "$gap" != 1000000 ] || gap=""
}
paced_target() {
    if [ -n "$gap" ] && [ "$gap" -ge "$min_gap" ]; then
        echo met
    else
        missed=1
        echo MISSED
    fi
}

# measure_stream NAME OBJ FUNCTION KIND [target]: T-states of the stream
# entry over the screen in calls of 32 cells, from the first call's first
# argument load to the return of the last; tilecut_stream_start is not
# counted. KIND: ram (to 0xc000 on), port (0xf000), io, io2 (port 0xbe).
measure_stream() {
    calls=$((cells / 32))
    {
        cat <<EOF
        .module bench
        .globl  _screen
        .globl  _$3
        .globl  _tilecut_stream_start
        .area   _DATA
_s::    .ds     4
        .area   _CODE
_main::
        ld      de,#_screen
        ld      hl,#_s
        call    _tilecut_stream_start
bench_begin::
EOF
        k=0
        while [ $k -lt $calls ]; do
            case $4 in
            ram) printf '        ld hl,#32\n        push hl\n        ld de,#0x%x\n' $((0xc000 + 32 * k)) ;;
            port) printf '        ld hl,#32\n        push hl\n        ld de,#0xf000\n' ;;
            io) printf '        ld hl,#32\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' ;;
            io2) printf '        ld a,#0x08\n        push af\n        inc sp\n        ld hl,#32\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' ;;
            esac
            printf '        ld hl,#_s\n        call _%s\n' "$3"
            k=$((k + 1))
        done
        cat <<EOF
bench_end::
        ld      hl,(_s)
        ld      de,#_screen
        or      a
        sbc     hl,de
        ex      de,hl
bench_done::
        ret
EOF
    } >main.s
    sdasz80 -o main.rel main.s
    sdcc -mz80 -o bench.ihx main.rel "$2.rel" screen.rel title.rel
    begin=$(awk '$2 == "bench_begin" { print $1 }' bench.map)
    end=$(awk '$2 == "bench_end" { print $1 }' bench.map)
    done_at=$(awk '$2 == "bench_done" { print $1 }' bench.map)
    printf 'load "bench.ihx"\n%s\nbreak 0x%s\nbreak 0x%s\nbreak 0x%s\nrun\nrun\nrun\ninfo registers\nexpression variables[5]\nquit\n' \
        "$gap_log" "$begin" "$end" "$done_at" >bench.cmd
    sz80 -C bench.cmd </dev/null >bench.log 2>&1
    # The second run, bench_begin to bench_end.
    ticks=$(awk '/^Simulated [0-9]+ ticks/ { n++; if (n == 2) print $2 }' bench.log)
    result=$(sed -n 's/.*DE= 0x\([0-9a-f]*\).*/\1/p' bench.log | tail -n 1)
    [ "$result" = "$(printf '%04x' "$packed")" ] || {
        echo "decoders_z80.sh: $1 did not leave src $packed bytes on" >&2
        tail -n 20 bench.log >&2
        exit 1
    }
    gap_of bench.log
    per=$(awk -v t="$ticks" -v n="$cells" 'BEGIN { printf "%.2f", t / n }')
    target=""
    if [ "${5:-}" = target ]; then
        if awk -v t="$ticks" -v n="$cells" -v m="$max_per_cell" 'BEGIN { exit !(t <= m * n) }'; then
            target="met"
        else
            target="MISSED"
            why=$(floor_of "$3")
            held=$(held_at "$3")
            if [ -n "$why" ] &&
                awk -v t="$ticks" -v n="$cells" -v m="$held" 'BEGIN { exit !(t <= m * n) }'; then
                reasons="$reasons$3 in pieces of 32 cells: $why; held to at most $held a cell
"
            else
                missed=1
                [ -z "$why" ] || reasons="$reasons$3 in pieces of 32 cells: $why; and slower than $held a cell
"
            fi
        fi
    elif [ "${5:-}" = paced ]; then
        target=$(paced_target)
    fi
    printf '| %s | %s | %s | %s | %s | %s |\n' "$1" "$ticks" "$per" "$(size "$2" "$3")" "$gap" "$target"
}

# floor_of FUNCTION: why a stream misses its target, for the streams whose
# floor on this screen in pieces of 32 is above it (doc/z80.md, "The bound
# at 32 cells a call", works the figures out from instruction counts).
# held_at FUNCTION: for those streams, the T-states a cell they are held
# to instead (what they take now), so that a slower one still fails.
held_at() {
    case $1 in
    tilecut_stream_unpack | tilecut_stream_io) echo 44.70 ;;
    esac
}

floor_of() {
    case $1 in
    tilecut_stream_unpack) echo "out of reach with cells stored by \"inc hl\": at least 39523 T-states (41.17 a cell) by the instruction counts of doc/z80.md" ;;
    tilecut_stream_io) echo "out of reach: at least 39463 T-states (41.11 a cell) by the instruction counts of doc/z80.md" ;;
    esac
}

missed=0
reasons=""
echo "Z80 decoders on the fixture screen: $cells cells from $packed packed bytes, $(sdcc -v | sed -n 's/^SDCC : [^ ]* \([0-9.]*\).*/sdcc \1/p') -mz80, sz80."
echo "T-states include loading the arguments, the call and the return."
echo "Targets for decoders/z80/tilecut_unpack.s: at most $max_per_cell T-states a cell and $max_bytes bytes for"
echo "tilecut_unpack, _port and _io; at most $max_per_cell T-states a cell for tilecut_stream_unpack, _port and _io"
echo "in pieces of 32 cells; the paced outs at least $min_gap T-states apart. Least gap: between two outs to 0xbe."
echo
echo "| decoder | T-states | per cell | code bytes | least gap | target |"
echo "|---|---:|---:|---:|---:|---|"
measure "header: tilecut_unpack (C), to RAM" header tilecut_unpack ram
measure "header: tilecut_unpack_port (C), to 0xf000" header tilecut_unpack_port port
measure "header: tilecut_unpack_io (inline asm), to port 0xbe" header tilecut_unpack_io io
measure "sink_example.c: the sink macro, to __sfr port 0xbe" sink unpack_to_vdp sink
measure "header: tilecut_unpack_io_paced (C stream), to port 0xbe" header tilecut_unpack_io_paced io paced
measure "header: tilecut_unpack_io2 (C stream), to port 0xbe" header tilecut_unpack_io2 io2
measure "tilecut_unpack.s: tilecut_unpack, to RAM" asm tilecut_unpack ram target
measure "tilecut_unpack.s: tilecut_unpack_port, to 0xf000" asm tilecut_unpack_port port target
measure "tilecut_unpack.s: tilecut_unpack_io, to port 0xbe" asm tilecut_unpack_io io target
measure "tilecut_unpack.s: tilecut_unpack_io_paced, to port 0xbe" asm tilecut_unpack_io_paced io paced
paced_ticks=$last_ticks
measure "tilecut_unpack.s: tilecut_unpack_io2, to port 0xbe" asm tilecut_unpack_io2 io2
measure_stream "header: tilecut_stream_io (C), 32 a call, to port 0xbe" header tilecut_stream_io io
measure_stream "header: tilecut_stream_io_paced (C), 32 a call, to port 0xbe" header tilecut_stream_io_paced io paced
measure_stream "tilecut_unpack.s: tilecut_stream_unpack, 32 a call, to RAM" asm tilecut_stream_unpack ram target
measure_stream "tilecut_unpack.s: tilecut_stream_port, 32 a call, to 0xf000" asm tilecut_stream_port port target
measure_stream "tilecut_unpack.s: tilecut_stream_io, 32 a call, to port 0xbe" asm tilecut_stream_io io target
measure_stream "tilecut_unpack.s: tilecut_stream_io_paced, 32 a call, to port 0xbe" asm tilecut_stream_io_paced io paced
measure_stream "tilecut_unpack.s: tilecut_stream_io2, 32 a call, to port 0xbe" asm tilecut_stream_io2 io2
echo
# The display on, nothing else running: the frame's T-states over the
# paced rate on this screen.
awk -v t="$paced_ticks" -v n="$cells" -v f="$frame" 'BEGIN {
    per = t / n
    fit = int(f / per)
    printf "SG-1000, display on: a frame is %d T-states (3579545 Hz / 59.92 Hz); at tilecut_unpack_io_paced'"'"'s\n", f
    printf "%.2f T-states a cell (the whole call, %d T-states for %d cells) it takes %d cells of this screen:\n", per, t, n, fit
    if (fit >= n)
        printf "all %d, in %.0f%% of a frame; the SG-1000'"'"'s 32 x 24 name table (768) in %.0f%%.\n", n, 100 * t / f, 100 * 768 * per / f
    else
        printf "%d of the %d cells a frame.\n", fit, n
}'
if [ -n "$reasons" ]; then
    echo
    printf '%s' "$reasons"
fi
if [ "$missed" != 0 ]; then
    echo "decoders_z80.sh: a hand-written decoder missed its target" >&2
    exit 1
fi
