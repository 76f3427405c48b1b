#!/usr/bin/env python3
"""Turns a text drawing into a tilecut map, a character a tile:

    python3 draw.py drawing.txt drawing.map [palettes.txt]

A line of the drawing is a row of the map. Rows are padded with spaces to
32 tiles, and the map with empty rows to 64 (2048 bytes). The characters
and their tiles, which the examples' tiles (assets.py) draw:

    space 0   # wall 1   = frame 2   ~ water 3   * star 4   o coin 5
    A-Z 10-35   0-9 36-45   . 46   , 47   ! 48   ? 49   : 50   - 51   ' 52

Any other character (lowercase letters but o among them), a line longer
than 32 characters or more than 64 lines is refused with a message naming
the line and column, and no map is written.

palettes.txt, when given, is a drawing of the NES's four background
palettes over the screen: a digit 0-3 for each area of 2 x 2 tiles (16 x
16 pixels), a line a row of areas, 16 digits to a line and 15 lines for
the screen's 32 x 30 tiles (shorter lines and fewer lines are padded with
0). draw.py packs them as the NES's attribute table does, a byte for each
4 x 4 tiles, left to right and top to bottom, the areas top left, top
right, bottom left, bottom right in bits 0-1, 2-3, 4-5, 6-7 (the bottom
row of the last line of bytes is below the screen and 0), and writes the
64 bytes in the map's rows 30 and 31 (bytes 960-1023): where a nametable
editor keeps them, and where tilecut cuts them from (`0,30,32,2`). The
drawing must then leave those two rows blank.
"""
import sys

WIDTH, HEIGHT = 32, 64
ATTRIBUTES = 960                # the attribute table's first byte: row 30
AREAS_W, AREAS_H = 16, 15       # areas of 2 x 2 tiles on a 32 x 30 screen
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


def attributes(lines, name):
    """The 64 attribute bytes of the palette drawing's lines, or a message
    naming what is not a palette."""
    if len(lines) > AREAS_H:
        return None, "%s:%d: more than %d lines" % (name, AREAS_H + 1, AREAS_H)
    areas = []
    for row, line in enumerate(lines, 1):
        if len(line) > AREAS_W:
            return None, "%s:%d:%d: line longer than %d areas" % (name, row, AREAS_W + 1, AREAS_W)
        for col, c in enumerate(line, 1):
            if c not in "0123":
                return None, "%s:%d:%d: no palette %r (0 to 3)" % (name, row, col, c)
        areas.append([int(c) for c in line.ljust(AREAS_W, "0")])
    # A 16th row of areas, below the screen, makes the last bytes whole.
    areas += [[0] * AREAS_W] * (AREAS_H + 1 - len(areas))
    out = bytearray()
    for r in range(0, AREAS_H + 1, 2):
        for c in range(0, AREAS_W, 2):
            out.append(areas[r][c] | areas[r][c + 1] << 2 | areas[r + 1][c] << 4 | areas[r + 1][c + 1] << 6)
    return bytes(out), None


def read_lines(path):
    """The file's lines, or raises OSError or UnicodeDecodeError."""
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    # Each of \n, \r\n and \r ends a line; a last line without one counts.
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines[-1] == "":
        lines.pop()
    return lines


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write("Usage: %s drawing.txt drawing.map [palettes.txt]\n" % argv[0])
        return 1
    inputs = []
    for path in [argv[1]] + argv[3:]:
        try:
            inputs.append(read_lines(path))
        except (OSError, UnicodeDecodeError) as e:
            sys.stderr.write("draw.py: cannot read %s: %s\n" % (path, e))
            return 1
    cells, error = draw(inputs[0], argv[1])
    if not error and len(inputs) > 1:
        taken = [r for r in (30, 31) if r < len(inputs[0]) and inputs[0][r].strip()]
        if taken:
            error = "%s:%d: a tile in row %d, where the attribute table of %s goes" % (
                argv[1], taken[0] + 1, taken[0], argv[3])
        else:
            table, error = attributes(inputs[1], argv[3])
            if table:
                cells = cells[:ATTRIBUTES] + table + cells[ATTRIBUTES + len(table):]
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
