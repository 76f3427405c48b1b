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
# cells of the screen a frame takes with the display on at 60 Hz (SG-1000,
# MSX with a TMS9918A) and 50 Hz (MSX with a TMS9929A). Then each stream's
# worst case, on screens of single-cell runs that tilecut packs and on
# every ending of a few packed bytes (decoders_z80_endings.py), against
# the budget a + b * N + c * k of doc/z80.md, and from that budget the
# cells a frame that fit on any screen in the vertical blank (SG-1000,
# Master System and Game Gear) and with the display on; for the MSX,
# whose Z80 waits at each opcode fetch, msx_figures.py gives the budgets
# and figures, measured on openMSX too; decoders_z80_attr.sh the entries
# that take each cell's flags from a second array. It exits 1 when tilecut_unpack, tilecut_unpack_port
# or tilecut_unpack_io of the one-file form tilecut_unpack.s takes more than
# 40 T-states a cell or more than 160 bytes, when tilecut_stream_unpack,
# tilecut_stream_port or tilecut_stream_io in pieces of 32 takes more
# than 40 T-states a cell, tilecut_stream_io_paced more than 58 or
# tilecut_stream_io2 more than 60, when a paced decoder's outs come less
# than 29 T-states apart, or when a stream call takes longer than its
# budget. Under the table it says why a stream misses, where
# its floor by instruction counts (doc/z80.md) is above the target; such
# a stream (tilecut_stream_unpack and tilecut_stream_io) is shown MISSED
# but fails the run only when it is slower than it is now (held_at).
# Needs sdcc, sdasz80, sz80 (apt-get install sdcc sdcc-ucsim) and python3.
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
for tool in sdcc sdasz80 sz80 python3; do
    command -v $tool >/dev/null || { echo "decoders_z80.sh: $tool not found (apt-get install sdcc sdcc-ucsim)" >&2; exit 2; }
done
max_per_cell=40
max_bytes=160
min_gap=29
# tilecut_stream_io_paced and _io2 in pieces of 32 cells, T-states a cell.
max_paced=58
max_io2=60
# A frame at 3579545 Hz, 228 T-states a line: 262 lines at 60 Hz (NTSC
# SG-1000, an MSX with a TMS9918A), 313 at 50 Hz (an MSX with a TMS9929A).
frame=$((262 * 228))
frame50=$((313 * 228))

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
# The one-file form, as the build writes it from the modules.
cmake -D CPU=z80 -D OUT=tilecut_unpack.s -P "$root/cmake/tilecutOneFile.cmake"
sdasz80 -plosgffw asm.rel tilecut_unpack.s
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
        [ "$target" = met ] || missed=1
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

# measure_stream NAME OBJ FUNCTION KIND [target|paced|-] [LIMIT]: T-states of the stream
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
        [ "$target" = met ] || missed=1
    fi
    # LIMIT: at most that many T-states a cell as well.
    if [ -n "${6:-}" ]; then
        if awk -v t="$ticks" -v n="$cells" -v m="$6" 'BEGIN { exit !(t <= m * n) }'; then
            [ -n "$target" ] || target=met
        else
            target=MISSED
            missed=1
        fi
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

# The worst case of a stream call, for the budgets of doc/z80.md: a call
# of N cells takes at most a + b * N + c * k T-states from its call to the
# instruction after its ret, k being the extra pieces of 124 cells a call
# of 132 or more is split into (0 for N <= 131, else ceil((N - 131) / 124)).
# b is a single-cell run's cost in the main loop; a the call, the entry,
# a fresh start and the dearest end (two single-cell runs, then a run of 3
# cut after its first cell, through the chain of last cells); c a split
# and the ends of one more piece. sz80 counts "dec hl" as 7 T-states (a
# Z80 takes 6), 3 a call and a piece. budget_of FUNCTION: "a b c".
budget_of() {
    case $1 in
    tilecut_stream_unpack) echo "392 65 555" ;;
    tilecut_stream_port) echo "392 59 515" ;;
    tilecut_stream_io) echo "409 64 503" ;;
    tilecut_stream_io_paced) echo "409 64 503" ;;
    tilecut_stream_io2) echo "426 76 687" ;;
    esac
}

