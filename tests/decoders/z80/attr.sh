#!/bin/sh
# Tests the two-array entries (tilecut_stream_io2_attr,
# tilecut_unpack_io2_attr) in ucsim's sz80 over attr.py's cases:
#   attr.sh TILECUT SOURCE_DIR LIB|header|header_sdcccall0
# LIB: those of the library LIB, with IY checked, and that a program
# calling one of them links its module alone; header: the C versions of
# tilecut_unpack.h, as sdcc -mz80 compiles them by default and with
# --sdcccall 0.
# attr.c checks the streams' places, the stack and IY itself and leaves a
# verdict in memory; sz80 records every out to the port, and this script
# compares them with the tile and flags pairs of the plain listings.
set -eu
tilecut=$1
src=$2
lib=$3
here="$src/tests/decoders/z80"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

inc="-I. -I$src/include -I$here"
case $lib in
header) flags="" ;;
header_sdcccall0) flags="--sdcccall 0" ;;
*) flags="--reserve-regs-iy -DCHECK_IY" ;;
esac
sdcc_z80() {
    # shellcheck disable=SC2086
    sdcc -mz80 $flags $inc "$@"
}

map="$src/tests/fixtures/screen.map"
"$tilecut" -c "$map" screen 0,0,32,30
"$tilecut" "$map" screenp 0,0,32,30
python3 "$here/attr.py" screen.c screenp.c data.c expect.txt
for f in screen data; do
    sdcc_z80 -c "$f.c" -o "$f.rel"
done
sdcc_z80 -c "$here/attr.c" -o attr.rel
decoder=$lib
case $lib in
header*)
    printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >decoder.c
    sdcc_z80 -c decoder.c -o decoder.rel
    decoder=decoder.rel
    ;;
esac
sdcc_z80 --code-loc 0x200 --data-loc 0xe400 -o attr.ihx attr.rel screen.rel data.rel "$decoder"
outs=$(wc -l <expect.txt)

# A write breakpoint's condition sees the port as it was before the out:
# log entry k (from 0) holds out k - 1; the last out is added at the end.
cat >sim.cmd <<EOF
load "attr.ihx"
memory create chip lio2 2097152 8
variables[0]=0
break outputs w 0xba if "(lio2[variables[0]++]=outputs[0xba],0)"
run
lio2[variables[0]]=outputs[0xba]
dump /b rom 0xf100 0xf10f >verdict.bin
dump /b lio2 1 $outs >io2.bin
expression variables[0]
quit
EOF
timeout 600 sz80 -C sim.cmd </dev/null >sim.log 2>&1 || {
    echo "attr.sh: sz80 failed or ran too long" >&2
    tail -n 20 sim.log >&2
    exit 1
}
[ -s verdict.bin ] || { echo "attr.sh: no verdict from sz80" >&2; tail -n 20 sim.log >&2; exit 1; }
# shellcheck disable=SC2046
set -- $(od -An -v -tu1 -N 5 verdict.bin)
if [ "$1" != 90 ]; then
    echo "attr.sh: the harness did not finish" >&2
    tail -n 20 sim.log >&2
    exit 1
fi
if [ "$2" != 0 ]; then
    what=$(echo "- tiles_src flags_src stack_pointer count_0_changed_a_stream one_shot_result iy_changed" |
        awk -v k="$5" '{ print $(k + 1) }')
    kind=$(echo "split_at_cell schedule one_shot_case" | awk -v k="$3" '{ print $(k + 1) }')
    echo "attr.sh: $2 check(s) failed; the first: $kind $4: $what" >&2
    exit 1
fi
n=$(sed -n '/^expression variables/{n;p}' sim.log)
[ "$n" = "$outs" ] || { echo "attr.sh: $n outs, expected $outs" >&2; exit 1; }
od -An -v -tx1 io2.bin | tr -s ' ' '\n' | sed '/^$/d' >io2.txt
if ! cmp -s io2.txt expect.txt; then
    awk 'FILENAME == ARGV[1] { got[FNR] = $0; next }
        !(FNR in got) || got[FNR] != $0 {
            printf "attr.sh: out %d (cell %d, its %s) is %s, expected %s\n", FNR - 1, int((FNR - 1) / 2),
                (FNR % 2) ? "tile" : "flags", (FNR in got) ? got[FNR] : "missing", $0 > "/dev/stderr"; exit }' \
        io2.txt expect.txt
    exit 1
fi

case $lib in
header*)
    echo "attr.sh: $lib: $(grep -c '^    { sched' data.c) schedules, 121 splits and 3 one-shot calls, $((outs / 2)) cells with their flags: all as expected"
    exit 0
    ;;
esac
# A program calling one entry links its module of the library alone (the
# stream also tilecut_stream_io2's, whose loop writes its stretches);
# built with --sdcccall 0, the header renames the entry and the program
# does not link, naming it.
for e in "unpack_io2_attr:unpack_io2_attr:tilecut_unpack_io2_attr(0xBE, 5, packed, packed)" \
    "stream_io2_attr:stream_io2_attr stream_io2:tilecut_stream_io2_attr(\&s, \&t, 0xBE, 5)"; do
    call=${e#*:*:}
    modules=${e#*:}
    modules=${modules%%:*}
    sed "s|ENTRY|$call|" >one.c <<'EOF'
#include "tilecut_unpack.h"
static const unsigned char packed[] = { 0xC1, 0x02 };
static tilecut_stream s, t;
void main(void)
{
    ENTRY;
}
EOF
    sdcc_z80 -c one.c -o one.rel
    sdcc_z80 -o one.ihx one.rel "$lib"
    took=$(awk '/^Libraries Linked/ { on = 1; next } !on { next }
        /^[^ \[]/ { lib = ($1 ~ /tilecut_z80\.lib$/) }
        lib && match($0, /\[ *[a-z_0-9]+\.rel *\]/) {
            m = substr($0, RSTART, RLENGTH); gsub(/[][ ]|\.rel/, "", m); printf "%s ", m }' one.map)
    [ "$took" = "$modules " ] || {
        echo "attr.sh: a program calling only $call linked the modules: $took" >&2
        exit 1
    }
    sdcc_z80 --sdcccall 0 -c one.c -o one0.rel
    if sdcc_z80 -o one0.ihx one0.rel "$lib" >link.log 2>&1; then
        echo "attr.sh: a program built with --sdcccall 0 calling $call linked with the library" >&2
        exit 1
    fi
    grep -q "Undefined Global '_tilecut_${e%%:*}_sdcccall0'" link.log || {
        echo "attr.sh: --sdcccall 0: not the undefined symbol expected:" >&2
        cat link.log >&2
        exit 1
    }
done
echo "attr.sh: $(grep -c '^    { sched' data.c) schedules, 121 splits and 3 one-shot calls, $((outs / 2)) cells with their flags: all as expected; each entry links its module alone, and not under --sdcccall 0"
