#!/bin/sh
# Measures the Game Boy decoders (decoders/sm83/) and, for comparison,
# the header's C tilecut_unpack as sdcc -msm83 compiles it, on the fixture
# screen (tests/fixtures/screen.map, 32 x 30 cells, 2.67 cells a packed
# byte), on an emulated Game Boy (libmgba, headless):
#   bench/decoders_sm83.sh [BUILD]
# BUILD is a build folder with tilecut and run_gb (tests/consoles/),
# default build, or the tilecut in it (build/tilecut). ucsim's sz80 -t LR35902 counts Z80 T-states, not the
# SM83's clocks (ld r,n: 7, not 8), so the clocks here are libmgba's:
# run_gb -t runs the cartridge an instruction at a time and prints the
# emulator's clock count each time the cartridge writes a new mark. A
# measurement runs from the first instruction that loads an argument to
# the one after the call (the call, the return and the callee's removal
# of its stack argument included), less the cost of writing a mark,
# measured by an empty pair. A known loop is timed too, as a check of the
# clock count. With the LCD on, the frames are the clocks over 70224, a
# frame's; the decoder starts at the top of the picture (line 0) and at
# the start of the vertical blank (line 144). The streams run in one call
# and in pieces of 32 cells, each call as C makes it.
# Then, on screens of other packings (single cells, 1.25, 2 and 4 cells a
# byte, and runs cut at every call), each stream's slowest call of each
# of several sizes, against the worst case on any screen that
# doc/sm83.md works out from the code, and the LCD-on frames by packing.
# Last, the screen of single cells with the LCD on, tilecut_stream_vram
# in 32-cell pieces from C, started at every M-cycle of the frame: the
# slowest start is the frames a screen on any screen.
# Code bytes: the module's _CODE, or the C function's, from the symbols.
# With the LCD on, the one-call rows are the slowest of 8 starts 4 clocks
# apart.
# Exits 1 when tilecut_unpack takes more than 40 clocks a cell or 160
# bytes, tilecut_stream_unpack in 32-cell pieces more than 48 a cell,
# the LCD-on entries more than 2 frames for the fixture, a stream call
# more than its worst case, or the slowest start more than 3.06 frames.
# Needs sdcc (sdasgb, sdar, makebin) and a build with libmgba-dev.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ ! -f "$build" ] || build=$(dirname "$build")
case $build in
/*) ;;
*) build=$PWD/$build ;;
esac
tilecut=$build/tilecut
run_gb=$build/tests/consoles/run_gb
for f in "$tilecut" "$run_gb"; do
    [ -x "$f" ] || { echo "decoders_sm83.sh: $f not found (build with libmgba-dev installed)" >&2; exit 2; }
done
for tool in sdcc sdasgb makebin; do
    command -v $tool >/dev/null || { echo "decoders_sm83.sh: $tool not found (apt-get install sdcc)" >&2; exit 2; }
done
max_per_cell=40
max_bytes=160
max_frames=2
# With the LCD on, single cells in pieces from C, the slowest start:
# frames for the screen (doc/sm83.md).
max_frames_any=3.06
# tilecut_stream_unpack in pieces of piece cells, called from C.
piece=32
max_piece_per_cell=48
# The worst case of a stream call of N cells, a + b * N clocks, on any
# screen (doc/sm83.md works it out from the code), checked on the
# screens below in calls of each of budget_sizes cells (at most 24 calls
# of each).
budget_unpack="460 60.2"
budget_vram="460 104.3"
budget_sizes="1 2 3 4 5 32 100 300"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$tilecut" -c "$root/tests/fixtures/screen.map" screen 0,0,32,30
cells=960
packed=$(grep -o '0x[0-9a-f][0-9a-f]' screen.c | wc -l)
sdcc -msm83 -c screen.c -o screen.rel
sdasgb -o crt0.rel "$root/tests/consoles/gb/crt0.s"
for m in unpack unpack_vram stream_start stream_unpack stream_vram; do
    sdasgb -plosgffw "$m.rel" "$root/decoders/sm83/$m.s"
done
printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >header.c
sdcc -msm83 -I"$root/include" -c header.c -o header.rel

# The streams in pieces, as C calls them: one function for each, the
# screen in calls of $piece cells between two marks (SDCC loads the
# constant arguments and calls, as for any call of the entry).
# pieces_c NAME ENTRY DST MARK: the C function NAME.
pieces_c() {
    echo "void $1(void)"
    echo "{"
    echo "    tilecut_stream_start(&pieces_stream, screen);"
    echo "    MARK = $4;"
    at=0
    while [ "$at" -lt "$cells" ]; do
        echo "    $2(&pieces_stream, $3 + $at, $piece);"
        at=$((at + piece))
    done
    echo "    MARK = $(($4 + 1));"
    echo "}"
}
{
    printf '#include "tilecut_unpack.h"\n#include "tilecut_sm83.h"\n#include "screen.h"\n'
    printf '#define MARK (*(volatile unsigned char *)0xC003)\n'
    printf 'tilecut_stream pieces_stream;\n'
    pieces_c pieces_ram tilecut_stream_unpack "(unsigned char *)0xC100" 19
    pieces_c pieces_vram_off tilecut_stream_vram "(unsigned char *)0x9800" 21
    pieces_c pieces_vram_0 tilecut_stream_vram "(unsigned char *)0x9800" 23
    pieces_c pieces_vram_144 tilecut_stream_vram "(unsigned char *)0x9800" 25
} >pieces.c
sdcc -msm83 -I. -I"$root/include" -I"$root/decoders/sm83" -c pieces.c -o pieces.rel

# The cartridge: each measurement between two marks, N then N + 1; a
# result other than the packed bytes writes mark 0xee and stops.
# MEASURE n, setup lines, entry.
# bench_head PACKED: the cartridge's start, for a screen of PACKED bytes.
bench_head() {
cat <<EOF
        .module bench
        .globl  _screen
        .globl  _tilecut_unpack
        MARK = 0xc003
        DONE = 0xc002
        LCDC = 0xff40
        LY = 0xff44
        PACKED = $1
        .macro  MARKS n
        ld      a,#n
        ld      (MARK),a
        .endm
        .macro  CHECK
        ld      a,c
        cp      a,#<PACKED
        jp      nz,bad
        ld      a,b
        cp      a,#>PACKED
        jp      nz,bad
        .endm
        .macro  ONE_SHOT n, entry, dst
        MARKS   n
        ld      de,#_screen
        push    de
        ld      bc,#$cells
        ld      de,#dst
        call    entry
        MARKS   n+1
        CHECK
        .endm
        .macro  STREAM n, entry, dst
        ld      de,#stream
        ld      bc,#_screen
        call    _tilecut_stream_start
        MARKS   n
        ld      de,#$cells
        push    de
        ld      bc,#dst
        ld      de,#stream
        call    entry
        MARKS   n+1
        ld      hl,#stream
        ld      a,(hl+)
        ld      h,(hl)
        sub     a,#<_screen
        ld      c,a
        ld      a,h
        sbc     a,#>_screen
        ld      b,a
        CHECK
        .endm
        ; The C function fn: the stream in pieces, between its marks.
        .macro  PIECES fn
        call    fn
        ld      hl,#_pieces_stream
        ld      a,(hl+)
        ld      h,(hl)
        sub     a,#<_screen
        ld      c,a
        ld      a,h
        sbc     a,#>_screen
        ld      b,a
        CHECK
        .endm
        ; The start of line l: LY leaves l, then comes back to it.
        .macro  LINE l, ?on, ?off
on:     ldh     a,(#LY)
        cp      a,#l
        jr      z,on
off:    ldh     a,(#LY)
        cp      a,#l
        jr      nz,off
        .endm
        .area   _BSS
stream: .ds     4
        .area   _CODE
_main::
        ; LCD off (in the vertical blank): RAM and video memory free.
        LINE    144
        xor     a,a
        ldh     (#LCDC),a
        ; Writing a mark; a loop of 8 + 255 * 16 + 12 clocks.
        MARKS   1
        MARKS   2
        MARKS   3
        ld      b,#0
1\$:     dec     b
        jr      nz,1\$
        MARKS   4
EOF
}
bench_head "$packed" >bench.s
cat >bench_asm.s <<EOF
        .globl  _tilecut_unpack_vram
        .globl  _tilecut_stream_start, _tilecut_stream_unpack, _tilecut_stream_vram
        .globl  _pieces_stream, _pieces_ram, _pieces_vram_off, _pieces_vram_0, _pieces_vram_144
        ONE_SHOT 5, _tilecut_unpack, 0xc100
        STREAM  7, _tilecut_stream_unpack, 0xc100
        ONE_SHOT 9, _tilecut_unpack_vram, 0x9800
        PIECES  _pieces_ram
        PIECES  _pieces_vram_off
        ; LCD on, the decoder started at line 0 and at line 144.
        ld      a,#0x91
        ldh     (#LCDC),a
        LINE    144
EOF
# With the LCD on, how long a call takes depends on where in a line each
# of its checks of STAT falls, so the one-call entries start at $phases
# points 4 clocks apart after the line's start (nops), each between marks
# 100 + 16 * row + 2 * phase and the next, and the table gives the
# slowest.
phases=8
r=0
for run in "ONE_SHOT _tilecut_unpack_vram 0" "STREAM _tilecut_stream_vram 0" \
    "ONE_SHOT _tilecut_unpack_vram 144" "STREAM _tilecut_stream_vram 144"; do
    # shellcheck disable=SC2086
    set -- $run
    k=0
    while [ "$k" -lt "$phases" ]; do
        echo "        LINE    $3"
        [ "$k" = 0 ] || printf '        .rept   %s\n        nop\n        .endm\n' "$k"
        echo "        $1 $((100 + 16 * r + 2 * k)), $2, 0x9800"
        k=$((k + 1))
    done
    r=$((r + 1))
done >>bench_asm.s
cat >>bench_asm.s <<EOF
        LINE    0
        PIECES  _pieces_vram_0
        LINE    144
        PIECES  _pieces_vram_144
EOF
cat >bench_c.s <<EOF
        ONE_SHOT 5, _tilecut_unpack, 0xc100
EOF
cat >bench_end.s <<'EOF'
        ld      a,#1
        ld      (DONE),a
        ret
bad:    MARKS   0xee
        jr      bad
EOF

# cartridge NAME HEAD SCREEN OBJECTS: builds NAME.gb from HEAD (of
# bench_head), bench_NAME.s, the screen's object SCREEN and OBJECTS, and
# runs it; marks in NAME.marks.
cartridge() {
    name=$1
    head=$2
    scr=$3
    shift 3
    cat "$head" "bench_$name.s" bench_end.s >"$name.s"
    sdasgb -o "$name.rel" "$name.s"
    sdcc -msm83 --no-std-crt0 --code-loc 0x0150 --data-loc 0xC010 -o "$name.ihx" crt0.rel "$name.rel" "$scr" "$@"
    makebin -Z "$name.ihx" "$name.gb"
    "$run_gb" -t "$name.gb" "$name.dump" >"$name.marks" || {
        echo "decoders_sm83.sh: the $name cartridge did not finish" >&2
        tail -n 5 "$name.marks" >&2
        exit 1
    }
    if grep -q '^mark 238 ' "$name.marks"; then
        echo "decoders_sm83.sh: a decoder in the $name cartridge did not return the packed bytes it should" >&2
        exit 1
    fi
}
decoders="unpack.rel unpack_vram.rel stream_start.rel stream_unpack.rel stream_vram.rel"
# shellcheck disable=SC2086
cartridge asm bench.s screen.rel pieces.rel $decoders
cartridge c bench.s screen.rel header.rel

# Screens of other packings, 32 x 30 each, from runs of the lengths given,
# the tile changing at each run: single (1.00 cells a byte, every cell a
# run), r125 (1, 1, 1, 2: 1.25), pairs (2.00), fours (4.00), and cut (one
# cell, then runs of 4: a call of 32 or 100 cells then starts inside a
# run and ends inside one). On each, the streams in calls of each of
# budget_sizes cells, LCD off, between marks 40 and up; then with the
# LCD on, from line 0, tilecut_unpack_vram in one call (mark 11) and
# tilecut_stream_vram in $piece-cell pieces from C (mark 23).
screens="single r125 pairs fours cut"
# shellcheck disable=SC2086
python3 - $screens <<'PY'
import sys
runs = {"single": [1], "r125": [1, 1, 1, 2], "pairs": [2], "fours": [4], "cut": [1] + [4] * 300}
for name in sys.argv[1:]:
    cells, k = [], 0
    while len(cells) < 960:
        for n in runs[name]:
            cells += [1 + k % 2] * n
            k += 1
    open(name + ".map", "wb").write(bytes(cells[:960]).ljust(2048, b"\0"))
PY
budget_c() {
    echo "void budget(void)"
    echo "{"
    j=0
    for entry in tilecut_stream_unpack tilecut_stream_vram; do
        case $entry in
        *unpack) dst="(unsigned char *)0xC100" ;;
        *) dst="(unsigned char *)0x9800" ;;
        esac
        for n in $budget_sizes; do
            m=$((40 + 2 * j))
            echo "    tilecut_stream_start(&pieces_stream, screen);"
            at=0
            k=0
            while [ "$at" -lt "$cells" ] && [ "$k" -lt 24 ]; do
                c=$n
                [ $((cells - at)) -ge "$c" ] || c=$((cells - at))
                echo "    MARK = $m; $entry(&pieces_stream, $dst + $at, $c); MARK = $((m + 1));"
                at=$((at + c))
                k=$((k + 1))
            done
            j=$((j + 1))
        done
    done
    echo "}"
}
cat >bench_budget.s <<EOF
        .globl  _budget, _pieces_stream, _pieces_vram_0, _tilecut_unpack_vram
        call    _budget
        ld      a,#0x91
        ldh     (#LCDC),a
        LINE    144
        LINE    0
        ONE_SHOT 11, _tilecut_unpack_vram, 0x9800
        LINE    0
        PIECES  _pieces_vram_0
EOF
for scr in $screens; do
    mkdir "$scr.d"
    (
        cd "$scr.d"
        "$tilecut" -c "../$scr.map" screen 0,0,32,30
        sdcc -msm83 -c screen.c -o screen.rel
        {
            printf '#include "tilecut_unpack.h"\n#include "tilecut_sm83.h"\n#include "screen.h"\n'
            printf '#define MARK (*(volatile unsigned char *)0xC003)\n'
            printf 'tilecut_stream pieces_stream;\n'
            pieces_c pieces_vram_0 tilecut_stream_vram "(unsigned char *)0x9800" 23
            budget_c
        } >budget.c
        sdcc -msm83 -I. -I"$root/include" -I"$root/decoders/sm83" -c budget.c -o budget.rel
        bench_head "$(grep -o '0x[0-9a-f][0-9a-f]' screen.c | wc -l)" >head.s
    )
    cp bench_budget.s "bench_$scr.s"
    # shellcheck disable=SC2086
    cartridge "$scr" "$scr.d/head.s" "$scr.d/screen.rel" "$scr.d/budget.rel" $decoders
done

# With the LCD on, the time for the screen depends on where the drawing
# starts: where in the lines its checks of STAT fall, and on which of its
# lines the vertical blanks' free time comes. On single cells, the
# slowest packing (a check of STAT for every cell), tilecut_stream_vram
# in $piece-cell pieces from C starts at every M-cycle (4 clocks) of the
# frame: at lines 1 to 151 (LINE L) and 0 to 121 nops after, "L:K", and
# at line 152 and 0 to 349 nops after, for lines 152, 153 and 0 (LY reads
# 153 for an M-cycle only, then 0 for the rest of line 153, so LINE can
# find neither line's start). A line is 114 M-cycles; the 8 more cover
# the up to 32 clocks by which LINE's loop sees a line late, so that the
# starts of one line reach those of the next. The slowest of them is the
# figure for any screen (max_frames_any).
# sweep NAME START...: the starts in cartridges of 50 (a run takes up to
# 4.05 frames, and run_gb allows 300), NAME_1, NAME_2, ...; then, for each
# start in order, "L:K TICKS" (the mark's cost taken off) in NAME.runs.
sweep() {
    sweep_name=$1
    shift
    : >"$sweep_name.runs"
    sweep_part=0
    while [ $# -gt 0 ]; do
        sweep_part=$((sweep_part + 1))
        sweep_these=""
        {
            echo "        .globl  _pieces_vram_0, _pieces_stream"
            echo "        ld      a,#0x91"
            echo "        ldh     (#LCDC),a"
            sweep_n=0
            while [ $# -gt 0 ] && [ "$sweep_n" -lt 50 ]; do
                echo "        LINE    ${1%:*}"
                [ "${1#*:}" = 0 ] || printf '        .rept   %s\n        nop\n        .endm\n' "${1#*:}"
                echo "        PIECES  _pieces_vram_0"
                sweep_these="$sweep_these $1"
                sweep_n=$((sweep_n + 1))
                shift
            done
        } >"bench_${sweep_name}_$sweep_part.s"
        # shellcheck disable=SC2086
        cartridge "${sweep_name}_$sweep_part" single.d/head.s single.d/screen.rel single.d/budget.rel $decoders
        # pieces_vram_0 writes mark 23, then 24 after its last call.
        awk '$1 == "mark" { at[$2] = $3; if ($2 == 23) t = $3; else if ($2 == 24) d[++n] = $3 - t }
            END { for (i = 1; i <= n; i++) print d[i] - (at[2] - at[1]) }' "${sweep_name}_$sweep_part.marks" >ticks.txt
        [ "$(wc -l <ticks.txt)" = "$sweep_n" ] || {
            echo "decoders_sm83.sh: ${sweep_name}_$sweep_part made $(wc -l <ticks.txt) runs of $sweep_n" >&2
            exit 1
        }
        # shellcheck disable=SC2086
        printf '%s\n' $sweep_these | paste -d ' ' - ticks.txt >>"$sweep_name.runs"
    done
}
# shellcheck disable=SC2046
sweep starts $(awk 'BEGIN { for (l = 1; l < 153; l++) for (k = 0; k < (l < 152 ? 122 : 350); k++) print l ":" k }')

# ticks NAME N: the emulator's ticks from mark N to mark N + 1, less a
# mark's; clocks NAME N: the same in CPU clocks. libmgba counts the Game
# Boy's time in ticks of 8.39 MHz (2 a clock at single speed): the known
# loop gives the ratio.
ticks() {
    awk -v n="$2" '$1 == "mark" { at[$2] = $3 }
        END { print at[n + 1] - at[n] - (at[2] - at[1]) }' "$1.marks"
}
clocks() {
    echo $(($(ticks "$1" "$2") / scale))
}
# slowest NAME ROW: the most clocks of the ROW's phases.
slowest() {
    most=0
    k=0
    while [ "$k" -lt "$phases" ]; do
        c=$(clocks "$1" $((100 + 16 * $2 + 2 * k)))
        [ "$c" -le "$most" ] || most=$c
        k=$((k + 1))
    done
    echo "$most"
}
# bytes REL [FUNCTION]: the module's code, or the function's, in bytes.
bytes() {
    awk -v fn="_${2:-}" '
        function hex(s,  i, v) { s = tolower(s); v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        $1 == "0" && $3 ~ /^[0-9A-F]+$/ && $4 ~ /^G/ { at[$2] = hex($3) }
        $1 == "0" && $2 == "_CODE" && $3 == "size" { end = hex($4) }
        END {
            if (fn == "_") { print end; exit }
            next_at = end
            for (s in at) if (at[s] > at[fn] && at[s] < next_at) next_at = at[s]
            print next_at - at[fn]
        }' "${1%.rel}.sym"
}

missed=0
loop=$(ticks asm 3)
scale=$((loop / 4100))
if [ $((scale * 4100)) != "$loop" ]; then
    echo "decoders_sm83.sh: the known loop of 4100 clocks took $loop ticks" >&2
    exit 1
fi
echo "Game Boy decoders on the fixture screen: $cells cells from $packed packed bytes, $(sdcc -v | sed -n 's/^SDCC : [^ ]* \([0-9.]*\).*/sdcc \1/p') -msm83, libmgba $(dpkg-query -W -f '${Version}' libmgba-dev 2>/dev/null || echo '(version unknown)')."
echo "Clocks (4.19 MHz) include loading the arguments, the call and the return; the known loop of 8 + 255 * 16 + 12 = 4100 took $loop of libmgba's ticks, $scale a clock."
echo "Targets: tilecut_unpack at most $max_per_cell clocks a cell and $max_bytes bytes; tilecut_stream_unpack in $piece-cell pieces at most $max_piece_per_cell a cell; with the LCD on, at most $max_frames frames for the screen."
echo
echo "| decoder | LCD | clocks | per cell | frames | code bytes | target |"
echo "|---|---|---:|---:|---:|---:|---|"
# row NAME LCD CARTRIDGE MARK REL [FUNCTION] [KIND]; KIND: ram (the
# cell and byte targets), on (the frame target), or none.
row() {
    case $4 in
    row*) t=$(slowest "$3" "${4#row}") ;;
    *) t=$(clocks "$3" "$4") ;;
    esac
    b=$(bytes "$5" "${6:-}")
    per=$(awk -v t="$t" -v n="$cells" 'BEGIN { printf "%.2f", t / n }')
    fr=$(awk -v t="$t" 'BEGIN { printf "%.2f", t / 70224 }')
    target=""
    case ${7:-none} in
    ram) awk -v t="$t" -v n="$cells" -v m="$max_per_cell" -v b="$b" -v mb="$max_bytes" \
            'BEGIN { exit !(t <= m * n && b <= mb) }' && target=met || target=MISSED ;;
    on) awk -v f="$fr" -v m="$max_frames" 'BEGIN { exit !(f <= m) }' && target=met || target=MISSED ;;
    piece) awk -v t="$t" -v n="$cells" -v m="$max_piece_per_cell" 'BEGIN { exit !(t <= m * n) }' && target=met || target=MISSED ;;
    esac
    [ "$target" != MISSED ] || missed=1
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$t" "$per" "$fr" "$b" "$target"
    figures="${figures}figure: $per clocks a cell ($1, LCD $2)