# worst_map N SKIP: a map whose cut (32 cells a row) makes the stream's
# dearest call of N cells: after SKIP cells (a run of 4 that a call of
# SKIP cells cuts, or none), single-cell runs, then a run of 3 whose first
# cell is the call's last.
worst_map() {
    awk -v n="$1" -v skip="$2" 'BEGIN {
        for (i = 0; i < 2048; i++) {
            if (skip > 0 && i < 4) c = 5
            else if (i >= n + skip - 1 && i < n + skip + 2) c = 3
            else c = 1 + i % 2
            printf "%c", c
        }
    }' >worst.map
}

# measure_worst NAME OBJ FUNCTION KIND: calls of N cells on worst_map's
# screens, for each N of the list, from a fresh packed byte and resuming
# a run of 4 cut after one cell; each against a + b * N + c * k.
measure_worst() {
    # shellcheck disable=SC2046
    set -- "$@" $(budget_of "$3")
    for n in 1 3 4 32 131 132 256 380 768; do
        row=""
        for skip in 0 1; do
            if [ "$skip" = 1 ] && [ "$n" -lt 4 ]; then
                row="$row | "
                continue
            fi
            worst_map "$n" "$skip"
            "$tilecut" -c worst.map worst 0,0,32,$(((n + 40) / 32)) >/dev/null
            sdcc -mz80 -c worst.c -o worst.rel
            {
                printf '        .module bench\n        .globl _worst\n        .globl _%s\n' "$3"
                printf '        .globl _tilecut_stream_start\n        .area _DATA\n_s::    .ds 4\n'
                printf '        .area _CODE\n_main::\n        ld de,#_worst\n        ld hl,#_s\n'
                printf '        call _tilecut_stream_start\n'
                # A call of SKIP cells first (not counted), then the one of N.
                for count in $([ "$skip" = 0 ] || echo "$skip") "$n"; do
                    case $4 in
                    ram) printf '        ld hl,#%d\n        push hl\n        ld de,#0xc000\n' "$count" ;;
                    port) printf '        ld hl,#%d\n        push hl\n        ld de,#0xf000\n' "$count" ;;
                    io) printf '        ld hl,#%d\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' "$count" ;;
                    io2) printf '        ld a,#0x08\n        push af\n        inc sp\n        ld hl,#%d\n        push hl\n        ld a,#0xbe\n        push af\n        inc sp\n' "$count" ;;
                    esac
                    printf '        ld hl,#_s\n'
                    [ "$count" != "$n" ] || printf 'bench_call::\n'
                    printf '        call _%s\n' "$3"
                done
                printf 'bench_end::\n        ret\n'
            } >main.s
            sdasz80 -o main.rel main.s
            sdcc -mz80 -o bench.ihx main.rel "$2.rel" worst.rel title.rel
            at_call=$(awk '$2 == "bench_call" { print $1 }' bench.map)
            at_end=$(awk '$2 == "bench_end" { print $1 }' bench.map)
            printf 'load "bench.ihx"\nbreak 0x%s\nbreak 0x%s\nrun\nrun\nquit\n' "$at_call" "$at_end" >bench.cmd
            sz80 -C bench.cmd </dev/null >bench.log 2>&1
            grep -q "Stop at 0x0*$(echo "$at_end" | sed 's/^0*//' | tr 'A-F' 'a-f'):" bench.log || {
                echo "decoders_z80.sh: $3 did not return on the worst-case screen" >&2
                tail -n 20 bench.log >&2
                exit 1
            }
            ticks=$(awk '/^Simulated [0-9]+ ticks/ { n++; if (n == 2) print $2 }' bench.log)
            [ "$skip" = 0 ] && worst=$ticks
            [ "$ticks" -le "$worst" ] || worst=$ticks
            row="$row | $ticks"
        done
        bound=$(awk -v n="$n" -v a="$5" -v b="$6" -v c="$7" 'BEGIN {
            k = n <= 131 ? 0 : int((n - 131 + 123) / 124); print a + b * n + c * k }')
        if [ "$worst" -le "$bound" ]; then
            target=met
        else
            target=MISSED
            missed=1
        fi
        printf '| %s | %s%s | %s | %s |\n' "$1" "$n" "$row" "$bound" "$target"
    done
}

