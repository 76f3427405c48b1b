#!/bin/sh
# Builds an example as a user does and runs it:
#   run.sh SOURCE_DIR BUILD_DIR nes|gb|sg1000|c64|msx|sms [EMULATOR]
#   run.sh SOURCE_DIR BUILD_DIR assets
# tilecut is installed to a fresh prefix, the example copied from there to
# a fresh folder and built by a plain make with that tilecut on PATH, which
# must print no warning. The cartridge then runs headless (EMULATOR: mame
# for nes, sg1000 and sms, openmsx for msx, for gb the shot_gb program
# built beside the tests),
# and its video memory must hold the plain listing of the rectangle its
# Makefile packs, and its picture must be doc/example-MACHINE.png pixel for
# pixel. With TILECUT_UPDATE_SCREENSHOTS=1 the picture is written there
# instead. No emulator of the C64 is packaged: its program must load at
# $0801, end below the character set it writes at $3000 (its variables
# too), and hold the packed screen, every other rectangle its Makefile
# cuts and the tiles.
# assets: examples/assets.py writes exactly the tiles and maps that are in
# examples/.
set -eu
src=$1
build=$2
machine=$3
emulator=${4:-}
here="$src/tests/examples"
work=$(mktemp -d)
rm -f "$build/figures/example_$machine.txt"
trap 'rm -rf "$work"' EXIT

# A figure the README gives, as this run measured it: shown, and kept in
# BUILD_DIR/figures/ for bench/figures.py, which holds the README to it.
figure() {
    echo "figure: $*"
    mkdir -p "$build/figures"
    echo "figure: $*" >>"$build/figures/example_$machine.txt"
}

fail() {
    echo "run.sh $machine: $*" >&2
    exit 1
}

if [ "$machine" = assets ]; then
    mkdir "$work/examples" "$work/sample"
    cp "$src/examples/assets.py" "$work/examples/"
    cp "$src/sample/title.map" "$work/sample/"
    for m in nes gb sg1000 c64 msx sms; do mkdir "$work/examples/$m"; done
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
    for f in nes/tiles.s gb/tiles.c sg1000/tiles.c c64/tiles.c msx/tiles.c sms/tiles.c \
        nes/title.map gb/title.map sg1000/title.map c64/title.map msx/title.map sms/title.map; do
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

# openMSX on C-BIOS, its video chip timed as the chip is
# (too_fast_vram_access real), with openmsx.tcl, headless, settings kept
# in $work/home; its log is shown only when the run fails.
run_openmsx() {
    mkdir -p "$work/home"
    if ! HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$emulator" \
        -machine C-BIOS_MSX1 -cart example.rom -script "$here/openmsx.tcl" >openmsx.log 2>&1; then
        cat openmsx.log >&2
        fail "openmsx failed"
    fi
}

case $machine in
nes)
    # mame.lua writes report.txt: the line of every write to $2005-$2007
    # with the picture on, the sprite's moves. main.c draws the box at
    # column 4, row 12.
    run_mame nes example.nes
    picture=snap/shot.png
    mid_picture=snap/mid.png
    draw_over box 4 12
    # The NMI's budget, PIECE cells a frame (crt0.s), on the costliest
    # cells: the same example with a "box" of 3 pieces in one row, every
    # cell a run of its own but for a run of 3 cut after its first cell
    # at each piece's end.
    piece=$(sed -n 's/^PIECE *= *\([0-9]*\).*/\1/p' crt0.s)
    [ -n "$piece" ] || fail "no PIECE in crt0.s"
    cp -R "$work/prefix/share/tilecut/examples/nes" "$work/worst"
    (
        cd "$work/worst"
        python3 - "$piece" <<'EOF'
import sys
piece = int(sys.argv[1])
cells = [1 + (i & 1) for i in range(3 * piece)]
for end in piece, 2 * piece:
    cells[end] = cells[end + 1] = cells[end - 1]
m = bytearray(open("title.map", "rb").read())
m[32 * 40:32 * 40 + 3 * piece] = bytes(cells)
open("title.map", "wb").write(m)
EOF
        sed -i "s/^\(\t\$(TILECUT) -c title.map box\) .*/\1 0,40,$((3 * piece)),1/" Makefile
        grep -q "box 0,40,$((3 * piece)),1\$" Makefile || { echo "no box cut in the Makefile" >&2; exit 1; }
        PATH="$work/prefix/bin:$PATH" make >make.log 2>&1 || { cat make.log >&2; exit 1; }
        headless_mame "$emulator" nes example.nes "$here/mame.lua" -snapshot_directory "$work/worst/snap" || {
            cat mame.log >&2
            exit 1
        }
        sed -n 1p report.txt
        grep -q "^ok every write.* in 3 frames' pieces" report.txt
    ) || fail "$piece cells a frame of single cells do not fit in the NMI's vertical blank"
    figure "$piece cells a frame (the NES example's NMI, tilecut_stream_ppu_zp: single cells, a run cut at each end)"
    ;;
