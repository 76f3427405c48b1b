#!/bin/sh
# Builds an example as a user does and runs it:
#   run.sh SOURCE_DIR BUILD_DIR nes|gb|sg1000|c64 [EMULATOR]
#   run.sh SOURCE_DIR BUILD_DIR assets
# tilecut is installed to a fresh prefix, the example copied from there to
# a fresh folder and built by a plain make with that tilecut on PATH, which
# must print no warning. The cartridge then runs headless (EMULATOR: mame
# for nes and sg1000, for gb the shot_gb program built beside the tests),
# and its video memory must hold the plain listing of the rectangle its
# Makefile packs, and its picture must be doc/example-MACHINE.png pixel for
# pixel. With TILECUT_UPDATE_SCREENSHOTS=1 the picture is written there
# instead. No emulator of the C64 is packaged: its program must load at
# $0801, end below the character set it writes at $3000, and hold the
# packed screen and the tiles.
# assets: examples/assets.py writes exactly the tiles and maps that are in
# examples/.
set -eu
src=$1
build=$2
machine=$3
emulator=${4:-}
here="$src/tests/examples"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "run.sh $machine: $*" >&2
    exit 1
}

if [ "$machine" = assets ]; then
    mkdir "$work/examples" "$work/sample"
    cp "$src/examples/assets.py" "$work/examples/"
    cp "$src/sample/title.map" "$work/sample/"
    for m in nes gb sg1000 c64; do mkdir "$work/examples/$m"; done
    python3 "$work/examples/assets.py"
    # draw.py draws the sample map from its text, and refuses what it has
    # no tile for, naming the line and column, without writing a map.
    draw="$src/examples/draw.py"
    python3 "$draw" "$src/sample/title.txt" "$work/title.map"
    cmp "$work/title.map" "$src/sample/title.map" ||
        fail "sample/title.map is not what examples/draw.py draws from sample/title.txt"
    printf 'SCORE 100, HI!\n' >"$work/ok.txt"
    python3 "$draw" "$work/ok.txt" "$work/ok.map" || fail "draw.py refused SCORE 100, HI!"
    [ "$(od -An -tu1 -N14 "$work/ok.map" | tr -s ' ' | sed 's/^ //')" = \
        "28 12 24 27 14 0 37 36 36 47 0 17 18 48" ] || fail "draw.py drew SCORE 100, HI! wrong"
    long=$(printf '%033d' 0)
    while IFS='|' read -r text want; do
        printf "$text" >"$work/bad.txt"
        if python3 "$draw" "$work/bad.txt" "$work/bad.map" 2>"$work/err.txt"; then
            fail "draw.py took $text"
        fi
        [ "$(cat "$work/err.txt")" = "draw.py: $work/bad.txt:$want" ] ||
            fail "draw.py on $text said $(cat "$work/err.txt"), not ...:$want"
        [ ! -e "$work/bad.map" ] || fail "draw.py wrote a map for $text"
    done <<CASES
#\nhello\n|2:1: no tile for 'h'
AB\tC\n|1:3: no tile for '\\t'
$long\n|1:33: line longer than 32 tiles
CASES
    for f in nes/tiles.s gb/tiles.c sg1000/tiles.c c64/tiles.c nes/title.map gb/title.map sg1000/title.map c64/title.map; do
        cmp "$work/examples/$f" "$src/examples/$f" ||
            fail "examples/$f is not what examples/assets.py writes: run python3 examples/assets.py"
    done
    exit 0
fi

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -R "$work/prefix/share/tilecut/examples/$machine" "$work/example"
cd "$work/example"
if ! PATH="$work/prefix/bin:$PATH" make >make.log 2>&1; then
    cat make.log >&2
    fail "make failed"
fi
if grep -i 'warning' make.log >&2; then
    fail "make printed warnings"
fi

# Every rectangle the Makefile cuts ("$(TILECUT) -c MAP NAME RECT" lines),
# as a plain listing in NAME.txt; want.txt starts as the title's.
sed -n 's/^\t$(TILECUT) -c \([^ ]*\) \([^ ]*\) \([^ ]*\)$/\1 \2 \3/p' Makefile >cuts.txt
[ -s cuts.txt ] || fail "no tilecut command in the Makefile"
while read -r map name rect; do
    "$work/prefix/bin/tilecut" "$map" "want_$name" "$rect"
    grep '^0x' "want_$name.c" >"$name.txt"