# fit A B C OVER BUDGET: the most cells N with OVER + a + b * N + c * k
# within BUDGET T-states.
fit() {
    awk -v a="$1" -v b="$2" -v c="$3" -v o="$4" -v t="$5" 'BEGIN {
        for (n = 1; ; n++) {
            k = n <= 131 ? 0 : int((n - 131 + 123) / 124)
            if (o + a + b * n + c * k > t) { print n - 1; exit }
        }
    }'
}

missed=0
figures=""
reasons=""
echo "Z80 decoders on the fixture screen: $cells cells from $packed packed bytes, $(sdcc -v | sed -n 's/^SDCC : [^ ]* \([0-9.]*\).*/sdcc \1/p') -mz80, sz80."
echo "T-states include loading the arguments, the call and the return."
echo "Targets for tilecut_unpack.s, the one-file form: at most $max_per_cell T-states a cell and $max_bytes bytes for"
echo "tilecut_unpack, _port and _io; at most $max_per_cell T-states a cell for tilecut_stream_unpack, _port and _io"
echo "in pieces of 32 cells, $max_paced for tilecut_stream_io_paced and $max_io2 for tilecut_stream_io2; the paced outs"
echo "at least $min_gap T-states apart. Least gap: between two outs to 0xbe."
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
measure_stream "tilecut_unpack.s: tilecut_stream_io_paced, 32 a call, to port 0xbe" asm tilecut_stream_io_paced io paced "$max_paced"
measure_stream "tilecut_unpack.s: tilecut_stream_io2, 32 a call, to port 0xbe" asm tilecut_stream_io2 io2 - "$max_io2"
echo
# The display on, nothing else running: a frame's T-states over the paced
# rate on this screen, at 60 Hz (SG-1000) and 50 Hz, 262 and 313 lines of
# 228 T-states, for a Z80 without wait states (an MSX's: msx_figures.py).
awk -v t="$paced_ticks" -v n="$cells" -v f="$frame" -v f50="$frame50" 'BEGIN {
    per = t / n
    printf "Display on, at tilecut_unpack_io_paced'"'"'s %.2f T-states a cell on this screen (%d T-states for %d cells):\n", per, t, n
    split(f " " f50, fr, " ")
    split("SG-1000 at 60 Hz (TMS9918A, 262 lines)|No wait states at 50 Hz (TMS9929A, 313 lines)", name, "|")
    for (i = 1; i <= 2; i++) {
        fit = int(fr[i] / per)
        printf "%s: a frame is %d T-states, %d cells of this screen", name[i], fr[i], fit
        if (fit >= n)
            printf ": all %d in %.0f%% of a frame, a 32 x 24 name table (768) in %.0f%%.\n", n, 100 * t / fr[i], 100 * 768 * per / fr[i]
        else
            printf ".\n"
    }
}'
echo
echo "Worst case of a stream call of N cells (single-cell runs, the last cell the first of a run of 3),"
echo "T-states from the call to after the ret, against a + b * N + c * k (doc/z80.md):"
echo
echo "| decoder | N | fresh start | resuming 3 cells | a + b * N + c * k | target |"
echo "|---|---:|---:|---:|---:|---|"
measure_worst "tilecut_stream_unpack, to RAM" asm tilecut_stream_unpack ram
measure_worst "tilecut_stream_port, to 0xf000" asm tilecut_stream_port port
measure_worst "tilecut_stream_io, to port 0xbe" asm tilecut_stream_io io
measure_worst "tilecut_stream_io_paced, to port 0xbe" asm tilecut_stream_io_paced io
measure_worst "tilecut_stream_io2, to port 0xbe" asm tilecut_stream_io2 io2
echo
echo "Every ending of 4 packed bytes after single-cell runs (3 where a call of 132 or 256 is split),"
echo "cut at each cell, from a fresh byte and from 1 to 3 cells of a cut run, calls of 1 to 20 cells:"
echo
budgets=""
for fn in unpack port io io_paced io2; do
    # shellcheck disable=SC2046
    set -- $(budget_of tilecut_stream_$fn)
    budgets="$budgets $fn:$1:$2:$3"
