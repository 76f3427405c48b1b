#!/bin/sh
# The PC Engine's entries (decoders/6502/vdc.s, vdc_attr.s), timed in
# MAME's pce: sim65 counts 6502 and 65C02 cycles, not the HuC6280's.
#   bench/pce.sh [TILECUT [MAME]]   (default: build/tilecut, /usr/games/mame)
# A cartridge (bench/pce/) runs each case between two writes of a mark,
# which MAME's write tap times in emulated time (7.16 MHz cycles); the
# calls are included (from C as cc65 -O writes them, from assembly
# lda #/ldx #/ldy #/jsr), less the mark's own cycles, which an empty case
# measures. It prints:
# - cycles a cell on the 32 x 30 test screen (tests/fixtures/screen.map),
#   the attribute entries with the example's attribute map
#   (examples/pce/title_attr.map, its first 30 rows), in one call and in
#   30 pieces of 32, with the display off and with it on;
# - each stream's worst case: constructed pieces of single cells, with a
#   run cut by a call before resumed (0 to 3 cells), the last run cut
#   after 0 to 3 cells, the packed bytes crossing a page nowhere, in the
#   middle or at the end, for counts of 1 to 512; b is the most a single
#   cell adds inside a window of the loop, a the most any piece costs
#   beyond b*N, so a + b*N holds for every piece measured, 1 to 512 cells;
# - the vertical blank of the example's display (256 x 224): from IRQ1 at
#   its start to the raster interrupt of the display's first line (RCR 64);
# - the example's IRQ1 handler (examples/pce/crt0.s) up to its call of the
#   stream, timed from its status read to a mark put before the call;
# - then the cells a vertical blank from that handler on any screen, and
#   the modules' sizes.
# Fails when the one-shot entry takes more than 24 cycles a cell on the
# test screen, or tilecut_stream_vdc_zp from that handler fits fewer than
# 450 cells a vertical blank.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tilecut=$(cd "$(dirname "${1:-$top/build/tilecut}")" && pwd)/$(basename "${1:-$top/build/tilecut}")
mame=${2:-/usr/games/mame}
for tool in cl65 ca65 ar65 od65; do
    command -v $tool >/dev/null || { echo "pce.sh: $tool is needed (apt-get install cc65)" >&2; exit 1; }
