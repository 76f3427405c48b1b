#!/bin/sh
# Tests the Game Boy decoders of decoders/sm83/, linked from the library
# the build made, in ucsim's sz80 -t LR35902:
#   run.sh TILECUT SOURCE_DIR LIBRARY decoders|onefile|links
# decoders: harness.c runs every entry over every case of cases.c (the
#           test screen cut at 17 counts, random arrays whole and cut, a
#           count of 47 blocks of 256) and the streams over each split,
#           and leaves a verdict in memory, which this script reads;
# onefile:  the same with the one-file form, every entry in one file,
#           in place of the library: the tilecut_unpack.s the build wrote
#           beside LIBRARY, assembled with nothing beside it;
# links:    a program that calls one entry links only that entry's
#           module: the map holds no other entry, and the code grew by
#           that module's size alone; built with --sdcccall 0, a program
#           calling the entries does not link.
# sz80 exits 0 whatever happens, so everything is judged from its dumps.
set -eu
tilecut=$1
src=$2
lib=$3
mode=$4
here="$src/tests/decoders/sm83"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

inc="-I. -I$src/include -I$src/decoders/sm83 -I$here -I$src/tests/decoders"
sdcc_sm83() {
    # shellcheck disable=SC2086
    sdcc -msm83 $inc "$@"
}
sdasgb -o crt0.rel "$here/crt0.s"

# hex NUMBER: a hex number without 0x, in decimal.
hex() {
    echo $((0x$1))
}

case $mode in
decoders|onefile)
    if [ "$mode" = onefile ]; then
        sdasgb -o onefile.rel "${lib%/*}/tilecut_unpack.s"
        lib=onefile.rel
    fi
    map="$src/tests/fixtures/screen.map"
    "$tilecut" -c "$map" screen 0,0,32,30
    "$tilecut" "$map" screenp 0,0,32,30
    # The Game Boy decoders count in 256-cell blocks.
    awk -v expect=/dev/null -v edges="131 258 259 260 261 262" -v big=12001 \
        -f "$src/tests/decoders/cases.awk" screen.c screenp.c >cases.c
    for f in screen screenp cases; do
        sdcc_sm83 -c "$f.c" -o "$f.rel"
    done
    sdcc_sm83 -c "$here/harness.c" -o harness.rel
    sdcc_sm83 --no-std-crt0 --code-loc 0x200 --data-loc 0xa000 -o harness.ihx \
        crt0.rel harness.rel screen.rel screenp.rel cases.rel "$lib"
    # Code and constants must end below ucsim's unmapped 0x6000, the static
    # data below the big case's array.
    awk '
        function hex(s,  i, v) { s = tolower(s); v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        $2 == "s__GSFINAL" { s = hex($1) } $2 == "l__GSFINAL" { l = hex($1) }
        $2 == "s__DATA" { ds = hex($1) } $2 == "l__BSS" { bl = hex($1) } $2 == "s__BSS" { bs = hex($1) }
        END { if (s + l > 24576 || bs + bl > 41216) {
                  printf "run.sh: the program overlaps its buffers (code to 0x%x, data to 0x%x)\n",
                      s + l, bs + bl > "/dev/stderr"; exit 1 } }' harness.map
    cat >sim.cmd <<'EOF2'
load "harness.ihx"
run
dump /b xram 0xf100 0xf10f >verdict.bin
quit
EOF2
    timeout 300 sz80 -t LR35902 -C sim.cmd </dev/null >sim.log 2>&1 || {
        echo "run.sh: sz80 failed or ran too long" >&2
        tail -n 20 sim.log >&2
        exit 1
    }
    [ -s verdict.bin ] || { echo "run.sh: no verdict from sz80" >&2; tail -n 20 sim.log >&2; exit 1; }
    # shellcheck disable=SC2046
    set -- $(od -An -v -tu1 -N 6 verdict.bin)
    if [ "$1" != 90 ]; then
        echo "run.sh: the harness did not finish; it was at case $5 of cases.c" >&2
        tail -n 20 sim.log >&2
        exit 1
    fi
    if [ "$2" != 0 ]; then
        # The kinds of failure and the entries, as harness.c numbers them.
        what=$(echo "- result cells guard stack_pointer stream_src stream_left interleaved" |
            awk -v k="$(($4 & 15))" '{ print $(k + 1) }')
        entry=$(echo "tilecut_unpack tilecut_unpack_vram tilecut_stream_unpack tilecut_stream_vram" |
            awk -v k="$(($4 >> 4))" '{ print $(k + 1) }')
        splits="1 3 4 32 100 128 255 256 random one_call"
        split=$(echo "$splits" | awk -v k="$6" '{ print $(k + 1) }')
        echo "run.sh: $2 check(s) failed; the first in case $3 of cases.c: $entry, $what (stream split: $split)" >&2
        exit 1
    fi
    echo "run.sh: $(grep -c '^    {' cases.c) cases, each through the 4 entries and 10 splits: all as expected"
    ;;
links)
    "$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
    sdcc_sm83 -c screen.c -o screen.rel
    # code_size MAP: the bytes of _CODE, in hex.
    code_size() {
        awk '$2 == "l__CODE" { sub(/^0+/, "", $1); print ($1 == "" ? "0" : $1); exit }' "$1"
    }
    # A program for each entry, calling it alone, and one calling none.
    for entry in none tilecut_unpack tilecut_unpack_vram tilecut_stream_start tilecut_stream_unpack tilecut_stream_vram; do
        case $entry in
        none) call="" ;;
        tilecut_unpack|tilecut_unpack_vram) call="r = $entry(buf, 960, screen);" ;;
        tilecut_stream_start) call="$entry(&st, screen);" ;;
        *) call="$entry(&st, buf, 960);" ;;
        esac
        cat >"$entry.c" <<EOF2