done <cuts.txt
rect=$(sed -n 's/^[^ ]* title //p' cuts.txt)
cp title.txt want.txt

# $1 NAME $2 COLUMN $3 ROW: the screen in want.txt with the rectangle NAME
# drawn over it, its top left cell at COLUMN, ROW.
draw_over() {
    python3 - "$1.txt" "$2" "$3" want.txt <<'EOF'
import sys
rect = [l.split(",")[:-1] for l in open(sys.argv[1]).read().split()]
col, row = int(sys.argv[2]), int(sys.argv[3])
screen = [l.split(",")[:-1] for l in open(sys.argv[4]).read().split()]
for r, cells in enumerate(rect):
    screen[row + r][col:col + len(cells)] = cells
open(sys.argv[4], "w").write("".join(",".join(l) + ",\n" for l in screen))
EOF
}

# $1: the picture the emulator saved, $2 the name of the one it must equal
# in doc/ (example-MACHINE.png unless given).
check_picture() {
    shot=${2:-example-$machine}
    doc="$src/doc/$shot.png"
    if [ "${TILECUT_UPDATE_SCREENSHOTS:-}" = 1 ]; then
        python3 "$here/png.py" write "$1" "$doc"
        echo "run.sh: wrote $doc"
    elif ! python3 "$here/png.py" same "$1" "$doc"; then
        cp "$1" "${TMPDIR:-/tmp}/$shot.png" 2>/dev/null || :
        fail "the picture differs from doc/$shot.png (it is in ${TMPDIR:-/tmp}/$shot.png;" \
            "TILECUT_UPDATE_SCREENSHOTS=1 on this test writes it there)"
    fi
}

# MAME's log is shown only when the run fails. mame.lua writes dump.txt
# and snap/shot.png.
. "$src/tests/consoles/mame.sh"
run_mame() {
    if ! headless_mame "$emulator" "$1" "$2" "$here/mame.lua" \
        -snapshot_directory "$work/example/snap" -snapname shot; then
        cat mame.log >&2
        fail "mame $1 failed"
    fi
}

case $machine in
nes)
    run_mame nes example.nes
    picture=snap/shot.png
    ;;
sg1000)
    run_mame sg1000 example.sg
    picture=snap/shot.png
    ;;
gb)
    "$emulator" example.gb dump.txt shot.ppm
    picture=shot.ppm
    ;;
c64)
    [ "$(od -An -tx1 -N2 example.prg | tr -d ' ')" = 0108 ] || fail "example.prg does not load at \$0801"
    size=$(wc -c <example.prg)
    [ $((0x0801 + size - 2)) -le $((0x3000)) ] || fail "example.prg ($size bytes) reaches past \$3000"
    # The packed screen and the tiles, as bytes of the program.
    for c in title.c tiles.c; do
        grep '^0x' "$c" | tr -d '\n' | sed 's/0x//g; s/,/ /g; s/ $//' >want.hex
        od -An -v -tx1 example.prg | tr -d '\n' | sed 's/^ *//; s/  */ /g' >prg.hex
        grep -qF "$(cat want.hex)" prg.hex || fail "example.prg does not hold the array of $c"
    done
    exit 0
    ;;
*)
    fail "unknown machine"
    ;;
esac

# What the emulator's script checked as the program ran (the video writes'
# timing, the sprite's moves, ...): a line each, "ok ..." or what failed.
if [ -f report.txt ]; then
    if grep -v '^ok' report.txt >&2; then
        fail "the run broke the rules above"
    fi
fi
[ -f dump.txt ] || fail "the emulator wrote no dump of video memory"
if ! diff want.txt dump.txt >diff.txt; then
    cat diff.txt >&2
    fail "video memory differs from the plain listing of $rect (< expected, > found)"
fi
[ -f "$picture" ] || fail "the emulator saved no picture"
check_picture "$picture"
# A second picture, taken while the program draws, where it takes one.
if [ -n "${mid_picture:-}" ]; then
    [ -f "$mid_picture" ] || fail "the emulator saved no picture of the screen half drawn"
    check_picture "$mid_picture" "example-$machine-mid"
fi