done
[ -x "$mame" ] || { echo "pce.sh: MAME is needed (apt-get install mame)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
here=$top/bench/pce
dec=$top/decoders/6502

# The library's two modules, as the build makes them, and the streams'
# start.
for m in vdc vdc_attr stream_start; do
    (cd "$dec" && ca65 -o "$work/$m.o" $m.s)
done
ar65 a vdc.lib vdc.o vdc_attr.o stream_start.o

"$tilecut" -c "$top/tests/fixtures/screen.map" screen 0,0,32,30
"$tilecut" -c "$top/examples/pce/title_attr.map" attr_map 0,0,32,30
ns="1 2 3 4 5 8 16 32 64 100 127 128 129 130 131 132 200 255 256 300 400 450 451 512"
python3 - "$ns" <<'EOF'
import sys
ns = [int(n) for n in sys.argv[1].split()]
cases = [("EMPTY_C", "C_VDC", 0, 0, 0, 0), ("EMPTY_ZP", "ZP_VDC", 0, 0, 0, 0)]
for e in ("C_VDC", "ZP_VDC", "C_ATTR", "ZP_ATTR"):
    cases.append(("SCREEN_ONE", e, 960, 0, 0, 0))
for e in ("C_VDC", "ZP_VDC", "C_ATTR", "ZP_ATTR"):
    cases.append(("SCREEN_32", e, 32, 0, 0, 0))
for e in ("C_VDC", "ZP_ATTR"):
    cases.append(("SCREEN_32", e, 32, 0, 0, 1))     # the display on
table = list(cases)
for e in ("C_VDC", "ZP_VDC", "C_ATTR", "ZP_ATTR"):
    for n in ns:
        table.append(("WORST", e, n, 0, 0, 0))  # bench.c runs each r, t, page
        for r in range(4):
            for t in range(4):
                for page in range(3):
                    if n >= r + t:
                        cases.append(("WORST", e, n, r, t, page))
with open("cases.h", "w") as f:
    f.write("enum { EMPTY_C, EMPTY_ZP, SCREEN_ONE, SCREEN_32, WORST };\n")
    f.write("enum { C_VDC, ZP_VDC, C_ATTR, ZP_ATTR };\n")
    f.write("struct bench_case { unsigned char kind, entry; unsigned int n; unsigned char r, t, page; };\n")
    f.write("static const struct bench_case cases[] = {\n")
    for c in table:
        f.write("    { %s, %s, %d, %d, %d, %d },\n" % c)
    f.write("};\n")
with open("cases.txt", "w") as f:
    for c in cases:
        f.write("%s %s %d %d %d %d\n" % c)
EOF
# From copies: cl65 writes each object beside its source. The start-up,
# with its IRQ1 handler, and the streams' way into zero page are the
# decoder test's.
cp "$top/tests/decoders/6502/pce/crt0.s" "$top/tests/decoders/6502/pce/zp_streams.s" "$here/bench.c" "$here/marks.s" .
cl65 -t pce -C "$top/tests/decoders/6502/pce/pce.cfg" -O -I. -I"$top/include" -I"$dec" -o bench.pce \
    crt0.s bench.c marks.s zp_streams.s screen.c attr_map.c vdc.lib

. "$top/tests/consoles/mame.sh"
headless_mame "$mame" pce bench.pce "$here/bench.lua" || { cat mame.log >&2; echo "pce.sh: mame failed" >&2; exit 1; }

# The example's IRQ1 handler with a mark before its call of the stream,
# timed from its status read: stz $0C00 (5 cycles), the timer's reload
# value, which nothing else writes with the timer off (RAM would be the C
# stack's).
mkdir example
cp "$top/examples/pce/"* example/
sed -i 's/^\(        ldx #0\)$/        stz $0C00\n\1/' example/crt0.s
grep -q 'stz \$0C00' example/crt0.s || { echo "pce.sh: no call of the stream found in examples/pce/crt0.s" >&2; exit 1; }
(cd example && "$tilecut" -c title.map title 0,0,32,32 && "$tilecut" -c title_attr.map title_attr 0,0,32,32 &&
    "$tilecut" -c title.map box 0,40,24,6 && "$tilecut" -c title_attr.map box_attr 0,40,24,6 &&
    cl65 -t pce -C pce.cfg -O -I. -I"$top/include" -I"$dec" -o example.pce crt0.s main.c tiles.c title.c title_attr.c box.c box_attr.c ../vdc.lib)
cat >handler.lua <<'EOF'
local program = manager.machine.devices[":maincpu"].spaces["program"]
local clock = 21477270 / 3
local status, most = nil, 0
local function now() return manager.machine.time:as_double() * clock end
local taps = {
    program:install_read_tap(0x1FE000, 0x1FE000, "status", function() status = now() end),
    program:install_write_tap(0x1FEC00, 0x1FEC00, "call", function()
        if status then most = math.max(most, now() - status - 5) end
    end),
}
local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    if frames == 30 then
        local f = assert(io.open("handler.txt", "w"))
        f:write(string.format("%.2f\n", most))
        f:close()
        os.exit(0)
    end
end)
EOF
headless_mame "$mame" pce example/example.pce "$work/handler.lua" || { cat mame.log >&2; echo "pce.sh: mame failed" >&2; exit 1; }

for m in vdc vdc_attr; do
    od65 --dump-segsize $m.o | awk -v m=$m '$1 == "CODE:" { c = $2 } $1 == "RODATA:" { r = $2 } END { print m, c + r, c, r }'
done >sizes.txt

python3 - <<'EOF'
import math, sys
cases = [l.split() for l in open("cases.txt")]
marks = [float(l) for l in open("marks.txt")]
per = {"EMPTY_C": 1, "EMPTY_ZP": 1, "SCREEN_ONE": 1, "SCREEN_32": 30, "WORST": 1}
want = sum(per[c[0]] for c in cases)
if len(marks) != want:
    sys.exit("pce.sh: %d marks timed, not %d" % (len(marks), want))
empty_c, empty_zp = marks[0], marks[1]
names = {"C_VDC": "tilecut_stream_vdc", "ZP_VDC": "tilecut_stream_vdc_zp",
         "C_ATTR": "tilecut_stream_vdc_attr", "ZP_ATTR": "tilecut_stream_vdc_attr_zp"}
one = {"C_VDC": "tilecut_unpack_vdc", "ZP_VDC": "tilecut_unpack_vdc_zp",
       "C_ATTR": "tilecut_unpack_vdc_attr", "ZP_ATTR": "tilecut_unpack_vdc_attr_zp"}
def cost(entry, m):
    # From C: less the mark after the call (lda #, sta abs), as the empty
    # case measures it. From assembly: less the empty case, plus the
    # three immediate loads of lda #/ldx #/ldy # it stands in for.
    return m - empty_c if entry.startswith("C_") else m - empty_zp + 6
print("The PC Engine's entries, timed in MAME's pce (HuC6280 at 7.16 MHz; MAME models no")
print("VDC wait states during the display, which real hardware may add)")
print("empty marks: %.0f cycles from C, %.0f from assembly" % (empty_c, empty_zp))
i = 0
screen, worst, failed = {}, {}, []
rows = []
for c in cases:
    kind, entry, n, r, t, page = c[0], c[1], int(c[2]), int(c[3]), int(c[4]), int(c[5])
    got = [cost(entry, m) for m in marks[i:i + per[kind]]]
    i += per[kind]
    if kind == "SCREEN_ONE":
        screen[(one[entry], "one")] = sum(got)
    elif kind == "SCREEN_32":
        screen[(names[entry], "on" if page else "32")] = sum(got)
    elif kind == "WORST":
        worst.setdefault(entry, []).append((n, r, t, page, got[0]))
