#!/bin/sh
# The PC Engine's entries of tilecut_6502.lib on MAME's pce:
#   run.sh TILECUT SOURCE_DIR LIBRARY MAME
# builds check_vdc.c with the maps of tests/decoders/6502/fixtures.sh into
# a HuCard, three times (the one-shot entries, the streams of one high
# byte, those of an attribute map), and runs each headless; its report (check_vdc.lua writes it) must say PASS. Then the entries' stores must be absolute (`a:`) and
# never a load from the port: a zero-page `sta $02` writes RAM on the
# HuC6280.
set -eu
tilecut=$1
src=$2
lib=$3
mame=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
here=$src/tests/decoders/6502/pce
fail() {
    echo "run.sh: $*" >&2
    exit 1
}

. "$src/tests/decoders/6502/fixtures.sh"
fixtures

. "$src/tests/consoles/mame.sh"
for group in 1 2 3; do
    # From copies: cl65 writes each object beside its source.
    cp "$here/crt0.s" "$here/check_vdc.c" "$here/zp_vdc.s" "$here/zp_streams.s" .
    cl65 -t pce -C "$here/pce.cfg" -O -DGROUP=$group -I. -I"$src/include" -I"$src/decoders/6502" -o check_vdc.pce \
        crt0.s check_vdc.c zp_vdc.s zp_streams.s screen.c screenp.c noise.c noisep.c runs.c runsp.c pairs.c pairsp.c "$lib"
    [ "$(wc -c <check_vdc.pce)" -eq 32768 ] || fail "check_vdc.pce is not 32K"
    rm -f report.txt
    headless_mame "$mame" pce check_vdc.pce "$here/check_vdc.lua" || { cat mame.log >&2; fail "mame pce failed"; }
    cat report.txt
    grep -q '^PASS ' report.txt || fail "the entries on the VDC failed"
done

# Every store to the port is `sta a:` or `sty a:`, and nothing loads from it.
for f in vdc.s vdc_attr.s; do
    code=$(sed 's/;.*//; s/[ 	]*$//' "$src/decoders/6502/$f")
    echo "$code" | grep -q 'sta a:VDC_LO$' || fail "$f: no sta a:VDC_LO"
    echo "$code" | grep -q 'sty a:VDC_HI$' || fail "$f: no sty a:VDC_HI"
    if echo "$code" | grep -i 'VDC_\(LO\|HI\)' | grep -qvi 'st[ay][ 	]*a:VDC_\(LO\|HI\)$'; then
        fail "$f: VDC_LO or VDC_HI used other than by an absolute store"
    fi
done
