#!/bin/sh
# A frame interrupt handler in C that streams a piece of the packed
# 32 x 24 screen each frame (sg1000/isr.c, with the start-up of
# examples/sg1000/crt0.s, its frame entry a jump to isr), in MAME with
# isr.lua, which fails when an out comes after the vertical blank or the
# handler is entered again; the name table and the bytes the stream used
# must equal tilecut's listings. For each RUN:
#   isr.sh TILECUT SOURCE_DIR MAME ONEFILE STREAM RUN...
# STREAM: io or io_paced (SG-1000), io2 (Mark III, sg1000m3), with the
# decoders of ONEFILE (the build's decoders/z80/tilecut_unpack.s);
# RUN: CELLS:SCREEN, CELLS cells a frame of SCREEN: fixture
# (tests/fixtures/screen.map), or single: a screen of single-cell runs
# only, the costliest a cell.
#   isr.sh TILECUT SOURCE_DIR MAME ONEFILE plain
# builds the handler as __interrupt alone, which SDCC starts with ei:
# isr.lua must find it entered again, at once, while the chip still
# holds its interrupt line.
set -eu
tilecut=$1
src=$2
mame=$3
onefile=$4
stream=$5
shift 5
here="$src/tests/consoles"
figures="$(cd "$(dirname "$tilecut")" && pwd)/figures/console_isr_$stream.txt"
mkdir -p "${figures%/*}"
rm -f "$figures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
. "$here/mame.sh"
. "$here/screens.sh"
# The example's start-up, its frame entry at $0038 a jump to the C handler.
sed '/;; screen: begin/,/;; screen: end/c\
        .globl  _isr\
        jp      _isr' "$src/examples/sg1000/crt0.s" >isr_crt0.s
grep -q '^        jp      _isr$' isr_crt0.s || { echo "isr.sh: no frame entry found in examples/sg1000/crt0.s" >&2; exit 1; }
sdasz80 -o isr_crt0.rel isr_crt0.s
sdasz80 -o tilecut_unpack.rel "$onefile"

# build DEFINES...: test.rom from the screen cut last and sg1000/isr.c.
build() {
    sdcc -mz80 -I. -I"$src/include" "$@" -c "$here/sg1000/isr.c" -o isr.rel
    sdcc -mz80 -c screen.c -o screen.rel
    sdcc -mz80 --no-std-crt0 --code-loc 0x0080 --data-loc 0xC010 -o test.ihx \
        isr_crt0.rel isr.rel screen.rel tilecut_unpack.rel
    makebin -s 32768 test.ihx test.rom
}

case $stream in
io) machine=sg1000 define=-DSTREAM_IO ;;
io_paced) machine=sg1000 define=-DSTREAM_IO_PACED ;;
io2) machine=sg1000m3 define=-DSTREAM_IO2 ;;
plain)
    "$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,24
    build -DSTREAM_IO -DPLAIN_INTERRUPT -DCELLS=228
    if headless_mame "$mame" sg1000 test.rom "$here/isr.lua"; then
        echo "isr.sh: the handler declared __interrupt alone ran as it should not" >&2
        exit 1
    fi
    grep -q 'entries of the handler less than a frame after the one before' mame.log || {
        cat mame.log >&2
        echo "isr.sh: the handler declared __interrupt alone failed, but not by entering itself again" >&2
        exit 1
    }
    echo "__interrupt alone: $(grep -A1 'entries of the handler' mame.log | tr -s ' \n' ' ')"
    exit 0
    ;;
*)
    echo "isr.sh: unknown stream $stream" >&2
    exit 2
    ;;
esac

for run in "$@"; do
    cells=${run%%:*}
    screen=${run##*:}
    cut_screen "$screen" 24
    {
        [ "$machine" != sg1000m3 ] || echo "flags 0x00"
        # The sprite table's first byte, $D0, past the SG-1000's name
        # table; the Mark III's is followed by its unused rows, 0.
        if [ "$machine" = sg1000 ]; then echo "past 0xd0"; else echo "past 0x00"; fi
    } >>want.txt
    build "$define" -DCELLS="$cells"
    rm -f dump.txt timing.txt
    status=0
    headless_mame "$mame" "$machine" test.rom "$here/isr.lua" || status=$?
    echo "tilecut_stream_$stream from a C frame interrupt, $cells cells a frame, $screen screen:"
    [ ! -f timing.txt ] || cat timing.txt
    if [ $status -ne 0 ]; then
        cat mame.log >&2
        echo "isr.sh: the cartridge ($stream, $cells cells a frame, $screen screen) failed in MAME" >&2
        exit 1
    fi
    if ! diff want.txt dump.txt >diff.txt; then
        echo "isr.sh: the name table or report differs from the listings (< expected, > found):" >&2
        cat diff.txt >&2
        exit 1
    fi
    # Shown, and kept beside the tilecut built for bench/figures.py.
    echo "figure: $cells cells a frame ($machine, tilecut_stream_$stream from a C frame interrupt, $screen screen, every out in vertical blank)" |
        tee -a "$figures"
done
