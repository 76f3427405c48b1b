#!/bin/sh
# Builds a Game Boy test cartridge with the hand-written decoders of
# decoders/sm83/ (linked from the library the build made), runs it under
# libmgba, and compares the background map at $9800 and the packed bytes
# the decoder reports used with tilecut's plain and packed listings:
#   run_sm83.sh TILECUT SOURCE_DIR LIBRARY RUN_GB off|vram|stream
# off:    main.c, tilecut_unpack with the LCD off;
# vram:   lcd_on.c, tilecut_unpack_vram in one call with the LCD on;
# stream: lcd_on.c -DSTREAM, tilecut_stream_vram a piece a frame.
set -eu
tilecut=$1
src=$2
lib=$3
run_gb=$4
mode=$5
here="$src/tests/consoles/gb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
"$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,30
{
    echo "used $(grep '^0x' screen.c | tr ',' '\n' | grep -c '^0x')"
    grep '^0x' screenp.c
} >want.txt

case $mode in
off) prog=main.c def="" ;;
vram) prog=lcd_on.c def="" ;;
stream) prog=lcd_on.c def=-DSTREAM ;;
*) echo "run_sm83.sh: unknown mode $mode" >&2; exit 2 ;;
esac
sdasgb -o crt0.rel "$here/crt0.s"
# shellcheck disable=SC2086
sdcc -msm83 -I. -I"$src/include" -I"$src/decoders/sm83" $def -c "$here/$prog" -o main.rel
sdcc -msm83 -c screen.c -o screen.rel
# Code after the cartridge header; variables after the report and hooks.
sdcc -msm83 --no-std-crt0 --code-loc 0x0150 --data-loc 0xC010 -o test.ihx crt0.rel main.rel screen.rel "$lib"
makebin -Z test.ihx test.gb
"$run_gb" test.gb dump.txt

if ! diff want.txt dump.txt >diff.txt; then
    lost=$(grep -o '0xff' dump.txt | wc -l)
    echo "run_sm83.sh: $mode: the background map or report differs from the listings, $lost cells left at 0xff (< expected, > found):" >&2
    cat diff.txt >&2
    exit 1
fi
echo "run_sm83.sh: $mode: the background map holds the plain listing"
