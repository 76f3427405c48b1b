#!/bin/sh
# The 6502 decoders, in sim65 and as built for a C64:
#   run.sh TILECUT SOURCE_DIR c|asm|port_store|c64
# c:          the C decoders of tilecut_unpack.h, compiled by cc65 -O, run
#             by check.c in sim65 against tilecut's plain listings.
# asm:        the same checks of each entry of decoders/6502/tilecut_unpack.s.
# port_store: the decoders to a port store the cells with no instruction
#             that reads the port first (sim65 cannot see such a read).
# c64:        the C64 example links with cl65 -t c64.
set -eu
tilecut=$1
src=$2
what=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
here=$src/tests/decoders/6502
inc="-I. -I$src/include"

# A whole map, 2048 cells below 64, from a fixed seed, of one kind:
# noise (a random cell each), runs (runs of 1 to 11 random cells), pairs
# (cells 0 and 1 at random).
random_map() {
    LC_ALL=C awk -v kind="$1" '
        function rnd(m) { s = (s * 69069 + 1) % 4294967296; return int(s / 65536) % m }
        BEGIN {
            s = 1987
            for (i = 0; i < 2048;) {
                if (kind == "noise") { v = rnd(64); n = 1 }
                else if (kind == "runs") { v = rnd(64); n = 1 + rnd(11) }
                else { v = rnd(2); n = 1 }
                for (; n > 0 && i < 2048; n--) { printf "%c", v; i++ }
            }
        }'
}

fixtures() {
    "$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
    "$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,30
    for kind in noise runs pairs; do
        random_map $kind >$kind.map
        "$tilecut" -c $kind.map $kind 0,0,32,64
        "$tilecut" $kind.map ${kind}p 0,0,32,64
    done
}

data="screen.c screenp.c noise.c noisep.c runs.c runsp.c pairs.c pairsp.c"

# Stores in the given assembly that read their target before writing:
# sta (zp),y (but to cc65's C stack) and indexed absolute stores.
reading_stores() {
    awk '{
        line = $0
        sub(/;.*/, "", line)
        n = split(line, w, /[ \t]+/)
        for (i = 1; i < n; i++) {
            op = tolower(w[i + 1])
            if (tolower(w[i]) ~ /^st[axy]$/ &&
                ((op ~ /\),y$/ && op != "(sp),y") || op ~ /^[^(].*,[xy]$/)) {
                print FILENAME ": " $0
                bad = 1
            }
        }
    } END { exit bad }' "$@"
}

case $what in
c)
    fixtures
    cp "$here/check.c" .
    # shellcheck disable=SC2086
    cl65 -t sim6502 -O $inc -o check.prg check.c $data
    sim65 check.prg
    ;;
asm)
    fixtures
    cp "$here/check.c" "$here/zp_entry.s" "$src/decoders/6502/tilecut_unpack.s" .
    # shellcheck disable=SC2086
    cl65 -t sim6502 -O -DHAND_WRITTEN $inc -o check.prg check.c zp_entry.s tilecut_unpack.s $data
    sim65 check.prg
    ;;
port_store)
    printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >impl.c
    cc65 -t nes -O -I"$src/include" -o impl.s impl.c
    awk '/^\.proc[ \t]+_tilecut_unpack_port:/, /^\.endproc/' impl.s >c_port.s
    sed -n '/^_tilecut_unpack_port:/,$p' "$src/decoders/6502/tilecut_unpack.s" >asm_port.s
    reading_stores c_port.s asm_port.s
    # and the stores that do reach the port are there to be checked
    grep -q 'sta[ 	]*(ptr1,x)' c_port.s || { echo "run.sh: no port store found in the C decoder" >&2; exit 1; }
    grep -q 'sta[ 	]*(port,x)' asm_port.s || { echo "run.sh: no port store found in the assembly" >&2; exit 1; }
    ;;
c64)
    # Any map will do for linking: the first 1000 cells of the sample.
    "$tilecut" -c "$src/sample/title.map" screen 0,0,1000,1
    cp "$src/decoders/6502/c64_screen.c" "$src/decoders/6502/tilecut_unpack.s" .
    # shellcheck disable=SC2086
    cl65 -t c64 -O $inc -m c64_screen.map -o c64_screen.prg c64_screen.c screen.c tilecut_unpack.s
    # A C64 program loads at $0801, and the decoder is the assembly one.
    [ "$(od -An -tx1 -N2 c64_screen.prg | tr -d ' ')" = 0108 ] || { echo "run.sh: c64_screen.prg does not load at \$0801" >&2; exit 1; }
    grep -q '^tilecut_unpack\.o:' c64_screen.map || { echo "run.sh: the assembly decoder was not linked" >&2; exit 1; }
    ;;
*)
    echo "run.sh: unknown check $what" >&2
    exit 2
    ;;
esac
