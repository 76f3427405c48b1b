#!/bin/sh
# The PC Engine example, built as a user does and run in MAME's pce:
#   pce.sh SOURCE_DIR BUILD_DIR MAME
# tilecut is installed to a fresh prefix, examples/pce copied from there
# to a fresh folder and built by a plain make with that tilecut on PATH,
# which must print no warning and write a 32K card. MAME runs it headless
# with pce.lua, which follows every write to the VDC through taps: the BAT
# it built must be the title's listing with the box's over it at column
# 4, row 12 (main.c's BOX_COL, BOX_ROW), each word's high byte 1 (main.c's
# HIGH: tiles 256 on) with the cell's palette from the attribute map's
# listing in its top four bits; every rule of pce.lua's report must hold;
# and its pictures, the box half drawn and drawn, must be
# doc/example-pce-mid.png and doc/example-pce.png pixel for pixel
# (TILECUT_UPDATE_SCREENSHOTS=1 writes them there instead). Then the
# example is built again with its VDC registers at $0000-$0003, where
# cc65 stores to zero page, which is RAM on the HuC6280: that BAT must
# fail the same check.
set -eu
src=$1
build=$2
mame=$3
here="$src/tests/examples"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$build/figures/example_pce.txt"

fail() {
    echo "pce.sh: $*" >&2
    exit 1
}

figure() {
    echo "figure: $*"
    mkdir -p "$build/figures"
    echo "figure: $*" >>"$build/figures/example_pce.txt"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -R "$work/prefix/share/tilecut/examples/pce" "$work/example"
cd "$work/example"
build_it() {
    if ! PATH="$work/prefix/bin:$PATH" make >make.log 2>&1; then
        cat make.log >&2
        fail "make failed"
    fi
    if grep -i 'warning' make.log >&2; then
        fail "make printed warnings"
    fi
    [ "$(wc -c <example.pce)" -eq 32768 ] || fail "example.pce is not 32K"
}
build_it

# The rectangles the Makefile cuts, as plain listings NAME.txt.
sed -n 's/^\t$(TILECUT) \(-c \)\{0,1\}\([^ ]*\) \([^ ]*\) \([^ ]*\)$/\2 \3 \4/p' Makefile >cuts.txt
while read -r map name rect; do
    "$work/prefix/bin/tilecut" "$map" "want_$name" "$rect"
    grep '^0x' "want_$name.c" >"$name.txt"
done <cuts.txt
for name in title title_attr box box_attr; do
    [ -s $name.txt ] || fail "the Makefile cuts no $name"
done

# want.txt: the BAT pce.lua must have built, in its bat.txt form.
python3 - <<'EOF'
def listing(name):
    return [[int(c, 16) for c in line.split(",")[:-1]] for line in open(name + ".txt").read().split()]
def word(tile, palette):
    return tile | (0x01 | (palette & 15) << 4 | palette >> 4) << 8
title, title_attr = listing("title"), listing("title_attr")
box, box_attr = listing("box"), listing("box_attr")
bat = [[word(t, p) for t, p in zip(r, a)] for r, a in zip(title, title_attr)]
for r, (cells, palettes) in enumerate(zip(box, box_attr)):
    bat[12 + r][4:4 + len(cells)] = [word(t, p) for t, p in zip(cells, palettes)]
assert len(bat) == 32 and all(len(r) == 32 for r in bat)
open("want.txt", "w").write("".join(" ".join("%04X" % w for w in r) + "\n" for r in bat))
EOF

. "$src/tests/consoles/mame.sh"
run_it() {
    rm -rf snap bat.txt report.txt
    if ! headless_mame "$mame" pce example.pce "$here/pce.lua" \
        -snapshot_directory "$work/example/snap" -snapname shot -snapsize 272x242 -nofilter; then
        cat mame.log >&2
        fail "mame pce failed"
    fi
    [ -f report.txt ] && [ -f bat.txt ] || { cat mame.log >&2; fail "pce.lua wrote no report"; }
}
run_it
cat report.txt
if grep -v '^ok \|^box: ' report.txt >&2; then
    fail "the run broke a rule above"
fi
if ! cmp -s bat.txt want.txt; then
    diff want.txt bat.txt >&2 || :
    fail "the BAT is not the title's listing with the box over it (want.txt, then bat.txt)"
fi
figure "pce box piece: $(sed -n 's/^box: //p' report.txt) from the status read"

. "$here/picture.sh"
check_picture snap/mid.png example-pce-mid
check_picture snap/shot.png example-pce

# The registers at $0000-$0003: cc65 writes them as zero page, the RAM at
# $2000 on this CPU, and the BAT must show it.
sed -i 's/0x0200)/0x0000)/; s/0x0202)/0x0002)/; s/0x0203)/0x0003)/' pce.h
grep -q '0x0002)' pce.h || fail "pce.h names its registers otherwise: the zero-page build was not made"
make clean >/dev/null
build_it
run_it
if cmp -s bat.txt want.txt; then
    fail "a build that writes the VDC as zero page passed the BAT check"
fi
echo "pce.sh: the build with its registers in zero page fails the BAT check, as it must"
