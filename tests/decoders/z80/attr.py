#!/usr/bin/env python3
"""Writes the arrays and call schedules of attr.c, and the bytes the
two-array entries must put out over them, one hex byte a line:
    attr.py SCREEN_C SCREENP_C DATA_C EXPECT
SCREEN_C and SCREENP_C are tilecut's packed and plain listings of the
fixture screen (the tiles of the big case); its flags and both arrays of
the small case are random runs made here, from a fixed seed, so that runs
of every length of the one array meet runs of every length of the other
at every offset: the small case's of 1 to 4 cells, the big case's flags
in runs of 1 to 24 cells of a few values, as attribute maps hold them.
attr.c runs the cases in the order they are listed here.
"""
import random
import re
import sys

SMALL = 120
rng = random.Random(27)


def listing(path):
    text = open(path).read()
    return [int(h, 16) for h in re.findall(r"0x([0-9a-fA-F]{2})", text)]


def runs(cells, top):
    """Random runs of 1 to 4 cells, values below top: packed and plain."""
    packed, plain = [], []
    while len(plain) < cells:
        n = min(rng.randint(1, 4), cells - len(plain))
        v = rng.randrange(top)
        packed.append((n - 1) << 6 | v)
        plain += [v] * n
    return packed, plain


def long_runs(cells, values):
    """Runs of 1 to 24 cells of the given values, packed as tilecut packs
    each (runs of 4, then the rest), so that stretches of one flags byte
    of every length meet the tiles' runs, and two runs of one value may
    follow each other."""
    packed, plain = [], []
    while len(plain) < cells:
        n = min(rng.randint(1, 24), cells - len(plain))
        v = rng.choice(values)
        plain += [v] * n
        while n > 0:
            k = min(n, 4)
            packed.append((k - 1) << 6 | v)
            n -= k
    return packed, plain


def array(name, data):
    rows = [", ".join("0x%02x" % b for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    return "const unsigned char %s[] = {\n%s\n};\n" % (name, ",\n".join(rows))


screen_c, screenp_c, data_c, expect = sys.argv[1:]
tiles = listing(screen_c)
plain = listing(screenp_c)
# The plain listing's header line has no hex; the packed one starts with
# its first byte, so both lists hold the array alone.
big = len(plain)
flags, flagsp = long_runs(big, [0x00, 0x02, 0x08, 0x0a, 0x1f])
stiles, stilesp = runs(SMALL, 64)
sflags, sflagsp = runs(SMALL, 32)

# Counts of the big case's calls, repeated until the screen is done, the
# last cut to what is left: across runs of both arrays, either side of
# 256 (the count's low byte 0), and with calls of 0 between.
scheds = [
    [1], [2], [3], [4], [5], [7], [32], [100], [255], [256], [257],
    [0, 3, 0, 1, 0, 4], [300, 660], [big],
    [rng.randint(0, 40) for _ in range(24)],
]

out = []
# 1: the small arrays in two calls, split at every cell.
for k in range(SMALL + 1):
    out += [b for pair in zip(stilesp, sflagsp) for b in pair]
# 2: the big case in each schedule's calls.
for s in scheds:
    out += [b for pair in zip(plain, flagsp) for b in pair]
# 3: the one-shot entry: the small arrays, count 0, the big case.
out += [b for pair in zip(stilesp, sflagsp) for b in pair]
out += [b for pair in zip(plain, flagsp) for b in pair]

with open(data_c, "w") as f:
    f.write('#include "attr.h"\n')
    f.write(array("big_flags", flags))
    f.write(array("small_tiles", stiles))
    f.write(array("small_flags", sflags))
    f.write("const unsigned int big_cells = %du;\n" % big)
    f.write("const unsigned int small_cells = %du;\n" % SMALL)
    f.write("const unsigned int big_tile_bytes = %du;\n" % len(tiles))
    f.write("const unsigned int small_tile_bytes = %du;\n" % len(stiles))
    for i, s in enumerate(scheds):
        f.write("static const unsigned int sched%d[] = { %s };\n" % (i, ", ".join("%du" % c for c in s)))
    f.write("const struct sched scheds[] = {\n%s\n};\n" %
            ",\n".join("    { sched%d, %d }" % (i, len(s)) for i, s in enumerate(scheds)))
    f.write("const unsigned char nscheds = %d;\n" % len(scheds))
with open(expect, "w") as f:
    f.write("".join("%02x\n" % b for b in out))
