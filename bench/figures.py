#!/usr/bin/env python3
"""Holds the figures of the README and of the machines' guides to the
benchmarks':

    python3 bench/figures.py README.md LOG...

Every figure the README, or a guide beside it (doc/MACHINE.md for each
folder examples/MACHINE), gives for cells a frame, cycles, clocks or
T-states a cell (or a tile), and frames a screen must be one that a
benchmark printed to a LOG as a line

    figure: VALUE UNIT (what it is)

with UNIT one of "cells a frame", "cycles a cell", "clocks a cell",
"T-states a cell", "frames a screen". The README may round: "about 19
cycles a tile" matches a figure of 18.57 cycles a cell. Exits 1 naming
each figure that no benchmark printed, and the document it is in.
"""
import os
import re
import sys

NUMBER = r"(\d+(?:\.\d+)?)"
# What the README writes, and the unit of the benchmarks' lines it means.
README_FORMS = [
    (NUMBER + r" cells a frame", "cells a frame"),
    (NUMBER + r" cycles a (?:cell|tile)", "cycles a cell"),
    (NUMBER + r" clocks a (?:cell|tile)", "clocks a cell"),
    (NUMBER + r" T-states a (?:cell|tile)", "T-states a cell"),
    (NUMBER + r" frames? a screen", "frames a screen"),
    (r"screen in " + NUMBER + r" frames", "frames a screen"),
]
FIGURE = re.compile(r"^figure: " + NUMBER + r" (cells a frame|cycles a cell|clocks a cell|"
                    r"T-states a cell|frames a screen)\b")


def decimals(text):
    return len(text.split(".")[1]) if "." in text else 0


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    printed = {}
    for log in argv[2:]:
        for line in open(log, encoding="utf-8", errors="replace"):
            m = FIGURE.match(line.strip())
            if m:
                printed.setdefault(m.group(2), []).append(float(m.group(1)))
    top = os.path.dirname(os.path.abspath(argv[1]))
    docs = [argv[1]]
    examples = os.path.join(top, "examples")
    if os.path.isdir(examples):
        for machine in sorted(os.listdir(examples)):
            guide = os.path.join(top, "doc", machine + ".md")
            if os.path.isdir(os.path.join(examples, machine)) and os.path.isfile(guide):
                docs.append(guide)
    missing = []
    seen = 0
    for doc in docs:
        # Line breaks inside a sentence are spaces, as the reader sees them.
        text = re.sub(r"\s+", " ", open(doc, encoding="utf-8").read())
        name = os.path.relpath(doc, top)
        for form, unit in README_FORMS:
            for m in re.finditer(form, text):
                seen += 1
                value = m.group(1)
                places = decimals(value)
                if not any(round(f, places) == float(value) for f in printed.get(unit, [])):
                    missing.append("%s's \"%s\" (%s)" % (name, m.group(0), unit))
    for what in missing:
        print("figures.py: %s is no figure a benchmark printed" % what)
    print("figures.py: %d figures in %s, %d printed by the benchmarks, %d unmatched"
          % (seen, ", ".join(os.path.relpath(d, top) for d in docs),
             sum(len(v) for v in printed.values()), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
