#!/bin/sh
# Tests the Z80 decoders in ucsim's sz80:
#   run.sh TILECUT SOURCE_DIR MODE [FILE]
# header:    the header's tilecut_unpack, tilecut_unpack_port,
#            tilecut_unpack_io, tilecut_unpack_io_paced and
#            tilecut_unpack_io2 as sdcc -mz80 compiles them, over cases.awk;
# header_iy: the same built with --reserve-regs-iy, checking that IY
#            survives every call;
# header_sdcccall0: the same with every function under --sdcccall 0;
# asm:       the one-file form FILE (the build's tilecut_unpack.s), with
#            the IY check too;
# sink:      decoders/z80/sink_example.c, the README's sink to a video
#            chip's I/O ports;
# streams_asm, streams_header: every stream entry, of the library FILE
#            or the header, over the schedules of streams.awk (streams.c);
# library:   a program calling one entry links only its module of FILE,
#            and a program built with --sdcccall 0 does not link;
# The harness (harness.c) checks results, memory, guards and the stack
# itself and leaves a verdict in memory; sz80 records what reaches the
# port address and the I/O port, and this script compares that with the
# cells tilecut's plain listing (or cases.awk) says must arrive, in order.
# sz80 exits 0 whatever happens, so everything is judged from its dumps.
set -eu
tilecut=$1
src=$2
mode=$3
lib=${4:-}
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

