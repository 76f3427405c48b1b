#!/bin/sh
# The NES cartridge that draws the packed 32 x 30 test screen with the
# picture on (nes/stream_crt0.s, nes/stream_main.c): a piece of the screen
# each frame from the NMI, in vertical blank. Runs it in MAME with
# nes_vblank.lua, which fails when a write to $2006-$2007 falls outside
# vertical blank, and compares the nametable and the bytes the stream
# used with tilecut's listings:
#   nes_stream.sh TILECUT SOURCE_DIR c|asm MAME LIBRARY [CELLS]
# c:   the header's C tilecut_stream_port, CELLS cells a frame (default 6).
# asm: tilecut_stream_port_zp of LIBRARY (tilecut_6502.lib), 64 a frame.
set -eu
tilecut=$1
src=$2
decoder=$3
mame=$4
lib=$5
cells=${6:-6}
here="$src/tests/consoles"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
"$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,30
{
    echo "used $(grep '^0x' screen.c | tr ',' '\n' | grep -c '^0x')"
    grep '^0x' screenp.c
} >want.txt

cp "$here/nes/stream_crt0.s" "$here/nes/stream_main.c" .
inc="-I. -I$src/include"
case $decoder in
c)
    # shellcheck disable=SC2086
    cl65 -t nes -O $inc -DTILECUT_UNPACK_IMPLEMENTATION -DC_STREAM -DCELLS="$cells" \
        --asm-define C_STREAM -o test.nes stream_crt0.s stream_main.c screen.c
    ;;
asm)
    # shellcheck disable=SC2086
    cl65 -t nes -O $inc -o test.nes stream_crt0.s stream_main.c screen.c "$lib"
    ;;
*)
    echo "nes_stream.sh: unknown decoder $decoder" >&2
    exit 2
    ;;
esac

. "$here/mame.sh"
status=0
headless_mame "$mame" nes test.nes "$here/nes_vblank.lua" || status=$?
[ ! -f timing.txt ] || cat timing.txt
if [ $status -ne 0 ]; then
    cat mame.log >&2
    echo "nes_stream.sh: the cartridge ($decoder stream) failed in MAME" >&2
    exit 1
fi
if ! diff want.txt dump.txt >diff.txt; then
    echo "nes_stream.sh: the nametable or report differs from the listings (< expected, > found):" >&2
    cat diff.txt >&2
    exit 1
fi
