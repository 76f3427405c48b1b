#!/bin/sh
# Builds an example as a user does and runs it:
#   run.sh SOURCE_DIR BUILD_DIR nes|gb|sg1000|c64|msx|sms|gg [EMULATOR]
#   run.sh SOURCE_DIR BUILD_DIR assets
# tilecut is installed to a fresh prefix, the example copied from there to
# a fresh folder and built by a plain make with that tilecut on PATH, which
# must print no warning. The cartridge then runs headless (EMULATOR: mame
# for nes, sg1000, sms and gg, openmsx for msx, for gb the shot_gb program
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
    for m in nes gb sg1000 c64 msx sms gg pce; do mkdir "$work/examples/$m"; done
    python3 "$work/examples/assets.py"
    # draw.py draws the sample map from its text, and refuses what it has
    # no tile for, naming the line and column, without writing a map.
    draw="$src/examples/draw.py"
    python3 "$draw" "$src/sample/title.txt" "$work/title.map" "$src/sample/title-palettes.txt"
    cmp "$work/title.map" "$src/sample/title.map" ||
        fail "sample/title.map is not what examples/draw.py draws from sample/title.txt and title-palettes.txt"
    printf 'SCORE 100, HI!\n' >"$work/ok.txt"
    python3 "$draw" "$work/ok.txt" "$work/ok.map" || fail "draw.py refused SCORE 100, HI!"
    [ "$(od -An -tu1 -N14 "$work/ok.map" | tr -s ' ' | sed 's/^ //')" = \
        "28 12 24 27 14 0 37 36 36 47 0 17 18 48" ] || fail "draw.py drew SCORE 100, HI! wrong"
    # The palettes of 2 x 2-tile areas as NES attribute bytes in rows 30
    # and 31: areas 0 1 over 3 2 are 0 | 1 << 2 | 3 << 4 | 2 << 6, the
    # 15th line's areas over the 16th, below the screen, which is 0.
    printf '0123\n3210\n\n\n\n\n\n\n\n\n\n\n\n\n3333333333333333\n' >"$work/ok.pal"
    python3 "$draw" "$work/ok.txt" "$work/pal.map" "$work/ok.pal" || fail "draw.py refused ok.pal"
    [ "$(od -An -tu1 -j960 -N64 -v "$work/pal.map" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" = \
        "180 30 $(printf '0 %.0s' $(seq 54))15 15 15 15 15 15 15 15" ] || fail "draw.py drew ok.pal's attribute bytes wrong"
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
    # The same of a palette drawing, and a tile where its bytes go.
    while IFS='|' read -r text pal want; do
        printf "$text" >"$work/bad.txt"
        printf "$pal" >"$work/bad.pal"
        if python3 "$draw" "$work/bad.txt" "$work/bad.map" "$work/bad.pal" 2>"$work/err.txt"; then
            fail "draw.py took $text with palettes $pal"
        fi
        [ "$(cat "$work/err.txt")" = "draw.py: $want" ] ||
            fail "draw.py on $text, $pal said $(cat "$work/err.txt"), not $want"
        [ ! -e "$work/bad.map" ] || fail "draw.py wrote a map for $text, $pal"
    done <<CASES
#\n|0124\n|$work/bad.pal:1:4: no palette '4' (0 to 3)
#\n|01234567890123456\n|$work/bad.pal:1:17: line longer than 16 areas
#\n|$(printf '0\\n%.0s' $(seq 16))|$work/bad.pal:16: more than 15 lines
$(printf '\\n%.0s' $(seq 30))#\n|0\n|$work/bad.txt:31: a tile in row 30, where the attribute table of $work/bad.pal goes
CASES
    for f in nes/tiles.s gb/tiles.c sg1000/tiles.c c64/tiles.c msx/tiles.c sms/tiles.c \
        nes/title.map gb/title.map sg1000/title.map c64/title.map msx/title.map sms/title.map \
        gb/title_attr.map c64/title_attr.map sms/title_attr.map gg/tiles.c gg/title.map gg/title_attr.map \
        pce/tiles.c pce/title.map pce/title_attr.map; do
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