inc="-I. -I$src/include -I$here -I$src/tests/decoders"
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
    awk -v expect=expect.txt -f "$src/tests/decoders/cases.awk" screen.c screenp.c >cases.c
    for f in screen screenp cases; do
        sdcc_z80 -c "$f.c" -o "$f.rel"
    done
    sdcc_z80 -c "$here/harness.c" -o harness.rel
    if [ "$mode" = asm ]; then
        sdasz80 -o decoder.rel "$lib"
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
memory create chip lpaced 131072 8
memory create chip lio2 131072 8
variables[4]=0
variables[5]=0
variables[6]=1000000
variables[7]=0
variables[8]=0
break outputs w 0xbc if "(lpaced[variables[4]++]=outputs[0xbc],variables[6]=(variables[7]&&sim_ticks-variables[8]<variables[6])?sim_ticks-variables[8]:variables[6],variables[7]=1,variables[8]=sim_ticks,0)"
break outputs w 0xba if "(lio2[variables[5]++]=outputs[0xba],0)"
EOF
    # The cells again, each followed by its case's number ^ 0x80, for io2.
    grep '^    {' cases.c | awk -F, '{ print $3 + 0 }' >counts.txt
    awk 'FILENAME == ARGV[1] { n[NR - 1] = $1; next }
        { while (left == 0) left = n[c++]
          print; printf "%02x\n", (c - 1 + 128) % 256; left-- }' counts.txt expect.txt >expect2.txt
    cells2=$(wc -l <expect2.txt)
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
lpaced[variables[4]]=outputs[0xbc]
lio2[variables[5]]=outputs[0xba]
dump /b lpaced 1 $cells >paced.bin
dump /b lio2 1 $cells2 >io2.bin
expression variables[4]
expression variables[5]
expression variables[6]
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
        what=$(echo "- result_to_memory cells_in_memory guard_around_dst port_result guard_around_port io_result stack_pointer iy_changed io_paced_result io2_result" |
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
    # The outs to PACED_PORT and IO2_PORT and the least paced gap.
    set -- $(sed -n '/^expression variables/{n;p}' sim.log)
    [ "$1" = "$cells" ] || { echo "run.sh: tilecut_unpack_io_paced: $1 writes, expected $cells" >&2; exit 1; }
    [ "$2" = "$cells2" ] || { echo "run.sh: tilecut_unpack_io2: $2 writes, expected $cells2" >&2; exit 1; }
    [ "$3" -ge 29 ] || { echo "run.sh: tilecut_unpack_io_paced: two outs $3 T-states apart, fewer than 29" >&2; exit 1; }
    gap=$3
    for k in port io paced io2; do
        hexlines $k.bin >$k.txt
    done
    compare "tilecut_unpack_port to 0xf000" port.txt expect.txt
    compare "tilecut_unpack_io to port 0xbe" io.txt expect.txt
    compare "tilecut_unpack_io_paced to port 0xbc" paced.txt expect.txt
    compare "tilecut_unpack_io2 to port 0xba" io2.txt expect2.txt
    echo "run.sh: $mode: $(grep -c '^    {' cases.c) cases, $cells cells to each port, the paced outs at least $gap T-states apart: all as expected"
    ;;
streams_asm|streams_header)
    # The streams, from the library LIB (streams_asm) or the header.
    map="$src/tests/fixtures/screen.map"
    "$tilecut" -c "$map" screen 0,0,32,30
    "$tilecut" "$map" screenp 0,0,32,30
    awk -v expect=expect.txt -v expect2=expect2.txt -f "$here/streams.awk" screen.c screenp.c >sched.c
    if [ "$mode" = streams_asm ]; then
        flags="--reserve-regs-iy -DCHECK_IY"
        decoder=$lib
    else
        flags=""
        printf '#define TILECUT_UNPACK_IMPLEMENTATION\n#include "tilecut_unpack.h"\n' >decoder.c
        sdcc_z80 -c decoder.c -o decoder.rel
        decoder=decoder.rel
    fi
    for f in screen screenp sched; do
        sdcc_z80 -c "$f.c" -o "$f.rel"
    done
    sdcc_z80 -c "$here/streams.c" -o streams.rel
    sdcc_z80 --code-loc 0x200 --data-loc 0xe400 -o streams.ihx \
        streams.rel screen.rel screenp.rel sched.rel "$decoder"
    # The code and constants must end below the big array, and the static
    # data below the port.
    awk '
        function hex(s,  i, v) { s = tolower(s); v = 0
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        $2 == "s__GSFINAL" { s = hex($1) } $2 == "l__GSFINAL" { l = hex($1) }
        $2 == "s__DATA" { ds = hex($1) } $2 == "l__DATA" { dl = hex($1) }
        END { if (s + l > 16384 || ds + dl > 61439) {
                  printf "run.sh: the program overlaps its buffers (code to 0x%x, data to 0x%x)\n",
                      s + l, ds + dl > "/dev/stderr"; exit 1 } }' streams.map
    cells=$(wc -l <expect.txt)
    cells2=$(wc -l <expect2.txt)
    # Each log in a chip of its own; for the paced port, the least time
    # between two outs (sim_ticks, in T-states) from the second out on.
    cat >logs.cmd <<'EOF'
memory create chip lport 131072 8
memory create chip lio 131072 8
memory create chip lpaced 131072 8
memory create chip lio2 131072 8
variables[0]=0
variables[1]=0
variables[2]=0
variables[3]=0
variables[4]=0
variables[5]=1000000
variables[6]=0
break rom w 0xf000 if "(lport[variables[0]++]=rom[0xf000],0)"
break outputs w 0xbe if "(lio[variables[1]++]=outputs[0xbe],0)"
break outputs w 0xbc if "(lpaced[variables[2]++]=outputs[0xbc],variables[5]=(variables[6]&&sim_ticks-variables[4]<variables[5])?sim_ticks-variables[4]:variables[5],variables[6]=1,variables[4]=sim_ticks,0)"
break outputs w 0xba if "(lio2[variables[3]++]=outputs[0xba],0)"
EOF
    cat >post.cmd <<EOF
lport[variables[0]]=rom[0xf000]
lio[variables[1]]=outputs[0xbe]
lpaced[variables[2]]=outputs[0xbc]
lio2[variables[3]]=outputs[0xba]
dump /b rom 0xf100 0xf10f >verdict.bin
dump /b lport 1 $cells >port.bin
dump /b lio 1 $cells >io.bin
dump /b lpaced 1 $cells >paced.bin
dump /b lio2 1 $cells2 >io2.bin
expression variables[0]
expression variables[1]
expression variables[2]
expression variables[3]
expression variables[5]
EOF
    simulate streams.ihx logs.cmd
    [ -s verdict.bin ] || { echo "run.sh: no verdict from sz80" >&2; tail -n 20 sim.log >&2; exit 1; }
    set -- $(od -An -v -tu1 -N 5 verdict.bin)
    if [ "$1" != 90 ]; then
        echo "run.sh: $mode: the harness did not finish" >&2
        tail -n 20 sim.log >&2
        exit 1
    fi
    if [ "$2" != 0 ]; then
        entry=$(echo "unpack port io io_paced io2" | awk -v k="$3" '{ print $(k + 1) }')
        what=$(echo "- src_after_a_call cells_in_memory guard_past_the_cells guard_before_dst stack_pointer iy_changed count_0_changed_the_stream" |
            awk -v k="$5" '{ print $(k + 1) }')
        where="schedule $4 of streams.awk"
        [ "$4" != "$(grep -c '^    {' sched.c)" ] || where="the 33001-cell array"
        echo "run.sh: $mode: $2 check(s) failed; the first: tilecut_stream_$entry, $where: $what" >&2
        exit 1
    fi
    # The writes to each port and the least gap, as sz80 printed them.
    sed -n '/^expression variables/{n;p}' sim.log | tr '\n' ' ' >counts.txt
    awk -v c="$cells" -v c2="$cells2" -v mode="$mode" '{
        split("port io io_paced io2", name, " ")
        for (i = 1; i <= 4; i++) {
            want = (i == 4) ? c2 : c
            if ($i != want) {
                printf "run.sh: %s: tilecut_stream_%s: %d writes, expected %d\n", mode, name[i], $i, want > "/dev/stderr"
                exit 1
            }
        }
        if ($5 < 29) {
            printf "run.sh: %s: tilecut_stream_io_paced: two outs %d T-states apart, fewer than 29\n", mode, $5 > "/dev/stderr"
            exit 1
        }
    }' counts.txt
    gap=$(awk '{ print $5 }' counts.txt)
    for k in port io paced io2; do
        hexlines $k.bin >$k.txt
    done
    compare "tilecut_stream_port to 0xf000" port.txt expect.txt
    compare "tilecut_stream_io to port 0xbe" io.txt expect.txt
    compare "tilecut_stream_io_paced to port 0xbc" paced.txt expect.txt
    compare "tilecut_stream_io2 to port 0xba" io2.txt expect2.txt
    echo "run.sh: $mode: $(grep -c '^    {' sched.c) schedules of two streams, $cells cells to each port, the paced outs at least $gap T-states apart: all as expected"
    ;;