print()
print("| entry | test screen, cycles a cell | cycles | target |")
print("|---|---:|---:|---|")
for (name, how), total in screen.items():
    what = {"one": "in one call", "32": "30 pieces of 32", "on": "30 pieces of 32, the display on"}[how]
    target = ""
    if (name, how) == ("tilecut_unpack_vdc_zp", "one"):
        target = "at most 24: " + ("met" if total / 960 <= 24 else "MISSED")
    print("| %s, %s | %.2f | %.0f | %s |" % (name, what, total / 960, total, target))
    print("figure: %.2f cycles a cell (%s, %s, the test screen)" % (total / 960, name, what))
for name in ("tilecut_stream_vdc", "tilecut_stream_vdc_zp"):
    if abs(screen[(name, "on")] - screen[(name, "32")]) > 0.5 if (name, "on") in screen else False:
        failed.append("%s costs otherwise with the display on" % name)
if screen[("tilecut_unpack_vdc_zp", "one")] / 960 > 24:
    failed.append("tilecut_unpack_vdc_zp takes more than 24 cycles a cell")
print()
print("| stream | a + b*N | pieces measured | costliest piece (N, r, t, page): cycles of the formula's |")
print("|---|---|---:|---|")
formula = {}
for entry, pieces in worst.items():
    # b: the most a single cell adds inside one window (counts of 8 to
    # 131); a: what any piece measured costs beyond b*N, which takes in
    # the paths for few cells and the windows' ends of longer pieces.
    base = {p[0]: p[4] for p in pieces if p[1] == 0 and p[2] == 0 and p[3] == 0}
    one = sorted(n for n in base if 8 <= n <= 131)
    b = max(math.ceil((base[m] - base[n]) / (m - n) - 1e-9) for n, m in zip(one, one[1:]))
    a = max(math.ceil(p[4] - b * p[0] - 1e-9) for p in pieces)
    top = max(pieces, key=lambda p: p[4] - b * p[0])
    formula[entry] = (a, b)
    print("| %s | %d + %d*N | %d | %d, %d, %d, %d: %.0f of %d |" % (names[entry], a, b, len(pieces), top[0], top[1], top[2], top[3], top[4], a + b * top[0]))
irq = [l.split() for l in open("irq.txt")]
blank = None
for k in range(1, len(irq)):
    if int(irq[k - 1][0]) & 0x20 and int(irq[k][0]) & 0x04:
        d = float(irq[k][1]) - float(irq[k - 1][1])
        blank = d if blank is None else min(blank, d)
if blank is None:
    sys.exit("pce.sh: no vertical blank timed (irq.txt: %s)" % irq)
handler = float(open("handler.txt").read())
# Before the status read: the IRQ's own 8 cycles, an instruction of the
# main loop's (7 at most), pha, phx, phy (9) and the read itself (6).
before = 8 + 7 + 9 + 6
print()
print("vertical blank of the 256 x 224 display: %.0f cycles (IRQ1 to the raster interrupt of its first line)" % blank)
print("the example's IRQ1 handler to its call: %d before its status read, %.0f from it" % (before, handler))
print()
print("| stream from the example's IRQ1 handler | cells a vertical blank, any screen | margin (cycles) | target |")
print("|---|---:|---:|---|")
for entry in ("ZP_VDC", "ZP_ATTR"):
    a, b = formula[entry]
    room = blank - before - handler - a
    n = int(room // b)
    # The attribute stream may read two packed bytes a cell and misses
    # it; it must fit the example's rows of 24 cells a frame.
    target = "at least 450: " + ("met" if n >= 450 else "MISSED")
    if entry == "ZP_ATTR" and n < 450:
        target += " (two packed bytes a cell at worst; the example's rows of 24 fit)"
    print("| %s | %d | %.0f | %s |" % (names[entry], n, room - n * b, target))
    print("figure: %d cells a frame (%s, from the example's IRQ1 handler, any screen)" % (n, names[entry]))
    if entry == "ZP_ATTR" and n < 24:
        failed.append("tilecut_stream_vdc_attr_zp fits %d cells a vertical blank, fewer than the example's 24" % n)
    if entry == "ZP_VDC" and n < 450:
        failed.append("tilecut_stream_vdc_zp fits %d cells a vertical blank, fewer than 450" % n)
print()
print("| module | bytes | code | tables |")
print("|---|---:|---:|---:|")
for l in open("sizes.txt"):
    m, total, code, table = l.split()
    print("| %s.s | %s | %s | %s |" % (m, total, code, table))
for f in failed:
    print("pce.sh: " + f, file=sys.stderr)
sys.exit(1 if failed else 0)
EOF
