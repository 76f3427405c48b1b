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
# the start of the vertical blank (line 144).
# Code bytes: the module's _CODE, or the C function's, from the symbols.
# Exits 1 when tilecut_unpack takes more than 40 clocks a cell or 160
# bytes, or the LCD-on entries more than 2 frames for the screen.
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

# The cartridge: each measurement between two marks, N then N + 1; a
# result other than the packed bytes writes mark 0xee and stops.
# MEASURE n, setup lines, entry.
cat >bench.s <<EOF
        .module bench
        .globl  _screen
        .globl  _tilecut_unpack
        MARK = 0xc003
        DONE = 0xc002
        LCDC = 0xff40
        LY = 0xff44
        PACKED = $packed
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
cat >bench_asm.s <<EOF
        .globl  _tilecut_unpack_vram
        .globl  _tilecut_stream_start, _tilecut_stream_unpack, _tilecut_stream_vram
        ONE_SHOT 5, _tilecut_unpack, 0xc100
        STREAM  7, _tilecut_stream_unpack, 0xc100
        ONE_SHOT 9, _tilecut_unpack_vram, 0x9800
        ; LCD on, the decoder started at line 0 and at line 144.
        ld      a,#0x91
        ldh     (#LCDC),a
        LINE    144
        LINE    0
        ONE_SHOT 11, _tilecut_unpack_vram, 0x9800
        LINE    0
        STREAM  13, _tilecut_stream_vram, 0x9800
        LINE    144
        ONE_SHOT 15, _tilecut_unpack_vram, 0x9800
        LINE    144
        STREAM  17, _tilecut_stream_vram, 0x9800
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

# cartridge NAME OBJECTS: builds NAME.gb and runs it; marks in NAME.marks.
cartridge() {
    name=$1
    shift
    cat bench.s "bench_$name.s" bench_end.s >"$name.s"
    sdasgb -o "$name.rel" "$name.s"
    sdcc -msm83 --no-std-crt0 --code-loc 0x0150 --data-loc 0xC010 -o "$name.ihx" crt0.rel "$name.rel" screen.rel "$@"
    makebin -Z "$name.ihx" "$name.gb"
    "$run_gb" -t "$name.gb" "$name.dump" >"$name.marks" || {
        echo "decoders_sm83.sh: the $name cartridge did not finish" >&2
        tail -n 5 "$name.marks" >&2
        exit 1
    }
    if grep -q '^mark 238 ' "$name.marks"; then
        echo "decoders_sm83.sh: a decoder in the $name cartridge did not return $packed (bytes used)" >&2
        exit 1
    fi
}
cartridge asm unpack.rel unpack_vram.rel stream_start.rel stream_unpack.rel stream_vram.rel
cartridge c header.rel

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
echo "Targets: tilecut_unpack at most $max_per_cell clocks a cell and $max_bytes bytes; with the LCD on, at most $max_frames frames for the screen."
echo
echo "| decoder | LCD | clocks | per cell | frames | code bytes | target |"
echo "|---|---|---:|---:|---:|---:|---|"
# row NAME LCD CARTRIDGE MARK REL [FUNCTION] [KIND]; KIND: ram (the
# cell and byte targets), on (the frame target), or none.
row() {
    t=$(clocks "$3" "$4")
    b=$(bytes "$5" "${6:-}")
    per=$(awk -v t="$t" -v n="$cells" 'BEGIN { printf "%.2f", t / n }')
    fr=$(awk -v t="$t" 'BEGIN { printf "%.2f", t / 70224 }')
    target=""
    case ${7:-none} in
    ram) awk -v t="$t" -v n="$cells" -v m="$max_per_cell" -v b="$b" -v mb="$max_bytes" \
            'BEGIN { exit !(t <= m * n && b <= mb) }' && target=met || target=MISSED ;;
    on) awk -v f="$fr" -v m="$max_frames" 'BEGIN { exit !(f <= m) }' && target=met || target=MISSED ;;
    esac
    [ "$target" != MISSED ] || missed=1
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$t" "$per" "$fr" "$b" "$target"
}
row "header (C): tilecut_unpack, to RAM" off c 5 header.rel tilecut_unpack
row "tilecut_unpack, to RAM" off asm 5 unpack.rel "" ram
row "tilecut_stream_unpack, one call, to RAM" off asm 7 stream_unpack.rel
row "tilecut_unpack_vram" off asm 9 unpack_vram.rel
row "tilecut_unpack_vram, from line 0" on asm 11 unpack_vram.rel "" on
row "tilecut_stream_vram, one call, from line 0" on asm 13 stream_vram.rel "" on
row "tilecut_unpack_vram, from line 144" on asm 15 unpack_vram.rel "" on
row "tilecut_stream_vram, one call, from line 144" on asm 17 stream_vram.rel "" on
echo
echo "tilecut_stream_start: $(bytes stream_start.rel) bytes."
if [ "$missed" != 0 ]; then
    echo "decoders_sm83.sh: a decoder missed its target" >&2
    exit 1
fi