library)
    # A program that calls one entry links that entry's module of LIB and
    # no other (the linker's map lists the members it took); built with
    # --sdcccall 0 it does not link.
    flags=""
    cat >one.c <<'EOF'
#include "tilecut_unpack.h"
static const unsigned char packed[] = { 0xC1, 0x02 };
static unsigned char cells[8];
static tilecut_stream s;
void main(void)
{
    ENTRY;
}
EOF
    for e in "unpack:tilecut_unpack(cells, 5, packed)" \
        "unpack_port:tilecut_unpack_port(cells, 5, packed)" \
        "unpack_io:tilecut_unpack_io(0xBE, 5, packed)" \
        "unpack_io_paced:tilecut_unpack_io_paced(0xBE, 5, packed)" \
        "unpack_io2:tilecut_unpack_io2(0xBE, 5, packed, 0)" \
        "stream_start:tilecut_stream_start(\&s, packed)" \
        "stream_unpack:tilecut_stream_unpack(\&s, cells, 5)" \
        "stream_port:tilecut_stream_port(\&s, cells, 5)" \
        "stream_io:tilecut_stream_io(\&s, 0xBE, 5)" \
        "stream_io_paced:tilecut_stream_io_paced(\&s, 0xBE, 5)" \
        "stream_io2:tilecut_stream_io2(\&s, 0xBE, 5, 0)"; do
        module=${e%%:*}
        sed "s|ENTRY|${e#*:}|" one.c >call.c
        sdcc_z80 -c call.c -o call.rel
        sdcc_z80 -o call.ihx call.rel "$lib"
        # Under "Libraries Linked", each library's path (then, or on the
        # next line when the path is long, "[ member.rel ]" for each member).
        took=$(awk '/^Libraries Linked/ { on = 1; next } !on { next }
            /^[^ \[]/ { lib = ($1 ~ /tilecut_z80\.lib$/) }
            lib && match($0, /\[ *[a-z_0-9]+\.rel *\]/) {
                m = substr($0, RSTART, RLENGTH); gsub(/[][ ]|\.rel/, "", m); printf "%s ", m }' call.map)
        [ "$took" = "$module " ] || {
            echo "run.sh: a program calling only ${e#*:} linked the modules: $took" >&2
            exit 1
        }
    done
    sdcc_z80 --sdcccall 0 -c call.c -o call0.rel
    if sdcc_z80 -o call0.ihx call0.rel "$lib" >link.log 2>&1; then
        echo "run.sh: a program built with --sdcccall 0 linked with the library" >&2
        exit 1
    fi
    grep -q "Undefined Global '_tilecut_stream_io2_sdcccall0'" link.log || {
        echo "run.sh: --sdcccall 0: not the undefined symbol expected:" >&2
        cat link.log >&2
        exit 1
    }
    echo "run.sh: library: each of 11 entries links its module alone; --sdcccall 0 fails to link"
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
