#!/bin/sh
# The NES cartridge that draws a packed 32 x 30 screen with the picture on
# (nes/stream_crt0.s, nes/stream_main.c): a piece of the screen each frame
# from the NMI, in vertical blank. Runs it in MAME with nes_vblank.lua,
# which fails when a write to $2006-$2007 falls outside vertical blank and
# prints how many cycles were left, and compares the nametable and the
# bytes the stream used with tilecut's listings, once for each RUN:
#   nes_stream.sh TILECUT SOURCE_DIR STREAM MAME LIBRARY RUN...
# STREAM:
#   c:      the NMI calls C that streams with the header's tilecut_stream_port
#   port_c: the same C, with tilecut_stream_port of LIBRARY (tilecut_6502.lib)
#   ppu_c:  the same C, with tilecut_stream_ppu of LIBRARY
#   port:   the NMI streams with tilecut_stream_port_zp of LIBRARY
#   ppu:    the NMI streams with tilecut_stream_ppu_zp of LIBRARY
# RUN: CELLS:SCREEN, CELLS cells a frame of SCREEN: fixture
# (tests/fixtures/screen.map), or single: a screen of single-cell runs
# only, 960 packed bytes, the costliest a cell.
#   nes_stream.sh TILECUT SOURCE_DIR splits MAME LIBRARY
# runs nes/ppu_splits.c instead, with the picture off: the decoders to
# $2007 of LIBRARY, the streams in pieces of every size of the stream
# tests' table, every write to $2007 tapped (nes/ppu_writes.lua), and each
# pass must be the plain listing, cell for cell, with no read of $2007.
set -eu
tilecut=$1
src=$2
decoder=$3
mame=$4
lib=$5
shift 5
here="$src/tests/consoles"
figures="$(cd "$(dirname "$tilecut")" && pwd)/figures/console_nes_stream_$decoder.txt"
mkdir -p "${figures%/*}"
rm -f "$figures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/nes/stream_crt0.s" "$here/nes/stream_main.c" .
inc="-I. -I$src/include"
. "$here/mame.sh"
. "$here/screens.sh"

if [ "$decoder" = splits ]; then
    "$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
    "$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,30
    cells=$(grep '^0x' screenp.c | tr -d ',\n' | sed 's/0x//g')
    {
        echo "used $(grep '^0x' screen.c | tr ',' '\n' | grep -c '^0x')"
        # 13 splits, each with the C and the zero-page entry, then the
        # two one-shot entries
        seq 28 | sed "s/.*/$cells/"
    } >want.txt
    cp "$here/nes/crt0.s" "$here/nes/ppu_splits.c" "$src/tests/decoders/6502/zp_entry.s" .
    # shellcheck disable=SC2086
    cl65 -t nes -O $inc --asm-include-dir "$src" -o test.nes crt0.s ppu_splits.c zp_entry.s screen.c "$lib"
    if ! headless_mame "$mame" nes test.nes "$here/nes/ppu_writes.lua"; then
        cat mame.log >&2
        echo "nes_stream.sh: the cartridge (splits) failed in MAME" >&2
        exit 1
    fi
    if ! cmp -s want.txt writes.txt; then
        echo "nes_stream.sh: the writes to \$2007 differ from the listing:" >&2
        diff want.txt writes.txt | cut -c1-120 | head -20 >&2
        exit 1
    fi
    echo "$(($(wc -l <writes.txt) - 1)) passes of the screen through \$2007, each the listing; no read of \$2007"
    exit 0
fi

for run in "$@"; do
    cells=${run%%:*}
    screen=${run##*:}
    cut_screen "$screen" 30
    # cc65's nes.cfg and runtime; the example's start-up, which
    # stream_crt0.s includes; the library, if any, last.
    case $decoder in
    c) flags="-DTILECUT_UNPACK_IMPLEMENTATION -DC_STREAM --asm-define C_STREAM" use= ;;
    port_c) flags="-DC_STREAM --asm-define C_STREAM" use=$lib ;;
    ppu_c) flags="-DC_STREAM -DPPU_C --asm-define C_STREAM" use=$lib ;;
    port) flags="--asm-define PORT_ZP" use=$lib ;;
    ppu) flags="" use=$lib ;;
    *)
        echo "nes_stream.sh: unknown stream $decoder" >&2
        exit 2
        ;;
    esac
    rm -f dump.txt timing.txt
    # shellcheck disable=SC2086
    cl65 -t nes -O $inc --asm-include-dir "$src" --asm-define PIECE="$cells" -DCELLS="$cells" \
        $flags -o test.nes stream_crt0.s stream_main.c screen.c $use
    status=0
    headless_mame "$mame" nes test.nes "$here/nes_vblank.lua" || status=$?
    echo "$decoder stream, $cells cells a frame, $screen screen:"
    [ ! -f timing.txt ] || cat timing.txt
    if [ $status -ne 0 ]; then
        cat mame.log >&2
        echo "nes_stream.sh: the cartridge ($decoder stream, $cells cells a frame, $screen screen) failed in MAME" >&2
        exit 1
    fi
    if ! diff want.txt dump.txt >diff.txt; then
        echo "nes_stream.sh: the nametable or report differs from the listings (< expected, > found):" >&2
        cat diff.txt >&2
        exit 1
    fi
    # Shown, and kept beside the tilecut built for bench/figures.py.
    echo "figure: $cells cells a frame ($decoder stream from the NMI, $screen screen, every write in vertical blank)" |
        tee -a "$figures"
done