#include "screen.h"
#include "tilecut_unpack.h"
#include "tilecut_sm83.h"
unsigned char buf[960];
tilecut_stream st;
unsigned int r;
void main(void) { $call }
EOF2
        sdcc_sm83 -c "$entry.c" -o "$entry.rel"
        sdcc_sm83 --no-std-crt0 --code-loc 0x200 --data-loc 0xa000 -o "$entry.ihx" \
            crt0.rel "$entry.rel" screen.rel "$lib"
        grep -o '_tilecut_[a-z_]*' "$entry.map" | sort -u >"$entry.syms"
    done
    base=$(code_size none.map)
    for entry in tilecut_unpack tilecut_unpack_vram tilecut_stream_start tilecut_stream_unpack tilecut_stream_vram; do
        module=${entry#tilecut_}
        if [ "$(cat "$entry.syms")" != "_$entry" ]; then
            echo "run.sh: a program calling $entry alone linked: $(tr '\n' ' ' <"$entry.syms")" >&2
            exit 1
        fi
        sdasgb -o "$module.rel" "$src/decoders/sm83/$module.s"
        sdcc_sm83 --no-std-crt0 --code-loc 0x200 --data-loc 0xa000 -o "only_$module.ihx" \
            crt0.rel "$entry.rel" screen.rel "$module.rel"
        want=$(($(hex "$(code_size "only_$module.map")") - $(hex "$base")))
        got=$(($(hex "$(code_size "$entry.map")") - $(hex "$base")))
        # The call itself is in both; the library's part must be the module's.
        if [ "$got" != "$want" ]; then
            echo "run.sh: $entry from the library adds $got bytes of code, its module alone $want" >&2
            exit 1
        fi
        echo "run.sh: $entry links its module alone ($got bytes with the call)"
    done
    # Built with --sdcccall 0, a program calling the five entries does not
    # link: each name it calls is the entry's with _sdcccall0 after it.
    {
        echo '#include "screen.h"'
        echo '#include "tilecut_unpack.h"'
        echo '#include "tilecut_sm83.h"'
        echo 'unsigned char buf[960];'
        echo 'tilecut_stream st;'
        echo 'void main(void) {'
        echo '    tilecut_unpack(buf, 960, screen); tilecut_unpack_vram(buf, 960, screen);'
        echo '    tilecut_stream_start(&st, screen);'
        echo '    tilecut_stream_unpack(&st, buf, 960); tilecut_stream_vram(&st, buf, 960);'
        echo '}'
    } >call0.c
    sdcc_sm83 --sdcccall 0 -c call0.c -o call0.rel
    if sdcc_sm83 --no-std-crt0 --code-loc 0x200 --data-loc 0xa000 -o call0.ihx \
        crt0.rel call0.rel screen.rel "$lib" >link0.log 2>&1; then
        echo "run.sh: a program built with --sdcccall 0 linked with the library" >&2
        exit 1
    fi
    for entry in tilecut_unpack tilecut_unpack_vram tilecut_stream_start tilecut_stream_unpack tilecut_stream_vram; do
        grep -q "Undefined Global '_${entry}_sdcccall0'" link0.log || {
            echo "run.sh: --sdcccall 0: no undefined _${entry}_sdcccall0 in the link's messages:" >&2
            cat link0.log >&2
            exit 1
        }
    done
    echo "run.sh: built with --sdcccall 0, a program calling the five entries fails to link"
    ;;
*)
    echo "run.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