done
# shellcheck disable=SC2086
python3 "$root/bench/decoders_z80_endings.py" asm.rel $budgets || missed=1
echo
# The cells a frame that fit on any screen. Before the call: from a C
# frame interrupt handler (IM 1, "jp _isr" at 0x38, the handler declared
# __critical __interrupt(0) as tests/consoles/sg1000/isr.c has it) 23
# T-states for the instruction the interrupt waits for, 13 for the
# acknowledge, 10 for the jp, SDCC's five pushes (59), the status read
# (11); from a C main loop polling the status register, 38 from the flag
# to the first argument load; then the arguments (a count in a
# variable): 61 for _io and _io_paced, 85 for _io2 (a flags byte other
# than 0). The vertical blank: the lines beyond the 192 of the picture
# less one, 69 of 262. The console_*_isr tests run that handler in MAME
# at these counts.
blank60=$((69 * 228))
echo "Cells a frame on any screen (a + b * N + c * k, the caller's time before the call included), and"
echo "on this screen (the most N for which every call of N cells over it fits, 960 being all of it):"
echo
echo "| machine, time | decoder | T-states | frame interrupt (C) | on this screen | C main loop | on this screen |"
echo "|---|---|---:|---:|---:|---:|---:|"
# An MSX's Z80 waits at each M1 cycle, and its BIOS owns $38: its rows
# come from msx_figures.py below.
for row in "SG-1000: vertical blank|tilecut_stream_io|$blank60|61" \
    "SG-1000: vertical blank|tilecut_stream_io_paced|$blank60|61" \
    "SG-1000: display on|tilecut_stream_io_paced|$frame|61" \
    "Master System, Game Gear: vertical blank|tilecut_stream_io2|$blank60|85"; do
    IFS='|' read -r what fn budget args <<EOF
$row
EOF
    # shellcheck disable=SC2046
    set -- $(budget_of "$fn")
    isr=$(fit "$1" "$2" "$3" $((116 + args)) "$budget")
    loop=$(fit "$1" "$2" "$3" $((38 + args)) "$budget")
    # shellcheck disable=SC2046
    set -- $(python3 "$root/bench/decoders_z80_endings.py" --fixture asm.rel screen.c \
        "${fn#tilecut_stream_}:$((116 + args)):$budget:$isr" "${fn#tilecut_stream_}:$((38 + args)):$budget:$loop")
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$what" "$fn" "$budget" "$isr" "$1" "$loop" "$2"
    figures="${figures}figure: $isr cells a frame ($what, $fn, any screen, from a C frame interrupt)
figure: $loop cells a frame ($what, $fn, any screen, from a C main loop)
"
done
printf '%s' "$figures"
echo
# The MSX: budgets with its M1 wait states, checked in sz80 and on openMSX
# (C-BIOS, 50 and 60 Hz), and the cells a frame from a main loop.
python3 "$root/bench/msx_figures.py" asm.rel screen.c || missed=1
echo
# The entries that take each cell's flags from a second array, beside
# tilecut_stream_io2 on the Master System example's title, and their budgets.
sh "$root/bench/decoders_z80_attr.sh" "$tilecut" tilecut_unpack.s || missed=1
if [ -n "$reasons" ]; then
    echo
    printf '%s' "$reasons"
fi
if [ "$missed" != 0 ]; then
    echo "decoders_z80.sh: a hand-written decoder missed its target" >&2
    exit 1
fi