figure: $fr frames a screen ($1, LCD $2, $cells cells)
"
}
figures=""
row "header (C): tilecut_unpack, to RAM" off c 5 header.rel tilecut_unpack
row "tilecut_unpack, to RAM" off asm 5 unpack.rel "" ram
row "tilecut_stream_unpack, one call, to RAM" off asm 7 stream_unpack.rel
row "tilecut_stream_unpack, $piece-cell pieces from C, to RAM" off asm 19 stream_unpack.rel "" piece
row "tilecut_unpack_vram" off asm 9 unpack_vram.rel
row "tilecut_stream_vram, $piece-cell pieces from C" off asm 21 stream_vram.rel
row "tilecut_unpack_vram, from line 0" on asm row0 unpack_vram.rel "" on
row "tilecut_stream_vram, one call, from line 0" on asm row1 stream_vram.rel "" on
row "tilecut_unpack_vram, from line 144" on asm row2 unpack_vram.rel "" on
row "tilecut_stream_vram, one call, from line 144" on asm row3 stream_vram.rel "" on
row "tilecut_stream_vram, $piece-cell pieces from C, from line 0" on asm 23 stream_vram.rel "" on
row "tilecut_stream_vram, $piece-cell pieces from C, from line 144" on asm 25 stream_vram.rel "" on
printf '%s' "$figures"
echo
echo "tilecut_stream_start: $(bytes stream_start.rel) bytes."