# Every rectangle the Makefile cuts ("$(TILECUT) [-c] MAP NAME RECT"
# lines), as a plain listing in NAME.txt; want.txt starts as the title's.
sed -n 's/^\t$(TILECUT) \(-c \)\{0,1\}\([^ ]*\) \([^ ]*\) \([^ ]*\)$/\2 \3 \4/p' Makefile >cuts.txt
[ -s cuts.txt ] || fail "no tilecut command in the Makefile"
while read -r map name rect; do
    "$work/prefix/bin/tilecut" "$map" "want_$name" "$rect"
    grep '^0x' "want_$name.c" >"$name.txt"
done <cuts.txt
rect=$(sed -n 's/^[^ ]* title //p' cuts.txt)
cp title.txt want.txt

# $1 NAME $2 COLUMN $3 ROW: the screen in want.txt (or the file $4) with
# the rectangle NAME drawn over it, its top left cell at COLUMN, ROW.
draw_over() {
    python3 - "$1.txt" "$2" "$3" "${4:-want.txt}" <<'EOF'
import sys
rect = [l.split(",")[:-1] for l in open(sys.argv[1]).read().split()]
col, row = int(sys.argv[2]), int(sys.argv[3])
screen = [l.split(",")[:-1] for l in open(sys.argv[4]).read().split()]
for r, cells in enumerate(rect):
    screen[row + r][col:col + len(cells)] = cells
open(sys.argv[4], "w").write("".join(",".join(l) + ",\n" for l in screen))
EOF
}

# check_picture PICTURE [NAME]: the picture against doc/NAME.png.
. "$here/picture.sh"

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

# $1 NAMES $2 RECT $3... PROGRAMS: the Makefile is a prerequisite of what
# it makes: in a copy, the rectangles of NAMES (each cut at RECT) edited
# to one row fewer are cut again and each PROGRAM built again, and then
# all is up to date.
recut_check() {
    names=$1
    rect=$2
    shift 2
    cp -Rp . "$work/recut"
    new=$(echo "$rect" | awk -F, '{ print $1 "," $2 "," $3 "," $4 - 1 }')
    for f in $names; do
        sed -i "s/ $f $rect\$/ $f $new/" "$work/recut/Makefile"
    done
    (cd "$work/recut" && PATH="$work/prefix/bin:$PATH" make >make.log 2>&1) ||
        { cat "$work/recut/make.log" >&2; fail "make after an edit of the Makefile failed"; }
    for f in $names; do
        grep -q "^#define ${f}_H ${new##*,}\$" "$work/recut/$f.h" || fail "an edited rectangle in the Makefile did not cut $f again"
    done
    # The copy keeps the times of the files here: one made again is newer.
    for f in "$@"; do
        [ "$work/recut/$f" -nt "$f" ] || fail "an edit of the Makefile did not build $f again"
    done
    (cd "$work/recut" && PATH="$work/prefix/bin:$PATH" make -q) || fail "make is not done after an edit of the Makefile"
    rm -rf "$work/recut"
}

case $machine in
nes)
    # mame.lua writes report.txt: the line of every write to $2005-$2007
    # with the picture on, the sprite's moves; frames.txt, the nametable
    # and its attribute table after each frame that drew; attr.txt, the
    # attribute table at the end. main.c draws the box at column 4, row
    # 12, in its BOX_PALETTE.
    run_mame nes example.nes
    picture=snap/shot.png
    mid_picture=snap/mid.png
    palette=$(sed -n 's/^#define BOX_PALETTE \([0-3]\)\b.*/\1/p' main.c)
    [ -n "$palette" ] || fail "main.c defines no BOX_PALETTE"
    # The attribute table must be the title's with each 2 x 2-tile area
    # of the box in its palette; and after every frame, each area must
    # show the title's cells in the title's palette or the box's in the
    # box's, never a mix: the cells and their palette in one frame.
    python3 - title.txt title_attr.txt box.txt 4 12 "$palette" attr.txt frames.txt >colour.txt <<'EOF' ||
