#!/bin/sh
# The 6502 decoders, in sim65 and as built for a C64:
#   run.sh TILECUT SOURCE_DIR c|asm|port_store|modules|c64 [LIBRARY]
# c:          the C decoders of tilecut_unpack.h, compiled by cc65 -O, run
#             by check.c in sim65 against tilecut's plain listings.
# asm:        the same checks of each entry of decoders/6502, linked from
#             LIBRARY (the tilecut_6502.lib the build made).
# port_store: the decoders to a port store the cells with no instruction
#             that reads the port first (sim65 cannot see such a read):
#             cc65's code of the header, the assembly, and SDCC's 6502
#             code of the header (SDCC 4.2 compiles for the 6502 but ships
#             no assembler for it, so its code is checked as written);
#             the entries to $2007 store to it absolute and never load
#             from it, and SDCC's calls of them are the port forms'.
# modules:    a program that calls one entry links only that entry's
#             module of LIBRARY.
# c64:        the C64 example links with cl65 -t c64 and the one-file form,
#             the tilecut_unpack.s the build wrote beside LIBRARY, with
#             nothing else of decoders/6502 beside it.
set -eu
tilecut=$1
src=$2
what=$3
lib=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
here=$src/tests/decoders/6502
inc="-I. -I$src/include"

. "$here/fixtures.sh"

data="screen.c screenp.c noise.c noisep.c runs.c runsp.c pairs.c pairsp.c"

# Stores in the given assembly that read their target before writing:
# sta (zp),y (but to cc65's C stack, or the assembly's stores to a
# stream's struct through sptr) and indexed absolute stores, in ca65's
# syntax and in SDCC's ([zp],y): reading_stores N FILE...: there must be
# exactly N of them (N > 0: the stores to a stream's struct in compiled
# code).
reading_stores() {
    allowed=$1
    shift
    awk -v allowed="$allowed" '
    {
        line = $0
        sub(/;.*/, "", line)
        n = split(line, w, /[ \t]+/)
        for (i = 1; i < n; i++) {
            op = tolower(w[i + 1])
            if (tolower(w[i]) ~ /^st[axy]$/ &&
                ((op ~ /[)\]],y$/ && op != "(sp),y" && op != "(sptr),y") || op ~ /^[^(\[].*,[xy]$/)) {
                found = found FILENAME ": " $0 "\n"
                ++count
            }
        }
    }
    END {
        if (count != allowed + 0) {
            printf "%s", found
            printf "run.sh: %d stores that read first, not %d\n", count, allowed + 0
            exit 1
        }
    }' "$@"
}

case $what in
c)
    fixtures
    cp "$here/check.c" .
    # shellcheck disable=SC2086
    cl65 -t sim6502 -C "$here/sim6502_ppu.cfg" -O $inc -o check.prg check.c $data
    sim65 check.prg
    ;;
asm)
    fixtures
    cp "$here/check.c" "$here/zp_entry.s" .
    # shellcheck disable=SC2086
    cl65 -t sim6502 -C "$here/sim6502_ppu.cfg" -O -DHAND_WRITTEN $inc -o check.prg check.c zp_entry.s $data "$lib"
    sim65 check.prg
    ;;