# worst NAME MARK: the most clocks between MARK and MARK + 1, less a
# mark's, over the cartridge's calls.
worst() {
    awk -v m="$2" -v s="$scale" '$1 == "mark" { at[$2] = $3
            if ($2 == m + 1 && prev == m && $3 - pt > mx) mx = $3 - pt
            prev = $2; pt = $3 }
        END { print int((mx - (at[2] - at[1])) / s) }' "$1.marks"
}
echo
echo "The streams' slowest call on the screens $screens, against a + b * N, the worst case on any screen (doc/sm83.md):"
echo
echo "| entry | cells a call | worst clocks | on screen | a + b * N | target |"
echo "|---|---:|---:|---|---:|---|"
j=0
for entry in tilecut_stream_unpack tilecut_stream_vram; do
    # shellcheck disable=SC2086
    case $entry in
    *unpack) set -- $budget_unpack ;;
    *) set -- $budget_vram ;;
    esac
    for n in $budget_sizes; do
        m=$((40 + 2 * j))
        most=0
        on=""
        for scr in $screens; do
            w=$(worst "$scr" "$m")
            if [ "$w" -gt "$most" ]; then
                most=$w
                on=$scr
            fi
        done
        limit=$(awk -v a="$1" -v b="$2" -v n="$n" 'BEGIN { printf "%d", a + b * n }')
        if [ "$most" -le "$limit" ]; then target=met; else target=MISSED; missed=1; fi
        echo "| $entry | $n | $most | $on | $limit | $target |"
        j=$((j + 1))
    done