import sys
cells = lambda f: [int(v, 16) for v in open(f).read().replace(",", " ").split()]
title, attr, box = cells(sys.argv[1]), cells(sys.argv[2]), open(sys.argv[3]).read().split()
col, row, palette = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
w, h = len(box[0].split(",")) - 1, len(box)
done = list(title)
for r, line in enumerate(box):
    done[32 * (row + r) + col:32 * (row + r) + col + w] = [int(v, 16) for v in line.split(",")[:-1]]
def area_palette(table, ar, ac):
    return table[ar // 2 * 8 + ac // 2] >> ((ar & 1) * 4 + (ac & 1) * 2) & 3
want = list(attr)
for ar in range(row // 2, (row + h + 1) // 2):
    for ac in range(col // 2, (col + w + 1) // 2):
        shift = (ar & 1) * 4 + (ac & 1) * 2
        want[ar // 2 * 8 + ac // 2] = want[ar // 2 * 8 + ac // 2] & ~(3 << shift) | palette << shift
found = cells(sys.argv[7])
if found != want:
    print("the attribute table differs from the title's with the box in palette %d:" % palette)
    print("  want  " + " ".join("%02x" % b for b in want))
    print("  found " + " ".join("%02x" % b for b in found))
    sys.exit(1)
frames = [line.split() for line in open(sys.argv[8])]
for n, (line, state) in enumerate(frames, 1):
    # Read between the NMI's writes, not among them.
    if 241 <= int(line) <= 260:
        print("frame %d of the box was read on line %s, in vertical blank" % (n, line))
        sys.exit(1)
    state = bytes.fromhex(state)
    for ar in range(15):
        for ac in range(16):
            at = [32 * (2 * ar + r) + 2 * ac + c for r in (0, 1) for c in (0, 1)]
            shown = ([state[i] for i in at], area_palette(state[960:], ar, ac))
            if shown not in (([title[i] for i in at], area_palette(attr, ar, ac)),
                             ([done[i] for i in at], area_palette(want, ar, ac))):
                print("after frame %d of the box, the area at column %d, row %d shows cells %s in palette %d"
                      % (n, 2 * ac, 2 * ar, shown[0], shown[1]))
                sys.exit(1)
print("ok the attribute table is the title's with the box in palette %d, and after each of the %d frames"
      " that drew, every 16 x 16 area showed its cells in their own palette" % (palette, len(frames)))
EOF
        { cat colour.txt >&2; fail "the colours are wrong"; }
    cat colour.txt >>report.txt
    draw_over box 4 12
    # A pair of rows a frame: the box in half the frames it took when the
    # NMI drew a row a frame, before it drew colour.
    frames=$(wc -l <frames.txt)
    box_h=$(wc -l <box.txt)
    [ "$frames" -eq $(((box_h + 1) / 2)) ] || fail "the box took $frames frames, not $(((box_h + 1) / 2))"
    figure "$frames frames (the NES example's box in colour, $box_h rows, a row a frame before)"
    # The NMI's budget, two rows of WIDEST cells (crt0.s) and their
    # attribute bytes a frame, on the costliest cells: the same example
    # with a box WIDEST wide at column 3, so that its rows lie over the
    # most attribute bytes a row that wide can (8 from 26 cells on), and
    # every cell a run of its own but for a run of 3 cut after its first
    # cell at each row's end. What this cannot make happen must fit in
    # the cycles left: a page of packed bytes crossed in each row, 10
    # cycles each, and the NMI coming during a 7-cycle instruction, 4
    # later than during this main loop's.
    widest=$(sed -n 's/^WIDEST *= *\([0-9]*\).*/\1/p' crt0.s)
    [ -n "$widest" ] || fail "no WIDEST in crt0.s"
    cp -R "$work/prefix/share/tilecut/examples/nes" "$work/worst"
    (
        cd "$work/worst"
        python3 - "$widest" <<'EOF'
import sys
w = int(sys.argv[1])
cells = [1 + (i & 1) for i in range(6 * w + 2)]
for end in range(w, 6 * w, w):
    cells[end] = cells[end + 1] = cells[end - 1]
m = bytearray(open("title.map", "rb").read())
for r in range(6):
    m[32 * (40 + r):32 * (40 + r) + w] = bytes(cells[r * w:(r + 1) * w])
open("title.map", "wb").write(m)
EOF
        sed -i "s/^\(\t\$(TILECUT) -c title.map box\) .*/\1 0,40,$widest,6/" Makefile
        grep -q "box 0,40,$widest,6\$" Makefile || { echo "no box cut in the Makefile" >&2; exit 1; }
        sed -i 's/^#define BOX_COL 4\b/#define BOX_COL 3/' main.c
        grep -q '^#define BOX_COL 3' main.c || { echo "no BOX_COL 4 in main.c" >&2; exit 1; }
        PATH="$work/prefix/bin:$PATH" make >make.log 2>&1 || { cat make.log >&2; exit 1; }
        headless_mame "$emulator" nes example.nes "$here/mame.lua" -snapshot_directory "$work/worst/snap" || {
            cat mame.log >&2
            exit 1
        }
        sed -n 1p report.txt
        grep -q "^ok every write.* in 3 frames' pieces" report.txt
        left=$(sed -n "1s/.* tightest frame \([0-9]*\) cycles.*/\1/p" report.txt)
        [ "${left:-0}" -ge 24 ] || { echo "${left:-no} cycles left, not the 24 a page crossed in each row and a late NMI take" >&2; exit 1; }
    ) || fail "two rows of $widest single cells a frame do not fit in the NMI's vertical blank"
    figure "$((2 * widest)) cells a frame (the NES example's NMI, two rows of $widest over $(((widest + 2) / 4 + 1)) attribute bytes, tilecut_stream_ppu_zp, any screen)"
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
    recut_check "box box_attr" 0,40,24,6 example.sms
    # mame.lua writes report.txt (the line of every write to the data
    # port, the star's moves) and flags.txt, each cell's flags byte: the
    # title's attribute map with the box's drawn over it. main.c draws
    # the box at column 4, row 12.
    run_mame sg1000m3 example.sms
    picture=snap/shot.png
    mid_picture=snap/mid.png
    draw_over box 4 12
    cp title_attr.txt want_flags.txt
    draw_over box_attr 4 12 want_flags.txt
    [ -f flags.txt ] || fail "the emulator wrote no dump of the flags bytes"
    diff want_flags.txt flags.txt >diff.txt ||
        { cat diff.txt >&2; fail "the flags bytes differ from the plain listings of title_attr and box_attr (< expected, > found)"; }
    ;;
gg)
    # The header: "TMR SEGA" at $7FF0, region 6 (an export Game Gear) and
    # 32K at $7FFF, the sum of $0000-$7FEF at $7FFA.
    python3 - example.gg <<'EOF' || fail "example.gg has no valid TMR SEGA header"
import sys
rom = open(sys.argv[1], "rb").read()
assert len(rom) == 32768 and rom[0x7FF0:0x7FF8] == b"TMR SEGA" and rom[0x7FFF] == 0x6C
assert rom[0x7FFA] | rom[0x7FFB] << 8 == sum(rom[:0x7FF0]) & 0xFFFF
EOF
    recut_check "box box_attr" 0,48,16,6 example.gg
    # As the Master System's; the name table's rows 3-20, which the
    # window shows, hold the title. main.c draws the box at column 8, row
    # 9: the dump's row 6.
    run_mame gamegear example.gg
    picture=snap/shot.png
    mid_picture=snap/mid.png
    draw_over box 8 6
    cp title_attr.txt want_flags.txt
    draw_over box_attr 8 6 want_flags.txt
    [ -f flags.txt ] || fail "the emulator wrote no dump of the flags bytes"
    diff want_flags.txt flags.txt >diff.txt ||
        { cat diff.txt >&2; fail "the flags bytes differ from the plain listings of title_attr and box_attr (< expected, > found)"; }
    ;;
gb)
    recut_check "box box_attr" 0,48,16,6 example.gb example.gbc
    # shot_gb writes report.txt: the LCD's mode at each video write, the
    # sprite's moves. main.c and colour.c draw the box at map column 9,
    # row 12.
    "$emulator" example.gb dump.txt shot.ppm mid.ppm report.txt
    picture=shot.ppm
    mid_picture=mid.ppm
    draw_over box 9 12
    # The colour cartridge, run as a Game Boy Color: bank 0 of video
    # memory must hold the tiles as above, bank 1 the attributes that the
    # same rectangles of title_attr.map give, and the pictures
    # doc/example-gbc.png and -mid.png; its report's lines join the above.
    mkdir colour
    "$emulator" -c colour/attrs.txt example.gbc colour/dump.txt colour/shot.ppm colour/mid.ppm colour/report.txt
    sed 's/^ok /ok Color: /; t; s/^/Color: /' colour/report.txt >>report.txt
    cp title_attr.txt want_attr.txt
    draw_over box_attr 9 12 want_attr.txt
    diff want.txt colour/dump.txt >diff.txt ||
        { cat diff.txt >&2; fail "the Color's tiles (bank 0) differ from the plain listing of $rect (< expected, > found)"; }
    diff want_attr.txt colour/attrs.txt >diff.txt ||
        { cat diff.txt >&2; fail "the Color's attributes (bank 1) differ from the listings of title_attr and box_attr (< expected, > found)"; }
    check_picture colour/shot.ppm example-gbc
    check_picture colour/mid.ppm example-gbc-mid
    # Each program's PIECE cells must fit in the vertical blank on any
    # screen: the program again with the arrays it streams the worst, a
    # packed byte a cell, and PIECE cells wide, so that each row is a
    # piece of PIECE cells, under shot_gb -b.
    # $1 the program, $2 its cartridge, $3 the arrays, $4 shot_gb's other
    # flags, $5 what the figure is.
    gb_worst() {
        piece=$(sed -n 's/^#define PIECE \([0-9]*\) .*/\1/p' "$1")
        [ -n "$piece" ] || fail "$1 defines no PIECE"
        dir=worst-${1%.c}
        mkdir "$dir"
        cp Makefile crt0.s gb.h "$1" tiles.c title.map title_attr.map "$dir/"
        for name in $3; do
            python3 -c 'import sys; print("const unsigned char %s[] = {%s};" % (sys.argv[1],
                ",".join(str(i * 7 % 53) for i in range(int(sys.argv[2]) * 6))))' "$name" "$piece" >"$dir/$name.c"
            printf '#define %s_W %s\n#define %s_H 6\nextern const unsigned char %s[];\n' \
                "$name" "$piece" "$name" "$name" >"$dir/$name.h"
        done
        (cd "$dir" && PATH="$work/prefix/bin:$PATH" make "$2" >make.log 2>&1) ||
            { cat "$dir/make.log" >&2; fail "make $2 failed"; }
        # shellcheck disable=SC2086
        "$emulator" -b $4 "$dir/$2" "$dir/dump.txt" "$dir/shot.ppm" "$dir/mid.ppm" "$dir/report.txt"
        writes=$(grep 'video memory write' "$dir/report.txt")
        case $writes in
        ok*)
            echo "ok $1 in pieces of $piece single-cell runs, ${writes#ok }" >>report.txt
            figure "$piece cells a frame ($5)"
            ;;
        *) echo "$1's PIECE, $piece, overruns the vertical blank: $writes" >>report.txt ;;
        esac
    }
    gb_worst main.c example.gb box "" \
        "the Game Boy example's main loop after its VBlank interrupt, tilecut_stream_vram, single cells"
    gb_worst colour.c example.gbc "box box_attr" "-c worst-colour/attrs.txt" \
        "the Game Boy Color example's main loop after its VBlank interrupt, tiles then attributes, each by tilecut_stream_vram, single cells"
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
    recut_check box_attr 0,40,24,6 example.prg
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
