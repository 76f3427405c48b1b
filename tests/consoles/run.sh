#!/bin/sh
# Builds a test cartridge that puts the packed 32 x 30 test screen (32 x 24
# on the SG-1000) into a console's video memory, runs it headless in an
# emulator, and compares
# that memory, and the number of packed bytes the decoder reports it used,
# with what tilecut's plain and packed listings say:
#   run.sh TILECUT SOURCE_DIR nes|sg1000|gb c|asm EMULATOR [FILE]
# c:   the decoder of include/tilecut_unpack.h, compiled with the program.
# asm: the hand-written decoder of the console's CPU in decoders/, as its
#      one-file form FILE (the build's decoders/CPU/tilecut_unpack.s).
# EMULATOR: mame for nes and sg1000; for gb the run_gb program built
# beside the tests.
set -eu
tilecut=$1
src=$2
machine=$3
decoder=$4
emulator=$5
onefile=${6:-}
here="$src/tests/consoles"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The SG-1000's name table is 32 x 24; the sprite table follows it.
rows=30
[ "$machine" = sg1000 ] && rows=24
"$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,$rows
"$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,$rows
# What the cartridge must report: the packed bytes, all of them used, and
# the cells of the plain listing.
{
    echo "used $(grep '^0x' screen.c | tr ',' '\n' | grep -c '^0x')"
    grep '^0x' screenp.c
} >want.txt

cp "$here/$machine/main.c" .
# The SG-1000's start-up is the example's; the others have their own (the
# Game Boy's includes the example's, and is assembled where it is; the
# NES's includes the example's from the source folder).
if [ "$machine" = sg1000 ]; then
    cp "$src/examples/sg1000/crt0.s" .
else
    cp "$here/$machine/crt0.s" .
fi
inc="-I. -I$src/include"
case $decoder in
c)
    def=-DTILECUT_UNPACK_IMPLEMENTATION
    asm=""
    ;;
asm)
    def=""
    case $machine in
    nes) asm=6502 ;;
    sg1000) asm=z80 ;;
    *) echo "run.sh: no hand-written decoder for $machine" >&2; exit 2 ;;
    esac
    cp "$onefile" tilecut_unpack.s
    ;;
*)
    echo "run.sh: unknown decoder $decoder" >&2
    exit 2
    ;;
esac

# MAME's log is shown only when the run fails. mame.lua writes dump.txt
# and ends it.
. "$here/mame.sh"
run_mame() {
    if ! headless_mame "$emulator" "$1" "$2" "$here/mame.lua"; then
        cat mame.log >&2
        echo "run.sh: mame $1 failed" >&2
        exit 1
    fi
}

# shellcheck disable=SC2086
case $machine in
nes)
    # cc65's nes.cfg and runtime, the example's start-up and iNES header
    # (nes/crt0.s includes it).
    cl65 -t nes -O $inc $def --asm-include-dir "$src" -o test.nes crt0.s main.c screen.c ${asm:+tilecut_unpack.s}
    run_mame nes test.nes
    ;;
sg1000)
    sdasz80 -o crt0.rel crt0.s
    sdcc -mz80 $inc $def -c main.c -o main.rel
    sdcc -mz80 -c screen.c -o screen.rel
    [ -z "$asm" ] || sdasz80 -o tilecut_unpack.rel tilecut_unpack.s
    # Code from $0080, after the restart and interrupt entries; variables
    # after the report at $C000.
    sdcc -mz80 --no-std-crt0 --code-loc 0x0080 --data-loc 0xC010 -o test.ihx \
        crt0.rel main.rel screen.rel ${asm:+tilecut_unpack.rel}
    makebin -s 32768 test.ihx test.sg
    run_mame sg1000 test.sg
    ;;
gb)
    sdasgb -o crt0.rel "$here/gb/crt0.s"
    sdcc -msm83 $inc $def -c main.c -o main.rel
    sdcc -msm83 -c screen.c -o screen.rel
    # Code after the cartridge header; variables after the report at $C000.
    sdcc -msm83 --no-std-crt0 --code-loc 0x0150 --data-loc 0xC010 -o test.ihx crt0.rel main.rel screen.rel
    # makebin -Z writes the header: the logo, which libmgba, like the boot
    # ROM, wants to see before it runs a cartridge, and the checksums.
    makebin -Z test.ihx test.gb
    "$emulator" test.gb dump.txt
    ;;
*)
    echo "run.sh: unknown machine $machine" >&2
    exit 2
    ;;
esac

if ! diff want.txt dump.txt >diff.txt; then
    echo "run.sh: $machine ($decoder decoder): video memory or report differs from the listings (< expected, > found):" >&2
    cat diff.txt >&2
    exit 1
fi
