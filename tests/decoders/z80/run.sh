#!/bin/sh
# Tests the Z80 decoders in ucsim's sz80:
#   run.sh TILECUT SOURCE_DIR header|header_iy|header_sdcccall0|asm|sink
# header:    the header's tilecut_unpack, tilecut_unpack_port and
#            tilecut_unpack_io as sdcc -mz80 compiles them;
# header_iy: the same built with --reserve-regs-iy, checking that IY
#            survives every call;
# header_sdcccall0: the same with every function under --sdcccall 0;
# asm:       decoders/z80/tilecut_unpack.s, with the IY check too;
# sink:      decoders/z80/sink_example.c, the README's sink to a video
#            chip's I/O ports;
# The harness (harness.c) checks results, memory, guards and the stack
# itself and leaves a verdict in memory; sz80 records what reaches the
# port address and the I/O port, and this script compares that with the
# cells tilecut's plain listing (or cases.awk) says must arrive, in order.
# sz80 exits 0 whatever happens, so everything is judged from its dumps.
set -eu
tilecut=$1
src=$2
mode=$3
here="$src/tests/decoders/z80"
example="$src/decoders/z80/sink_example.c"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One hex byte a line, from a binary dump.
hexlines() {
    od -An -v -tx1 "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

# compare NAME GOT EXPECTED: two hex-line files, the same or a failure
# naming the first cell that differs.
compare() {
    if ! cmp -s "$2" "$3"; then
        awk -v name="$1" 'FILENAME == ARGV[1] { got[FNR] = $0; n = FNR; next }
            { m = FNR; if (!(FNR in got) || got[FNR] != $0) { bad = FNR; want = $0; exit } }
            END { if (!bad) { bad = m + 1; want = "nothing more" }
                  printf "run.sh: %s: cell %d is %s, expected %s (%d cells written)\n",
                      name, bad - 1, (bad in got) ? got[bad] : "missing", want, n > "/dev/stderr" }' \
            "$2" "$3"
        exit 1
    fi
}

# The 16-bit little-endian number at byte OFFSET of a binary file.
word() {
    set -- $(od -An -v -tu1 -j "$2" -N 2 "$1")
    echo $(($1 + 256 * $2))
}

# simulate IHX CMDS: sz80 loads IHX, runs CMDS (ucsim commands that set
# up the logs), runs the program to its halt and runs what is in post.cmd.
simulate() {
    {
        echo "load \"$1\""
        cat "$2"
        echo run
        cat post.cmd
        echo quit
    } >sim.cmd
    timeout 120 sz80 -C sim.cmd </dev/null >sim.log 2>&1 || {
        echo "run.sh: sz80 failed or ran too long" >&2
        tail -n 20 sim.log >&2
        exit 1
    }
}

inc="-I. -I$src/include -I$here"
sdcc_z80() {
    # shellcheck disable=SC2086
    sdcc -mz80 $flags $inc "$@"
}

case $mode in
header|header_iy|header_sdcccall0|asm)
    case $mode in
    header) flags="" ;;
    header_sdcccall0) flags="--sdcccall 0" ;;
    *) flags="--reserve-regs-iy -DCHECK_IY" ;;
    esac
    map="$src/tests/fixtures/screen.map"
    "$tilecut" -c "$map" screen 0,0,32,30
    "$tilecut" "$map" screenp 0,0,32,30
    awk -v expect=expect.txt -f "$here/cases.awk" screen.c screenp.c >cases.c
    for f in screen screenp cases; do
        sdcc_z80 -c "$f.c" -o "$f.rel"
    done
    sdcc_z80 -c "$here/harness.c" -o harness.rel
    if [ "$mode" = asm ]; then
        sdasz80 -o decoder.rel "$src/decoders/z80/tilecut_unpack.s"
    else
        printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >decoder.c
        sdcc_z80 -c decoder.c -o decoder.rel
    fi
    sdcc_z80 --code-loc 0x200 --data-loc 0xe400 -o harness.ihx \
        harness.rel decoder.rel screen.rel screenp.rel cases.rel
    # The code and constants must end below the big case's array, and the
    # static data below the port.
    awk '
        function hex(s,  i, v) { s = tolower(s); v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        $2 == "s__GSFINAL" { s = hex($1) } $2 == "l__GSFINAL" { l = hex($1) }
        $2 == "s__DATA" { ds = hex($1) } $2 == "l__DATA" { dl = hex($1) }
        END { if (s + l > 16384 || ds + dl > 61439) {
                  printf "run.sh: the program overlaps its buffers (code to 0x%x, data to 0x%x)\n",
                      s + l, ds + dl > "/dev/stderr"; exit 1 } }' harness.map

    cells=$(wc -l <expect.txt)
    cat >logs.cmd <<'EOF'
variables[0]=0
variables[1]=0
variables[2]=0
variables[3]=0
break rom w 0xf000 if "(in_chip[variables[0]++]=rom[0xf000],0)"
break outputs w 0xbe if "(out_chip[0x1000+variables[1]++]=outputs[0xbe],0)"
break outputs w 0xbd if "(variables[2]++,0)"
break outputs w 0xbf if "(variables[2]++,0)"
break outputs w 0x98 if "(variables[3]++,0)"
EOF
    # A write breakpoint's condition sees the cell as it was before the
    # write: log entry k (from 0) holds write k - 1, and entry 0 what the
    # cell held at first. The entries from 1 on and the cell's last value,
    # put at the end, are the writes in order.
    cat >post.cmd <<EOF
in_chip[variables[0]]=rom[0xf000]
out_chip[0x1000+variables[1]]=outputs[0xbe]
rom[0xf110]=variables[0]&255
rom[0xf111]=(variables[0]>>8)&255
rom[0xf112]=variables[1]&255
rom[0xf113]=(variables[1]>>8)&255
rom[0xf114]=variables[2]&255
rom[0xf115]=(variables[2]>>8)&255
rom[0xf116]=variables[3]&255
rom[0xf117]=(variables[3]>>8)&255
dump /b rom 0xf100 0xf11f >verdict.bin
dump /b in_chip 1 $cells >port.bin
dump /b out_chip $((0x1001)) $((0x1000 + cells)) >io.bin
EOF
    simulate harness.ihx logs.cmd

    [ -s verdict.bin ] || { echo "run.sh: no verdict from sz80" >&2; tail -n 20 sim.log >&2; exit 1; }
    set -- $(od -An -v -tu1 -N 5 verdict.bin)
    if [ "$1" != 90 ]; then
        echo "run.sh: the harness did not finish; it was at case $5 of cases.c" >&2
        tail -n 20 sim.log >&2
        exit 1
    fi
    if [ "$2" != 0 ]; then
        # The kinds of failure, as harness.c numbers them.
        what=$(echo "- result_to_memory cells_in_memory guard_around_dst port_result guard_around_port io_result stack_pointer iy_changed" |
            awk -v k="$4" '{ print $(k + 1) }')
        echo "run.sh: $2 check(s) failed; the first in case $3 of cases.c: $what" >&2
        exit 1
    fi
    # Writes to PORT, to IO_PORT, to the ports beside it, to OTHER_IO_PORT.
    for log in port:0:$cells io:2:$cells ports_0xbd_0xbf:4:0 port_0x98:6:960; do
        name=${log%%:*}
        at=${log#*:}
        want=${at#*:}
        n=$(word verdict.bin $((16 + ${at%:*})))
        if [ "$n" != "$want" ]; then
            echo "run.sh: $name: $n writes, expected $want" >&2
            exit 1
        fi
    done
    hexlines port.bin >port.txt
    hexlines io.bin >io.txt
    compare "tilecut_unpack_port to 0xf000" port.txt expect.txt
    compare "tilecut_unpack_io to port 0xbe" io.txt expect.txt
    echo "run.sh: $mode: $(grep -c '^    {' cases.c) cases, $cells cells to each port: all as expected"
    ;;
sink)
    flags=""
    map="$src/sample/title.map"
    "$tilecut" -c "$map" title 0,0,32,24
    "$tilecut" "$map" titlep 0,0,32,24
    grep '^0x' titlep.c | tr ',' '\n' | sed -n 's/^0x//p' >expect.txt
    cat >main.c <<'EOF'
void show_title(void);
void main(void) { show_title(); }
EOF
    cp "$example" sink_example.c
    for f in main sink_example title; do
        sdcc_z80 -c "$f.c" -o "$f.rel"
    done
    sdcc_z80 -o sink.ihx main.rel sink_example.rel title.rel
    cells=$(wc -l <expect.txt)
    cat >logs.cmd <<'EOF'
variables[0]=0
variables[1]=0
break outputs w 0xbe if "(in_chip[variables[0]++]=outputs[0xbe],0)"
break outputs w 0xbf if "(in_chip[0x8000+variables[1]++]=outputs[0xbf],0)"
EOF
    cat >post.cmd <<EOF
in_chip[variables[0]]=outputs[0xbe]
in_chip[0x8000+variables[1]]=outputs[0xbf]
in_chip[0xff00]=variables[0]&255
in_chip[0xff01]=(variables[0]>>8)&255
in_chip[0xff02]=variables[1]&255
dump /b in_chip 1 $cells >data.bin
dump /b in_chip $((0x8001)) $((0x8002)) >ctrl.bin
dump /b in_chip $((0xff00)) $((0xff02)) >counts.bin
EOF
    simulate sink.ihx logs.cmd
    n=$(word counts.bin 0)
    [ "$n" = "$cells" ] || { echo "run.sh: sink: $n writes to the data port, expected $cells" >&2; exit 1; }
    set -- $(od -An -v -tu1 counts.bin)
    [ "$3" = 2 ] || { echo "run.sh: sink: $3 writes to the control port, expected 2" >&2; exit 1; }
    hexlines ctrl.bin >ctrl.txt
    printf '00\n78\n' >ctrl_expect.txt
    compare "sink_example.c to control port 0xbf" ctrl.txt ctrl_expect.txt
    hexlines data.bin >data.txt
    compare "sink_example.c to data port 0xbe" data.txt expect.txt
    echo "run.sh: sink: the VRAM address, then $cells cells to the data port: as expected"
    ;;
*)
    echo "run.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