sg1000)
    # mame.lua writes report.txt: the timing of every access to the video
    # chip, the star's moves. main.c draws the box at column 4, row 12.
    run_mame sg1000 example.sg
    [ ! -f report.txt ] || cat report.txt
    picture=snap/shot.png
    mid_picture=snap/mid.png
    draw_over box 4 12
    ;;
msx)
    # openmsx.tcl writes title.txt.dump (the name table once the title is
    # on), dump.txt, report.txt (the writes the chip dropped as too fast,
    # the star's moves), mid.png and shot.png. main.c draws the box at
    # column 4, row 12.
    run_openmsx
    diff title.txt title.txt.dump >diff.txt ||
        { cat diff.txt >&2; fail "after the title, video memory differs from the plain listing of $rect"; }
    picture=shot.png
    mid_picture=mid.png
    draw_over box 4 12
    # The same program with the unpaced entries, whose outs come 12
    # T-states apart within a run, faster than the chip takes them with
    # the display on: the chip must drop some and the title come out
    # wrong, or this test could not see a fault of pacing.
    mkdir "$work/unpaced"
    cp -R "$work/prefix/share/tilecut/examples/msx/." "$work/unpaced"
    cd "$work/unpaced"
    sed -i 's/tilecut_unpack_io_paced(/tilecut_unpack_io(/; s/tilecut_stream_io_paced(/tilecut_stream_io(/' main.c
    grep -q 'tilecut_unpack_io(' main.c || fail "main.c calls no tilecut_unpack_io_paced to replace"
    PATH="$work/prefix/bin:$PATH" make >make.log 2>&1 || { cat make.log >&2; fail "make failed (unpaced)"; }
    run_openmsx
    grep -q 'too fast' report.txt || fail "with the unpaced entries the chip dropped no write"
    wrong=$(python3 - "$work/example/title.txt" title.txt.dump <<'EOF'
import sys
a, b = (open(f).read().replace(",", " ").split() for f in sys.argv[1:])
print(sum(x != y for x, y in zip(a, b)) + abs(len(a) - len(b)))
EOF
)
    [ "$wrong" -gt 0 ] || fail "with the unpaced entries the title came out right"
    cd "$work/example"
    echo "ok with tilecut_unpack_io and tilecut_stream_io the chip dropped writes: $wrong of 768 cells wrong" \
        >>report.txt
    ;;
sms)
    # The header an export console's BIOS checks: "TMR SEGA" at $7FF0,
    # region 4 and 32K at $7FFF, the sum of $0000-$7FEF at $7FFA.
    python3 - example.sms <<'EOF' || fail "example.sms has no valid TMR SEGA header"
import sys
rom = open(sys.argv[1], "rb").read()
assert len(rom) == 32768 and rom[0x7FF0:0x7FF8] == b"TMR SEGA" and rom[0x7FFF] == 0x4C
assert rom[0x7FFA] | rom[0x7FFB] << 8 == sum(rom[:0x7FF0]) & 0xFFFF
EOF
    # mame.lua writes report.txt (the line of every write to the data
    # port, the star's moves) and flags.txt, each cell's flags byte: the
    # title's 0x00 and, in the box, main.c's BOX_FLAGS, 0x08. main.c
    # draws the box at column 4, row 12.
    run_mame sg1000m3 example.sms
    picture=snap/shot.png
    mid_picture=snap/mid.png
    draw_over box 4 12
    python3 - want.txt box.txt 4 12 0x08 <<'EOF' >want_flags.txt
import sys
screen = open(sys.argv[1]).read().split()
box = open(sys.argv[2]).read().split()
col, row = int(sys.argv[3]), int(sys.argv[4])
for r, line in enumerate(screen):
    cells = ["0x00"] * len(line.split(",")[:-1])
    if row <= r < row + len(box):
        cells[col:col + len(box[0].split(",")[:-1])] = [sys.argv[5]] * len(box[0].split(",")[:-1])
    print(",".join(cells) + ",")