port_store)
    printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >impl.c
    cc65 -t nes -O -I"$src/include" -o impl.s impl.c
    awk '/^\.proc[ \t]+_tilecut_unpack_port:/, /^\.endproc/' impl.s >c_port.s
    awk '/^\.proc[ \t]+_tilecut_stream_port:/, /^\.endproc/' impl.s >c_stream.s
    reading_stores 0 c_port.s "$src/decoders/6502/unpack_port.s" "$src/decoders/6502/stream_port.s" \
        "$src/decoders/6502/unpack_ppu.s" "$src/decoders/6502/stream_ppu.s"
    # The C stream's only such stores are to the struct's four bytes.
    reading_stores 4 c_stream.s
    # and the stores that do reach the port are there to be checked
    for f in c_port.s c_stream.s; do
        grep -q 'sta[ 	]*(ptr1,x)' $f || { echo "run.sh: no port store found in $f" >&2; exit 1; }
    done
    for f in unpack_port.s stream_port.s; do
        grep -q 'sta[ 	]*(port,x)' "$src/decoders/6502/$f" || { echo "run.sh: no port store found in $f" >&2; exit 1; }
    done
    # The decoders to $2007 store to it absolute, and never load from it.
    for f in unpack_ppu.s stream_ppu.s; do
        grep -q 'sta[ 	]*PPUDATA$' "$src/decoders/6502/$f" || { echo "run.sh: no store to \$2007 found in $f" >&2; exit 1; }
        if grep -v '^[ 	]*;' "$src/decoders/6502/$f" | grep -qi '\(lda\|ldx\|ldy\|bit\|cmp\|inc\|dec\|asl\|lsr\|rol\|ror\|adc\|sbc\|and\|ora\|eor\)[ 	]*PPUDATA'; then
            echo "run.sh: $f reads \$2007" >&2
            exit 1
        fi
    done
    # SDCC's 6502 code: the port functions store the cells only through
    # tilecut_port_run_, with sta [zp,x].
    sdcc -mmos6502 -I"$src/include" -S -o sdcc.asm impl.c
    for f in tilecut_unpack_port tilecut_stream_port tilecut_port_run_; do
        awk -v f="_$f:" '$1 == f { on = 1; next } on && /^_[A-Za-z_0-9]+:/ { on = 0 } on' sdcc.asm >"sdcc_$f.s"
        [ -s "sdcc_$f.s" ] || { echo "run.sh: no $f in SDCC's code" >&2; exit 1; }
    done
    reading_stores 0 sdcc_tilecut_unpack_port.s sdcc_tilecut_port_run_.s
    reading_stores 4 sdcc_tilecut_stream_port.s
    grep -q 'sta[ 	]*\[\*_tilecut_port_,x\]' sdcc_tilecut_port_run_.s || { echo "run.sh: no port store found in SDCC's code" >&2; exit 1; }
    for f in tilecut_unpack_port tilecut_stream_port; do
        grep -q 'jsr[ 	]*_tilecut_port_run_' "sdcc_$f.s" || { echo "run.sh: SDCC's $f does not call tilecut_port_run_" >&2; exit 1; }
    done
    # Elsewhere than under cc65 the entries to $2007 are the port forms.
    printf '#include "tilecut_unpack.h"\ntilecut_stream s;\nconst unsigned char b[4];\nunsigned int f(void)\n{\n    tilecut_stream_ppu(&s, 32);\n    return tilecut_unpack_ppu(32, b);\n}\n' >fallback.c
    sdcc -mmos6502 -I"$src/include" -S -o fallback.asm fallback.c
    for f in tilecut_stream_port tilecut_unpack_port; do
        grep -q "\(jsr\|jmp\)[ 	]*_$f\$" fallback.asm || { echo "run.sh: SDCC's tilecut_*_ppu do not call $f" >&2; exit 1; }
    done
    grep -q 'ldx[ 	]*#0x20' fallback.asm && grep -q '#0x07' fallback.asm ||
        { echo "run.sh: SDCC's tilecut_*_ppu do not write to \$2007" >&2; exit 1; }
    ;;
modules)
    # Each entry alone: the modules linked are its own.
    "$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
    for row in tilecut_unpack:unpack tilecut_unpack_port:unpack_port \
        tilecut_stream_start:stream_start tilecut_stream_unpack:stream_unpack \
        tilecut_stream_port:stream_port tilecut_unpack_ppu:unpack_ppu tilecut_stream_ppu:stream_ppu \
        tilecut_unpack_vdc:vdc tilecut_stream_vdc:vdc tilecut_unpack_vdc_attr:vdc_attr tilecut_stream_vdc_attr:vdc_attr; do
        entry=${row%%:*}
        module=${row##*:}
        case $entry in
        tilecut_stream_start) call="tilecut_stream_start(&s, screen)" ;;
        tilecut_stream_ppu) call="tilecut_stream_ppu(&s, 32)" ;;
        tilecut_unpack_ppu) call="tilecut_unpack_ppu(32, screen)" ;;
        tilecut_unpack_vdc) call="tilecut_unpack_vdc(32, screen, 1)" ;;
        tilecut_stream_vdc) call="tilecut_stream_vdc(&s, 32, 1)" ;;
        tilecut_unpack_vdc_attr) call="tilecut_unpack_vdc_attr(32, screen, screen, 1)" ;;
        tilecut_stream_vdc_attr) call="tilecut_stream_vdc_attr(&s, &s, 32, 1)" ;;
        tilecut_stream_*) call="$entry(&s, cells, 32)" ;;
        *) call="$entry(cells, 32, screen)" ;;
        esac
        printf '#include "screen.h"\n#include "tilecut_pce.h"\nunsigned char cells[32];\ntilecut_stream s;\nint main(void) { %s; return 0; }\n' "$call" >one.c
        # shellcheck disable=SC2086
        cl65 -t sim6502 -O $inc -I"$src/decoders/6502" -m one.map -o one.prg one.c screen.c "$lib"
        linked=$(sed -n 's/^.*tilecut_6502\.lib(\(.*\)):$/\1/p' one.map | tr '\n' ' ')
        [ "$linked" = "$module.o " ] ||
            { echo "run.sh: a call of $entry linked: $linked" >&2; exit 1; }
    done
    ;;
c64)
    # Any screen will do for linking: the C64 example's (the sample's
    # first 1000 cells reach its NES attribute table, which does not pack).
    "$tilecut" -c "$src/examples/c64/title.map" screen 0,0,1000,1
    cp "$src/decoders/6502/c64_screen.c" "${lib%/*}/tilecut_unpack.s" .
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
