#!/usr/bin/env python3
"""Turns the text drawing title.txt into the tile map title.map.

Each character is one tile: space 0, '#' wall 1, '=' frame 2, '~' water 3,
'*' star 4, 'o' coin 5, letters A to Z tiles 10 to 35. Rows are padded to
32 tiles; the map is padded with empty rows to 64 rows (2048 bytes).
"""
import pathlib

TILES = {" ": 0, "#": 1, "=": 2, "~": 3, "*": 4, "o": 5}
here = pathlib.Path(__file__).parent
cells = bytearray()
for line in (here / "title.txt").read_text().splitlines():
    row = [TILES[c] if c in TILES else 10 + ord(c) - ord("A") for c in line.ljust(32)[:32]]
    cells += bytes(row)
cells = cells.ljust(2048, b"\0")
(here / "title.map").write_bytes(cells)
