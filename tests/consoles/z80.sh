#!/bin/sh
# Z80 machines whose video chip takes the cells through I/O ports, in MAME
# headless, with the decoders of the one-file form FILE, the build's
# decoders/z80/tilecut_unpack.s (asm), or of include/tilecut_unpack.h (c):
#   z80.sh TILECUT SOURCE_DIR sg1000_paced|gamegear[_stream] MAME asm FILE
#   z80.sh TILECUT SOURCE_DIR sg1000_paced|gamegear[_stream] MAME c
# sg1000_paced: sg1000/paced.c draws the packed 32 x 24 screen with the
#   display on through tilecut_unpack_io_paced; no two outs to the data
#   port may come less than 29 T-states apart.
# gamegear: gamegear/main.c fills the 32 x 28 two-byte name table through
#   tilecut_unpack_io2, each cell followed by the flags byte 0x08.
# _stream: the same with tilecut_stream_io_paced and tilecut_stream_io2,
#   in calls of many sizes (the programs built with -DSTREAM).
# All: the name table must hold the plain listing, the byte past it (the
# sprite table's first, $D0) must stay, and the decoder must report all
# the packed bytes used. z80_vdp.lua reads the machine and writes dump.txt.
set -eu
tilecut=$1
src=$2
test=$3
mame=$4
decoder=$5
onefile=${6:-}
here="$src/tests/consoles"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

stream=""
case $test in
*_stream) stream=-DSTREAM ;;
esac
case ${test%_stream} in
sg1000_paced) machine=sg1000 rows=24 program="$here/sg1000/paced.c" ;;
gamegear) machine=gamegear rows=28 program="$here/gamegear/main.c" ;;
*) echo "z80.sh: unknown test $test" >&2; exit 2 ;;
esac

"$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,$rows
"$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,$rows
cells=$((32 * rows))
{
    echo "used $(grep '^0x' screen.c | tr ',' '\n' | grep -c '^0x')"
    grep '^0x' screenp.c
    [ "$machine" = gamegear ] && echo "flags 0x08"
    echo "past 0xd0"
    # One out for the sprite table's byte, then the cells (with their flags).
    if [ "$machine" = gamegear ]; then
        echo "writes $((1 + 2 * cells))"
    else
        echo "writes $((1 + cells))"
    fi
} >want.txt

cp "$program" .
# The start-up is the SG-1000 example's, for the Game Gear too.
cp "$src/examples/sg1000/crt0.s" .
sdasz80 -o crt0.rel crt0.s
case $decoder in
asm)
    def=""
    sdasz80 -o tilecut_unpack.rel "$onefile"
    decoder_rel=tilecut_unpack.rel
    ;;
c)
    def=-DTILECUT_UNPACK_IMPLEMENTATION
    decoder_rel=""
    ;;
*) echo "z80.sh: unknown decoder $decoder" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086
sdcc -mz80 -I. -I"$src/include" $def $stream -c "$(basename "$program")" -o main.rel
sdcc -mz80 -c screen.c -o screen.rel
# Code from $0080, after the restart and interrupt entries; variables
# after the report at $C000.
# shellcheck disable=SC2086
sdcc -mz80 --no-std-crt0 --code-loc 0x0080 --data-loc 0xC010 -o test.ihx \
    crt0.rel main.rel screen.rel $decoder_rel
makebin -s 32768 test.ihx test.rom

. "$here/mame.sh"
if ! headless_mame "$mame" "$machine" test.rom "$here/z80_vdp.lua"; then
    cat mame.log >&2
    echo "z80.sh: mame $machine failed" >&2
    exit 1
fi

gap=$(sed -n 's/^gap //p' dump.txt)
if ! grep -v '^gap ' dump.txt | diff want.txt - >diff.txt; then
    echo "z80.sh: $test ($decoder decoder): video memory, outs or report differ from the listings (< expected, > found):" >&2
    cat diff.txt >&2
    exit 1
fi
if [ "$machine" = sg1000 ] && [ "$gap" -lt 29 ]; then
    echo "z80.sh: $test ($decoder decoder): two outs to the data port $gap T-states apart, fewer than 29" >&2
    exit 1
fi
echo "z80.sh: $test ($decoder decoder): the name table as listed, $cells cells, the least gap between outs $gap T-states"
