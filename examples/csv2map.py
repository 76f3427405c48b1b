#!/usr/bin/env python3
"""Turns a tile-map editor's layer exported as CSV (a line a row, tile
numbers between commas) into a tilecut map, 32 tiles a row:

    python3 csv2map.py layer.csv layer.map [FIRST]

FIRST (0 unless given) is taken off every number: an editor that numbers
the set's first tile 1 and writes 0 for an empty cell wants 1 (an empty
cell then is tile 0 too). Rows are cut or padded with 0 to 32 tiles.
"""
import sys

first = int(sys.argv[3]) if len(sys.argv) > 3 else 0
cells = bytearray()
for line in open(sys.argv[1]):
    row = [max(int(n) - first, 0) for n in line.replace(",", " ").split()][:32]
    if row:
        cells += bytes(row + [0] * (32 - len(row)))
open(sys.argv[2], "wb").write(cells)