EOF
    [ -f flags.txt ] || fail "the emulator wrote no dump of the flags bytes"
    diff want_flags.txt flags.txt >diff.txt ||
        { cat diff.txt >&2; fail "the flags bytes differ from the title's 0x00 and the box's 0x08 (< expected, > found)"; }
    ;;
gb)
    # shot_gb writes report.txt: the LCD's mode at each video write, the
    # sprite's moves. main.c draws the box at map column 9, row 12.
    "$emulator" example.gb dump.txt shot.ppm mid.ppm report.txt
    picture=shot.ppm
    mid_picture=mid.ppm
    draw_over box 9 12
    # main.c's PIECE cells must fit in the vertical blank on any screen:
    # the program again with the box the worst, a packed byte a cell, and
    # PIECE cells wide, so that each row is a piece of PIECE cells. The
    # first line of shot_gb -b's report is about the video writes.
    piece=$(sed -n 's/^#define PIECE \([0-9]*\) .*/\1/p' main.c)
    [ -n "$piece" ] || fail "main.c defines no PIECE"
    mkdir worst
    cp Makefile crt0.s gb.h main.c tiles.c title.map worst/
    python3 -c 'import sys; print("const unsigned char box[] = {%s};" %
        ",".join(str(i * 7 % 53) for i in range(int(sys.argv[1]) * 6)))' "$piece" >worst/box.c
    printf '#define box_W %s\n#define box_H 6\nextern const unsigned char box[];\n' "$piece" >worst/box.h
    (cd worst && PATH="$work/prefix/bin:$PATH" make >make.log 2>&1) || { cat worst/make.log >&2; fail "make failed"; }
    "$emulator" -b worst/example.gb worst/dump.txt worst/shot.ppm worst/mid.ppm worst/report.txt
    first=$(head -1 worst/report.txt)
    case $first in
    ok*)
        echo "ok in pieces of $piece single-cell runs, ${first#ok }" >>report.txt
        figure "$piece cells a frame (the Game Boy example's main loop after its VBlank interrupt, tilecut_stream_vram, single cells)"
        ;;
    *) echo "PIECE, $piece, overruns the vertical blank: $first" >>report.txt ;;
    esac
    ;;
c64)
    [ "$(od -An -tx1 -N2 example.prg | tr -d ' ')" = 0108 ] || fail "example.prg does not load at \$0801"
    size=$(wc -c <example.prg)
    [ $((0x0801 + size - 2)) -le $((0x3000)) ] || fail "example.prg ($size bytes) reaches past \$3000"
    # Each packed rectangle the Makefile cuts (the screen, the box) and the
    # tiles, as bytes of the program.
    for c in $(sed 's/^[^ ]* \([^ ]*\) .*/\1.c/' cuts.txt) tiles.c; do
        grep '^0x' "$c" | tr -d '\n' | sed 's/0x//g; s/,/ /g; s/ $//' >want.hex
        od -An -v -tx1 example.prg | tr -d '\n' | sed 's/^ *//; s/  */ /g' >prg.hex
        grep -qF "$(cat want.hex)" prg.hex || fail "example.prg does not hold the array of $c"
    done
    # Its variables, which the file does not hold, must end below $3000
    # too (the sprite is at $3200): the objects make left, linked again
    # as the Makefile links them, for the map of the same program.
    objects=$(sed -n 's/^\tcl65 .* -o \$@ \(.*\) \$(DECODERS)$/\1/p' Makefile | sed 's/\.c\b/.o/g')
    [ -n "$objects" ] || fail "no cl65 line in the Makefile"
    # shellcheck disable=SC2086
    ld65 -t c64 -m map.txt -o relinked.prg $objects "$work/prefix/share/tilecut/6502/tilecut_6502.lib" c64.lib ||
        fail "the objects do not link again"
    cmp -s relinked.prg example.prg || fail "the objects linked again are not example.prg"
    bss_end=$(sed -n 's/^BSS  *[0-9A-F]*  *\([0-9A-F]*\) .*/\1/p' map.txt | sed -n 1p)
    [ -n "$bss_end" ] && [ $((0x$bss_end)) -lt $((0x3000)) ] ||
        fail "the program's variables reach \$${bss_end:-?}, past \$3000"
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
