#!/usr/bin/env python3
"""Turns a text drawing into a tilecut map, a character a tile:

    python3 draw.py drawing.txt drawing.map

A line of the drawing is a row of the map. Rows are padded with spaces to
32 tiles, and the map with empty rows to 64 (2048 bytes). The characters
and their tiles, which the examples' tiles (assets.py) draw:

    space 0   # wall 1   = frame 2   ~ water 3   * star 4   o coin 5
    A-Z 10-35   0-9 36-45   . 46   , 47   ! 48   ? 49   : 50   - 51   ' 52

Any other character (lowercase letters but o among them), a line longer
than 32 characters or more than 64 lines is refused with a message naming
the line and column, and no map is written.
"""
import sys

WIDTH, HEIGHT = 32, 64
TILES = {" ": 0, "#": 1, "=": 2, "~": 3, "*": 4, "o": 5}
TILES.update({chr(ord("A") + i): 10 + i for i in range(26)})
TILES.update({chr(ord("0") + i): 36 + i for i in range(10)})
TILES.update({c: 46 + i for i, c in enumerate(".,!?:-'")})


def draw(lines, name):
    """The map of the drawing's lines, or a message naming what has no tile."""
    if len(lines) > HEIGHT:
        return None, "%s:%d: more than %d lines" % (name, HEIGHT + 1, HEIGHT)
    cells = bytearray()
    for row, line in enumerate(lines, 1):
        if len(line) > WIDTH:
            return None, "%s:%d:%d: line longer than %d tiles" % (name, row, WIDTH + 1, WIDTH)
        for col, c in enumerate(line, 1):
            if c not in TILES:
                return None, "%s:%d:%d: no tile for %r" % (name, row, col, c)
        cells += bytes(TILES[c] for c in line.ljust(WIDTH))
    return bytes(cells.ljust(WIDTH * HEIGHT, b"\0")), None


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("Usage: %s drawing.txt drawing.map\n" % argv[0])
        return 1
    try:
        with open(argv[1], encoding="utf-8", newline="") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write("draw.py: cannot read %s: %s\n" % (argv[1], e))
        return 1
    # Each of \n, \r\n and \r ends a line; a last line without one counts.
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines[-1] == "":
        lines.pop()
    cells, error = draw(lines, argv[1])
    if error:
        sys.stderr.write("draw.py: %s\n" % error)
        return 1
    try:
        with open(argv[2], "wb") as f:
            f.write(cells)
    except OSError as e:
        sys.stderr.write("draw.py: cannot write %s: %s\n" % (argv[2], e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