done
echo
echo "With the LCD on, from line 0, by packing (frames for the 960 cells):"
echo
echo "| screen | cells a byte | tilecut_unpack_vram, one call | tilecut_stream_vram, $piece-cell pieces from C |"
echo "|---|---:|---:|---:|"
for scr in fixture $screens; do
    if [ "$scr" = fixture ]; then
        name=asm
        one=100                 # the first of the phases
        n=$packed
    else
        name=$scr
        one=11
        n=$(grep -o '0x[0-9a-f][0-9a-f]' "$scr.d/screen.c" | wc -l)
    fi
    awk -v scr="$scr" -v n="$n" -v c="$cells" -v one="$(clocks "$name" "$one")" -v pcs="$(clocks "$name" 23)" \
        'BEGIN { printf "| %s | %.2f | %.2f | %.2f |\n", scr, c / n, one / 70224, pcs / 70224 }'
done

# The starts swept above: the slowest and the fastest.
starts=$(wc -l <starts.runs)
sort -k2,2n starts.runs >runs.txt
# shellcheck disable=SC2046
set -- $(tail -n 1 runs.txt) $(head -n 1 runs.txt)
slowest_clocks=$(($2 / scale))
fr=$(awk -v t="$slowest_clocks" 'BEGIN { printf "%.2f", t / 70224 }')
per_frame=$(awk -v t="$slowest_clocks" -v n="$cells" 'BEGIN { printf "%d", n * 70224 / t }')
echo
echo "With the LCD on, single cells, tilecut_stream_vram in $piece-cell pieces from C, from $starts starts (every M-cycle of"
echo "the frame): the slowest at line ${1%:*} and ${1#*:} nops, $slowest_clocks clocks, $fr frames ($per_frame cells a frame),"
echo "against at most $max_frames_any; the fastest at line ${3%:*} and ${3#*:} nops, $(($4 / scale)) clocks."
awk -v f="$fr" -v m="$max_frames_any" 'BEGIN { exit !(f <= m) }' || missed=1
echo "figure: $fr frames a screen (tilecut_stream_vram, $piece-cell pieces from C, LCD on, single cells, the slowest of $starts starts, $cells cells)"
echo "figure: $per_frame cells a frame (tilecut_stream_vram, $piece-cell pieces from C, LCD on, single cells, the slowest of $starts starts)"
if [ "$missed" != 0 ]; then
    echo "decoders_sm83.sh: a decoder missed its target" >&2
    exit 1
fi
