#!/usr/bin/env python3
"""Writes the examples' tile graphics and maps (run it again after a change
here or in sample/title.map; the tests check that its outputs are current):

    python3 examples/assets.py

The tiles are those of draw.py: 0 space, 1 wall, 2 frame, 3 water, 4 star,
5 coin, 10 to 35 the letters A to Z, 36 to 45 the digits, 46 to 52 the
marks . , ! ? : - ' (6 to 9 are empty), drawn below as 8 x 8 pixels ('.'
clear, any other character set). Each tile has one colour, 1 to 3, the
index its set pixels take on the machines with two bits a pixel.

Writes, for each machine in the form its program wants:
  nes/tiles.s     the CHR ROM's pattern table: 2 bit planes a tile
  gb/tiles.c      2 bits a pixel, the planes interleaved by row
  sg1000/tiles.c  1 bit a pixel (the colour table sets the colours)
  msx/tiles.c     the same as sg1000/tiles.c
  sms/, gg/tiles.c  4 bits a pixel, the planes interleaved by row (the
                  palette the program loads sets the colours), with the
                  pieces of a box's frame as tiles 6 to 8 (see sms_frames)
  c64/tiles.c     1 bit a pixel, a character set
  sms/, gg/title.map, title_attr.map  the map with its boxes framed in
                  those pieces, and each cell's flags byte beside it
  nes/title.map   the sample map as it is, its NES attribute table in
                  rows 30 and 31 (draw.py)
  pce/tiles.c     4 bits a pixel, the words of planes 0 and 1 by row,
                  then those of planes 2 and 3
  gb/, sg1000/, msx/, sms/, pce/title.map  the same with rows 30 and 31
                  blank
  pce/title_attr.map  the PC Engine's palette of each cell, 0-15: the
                  title's from the NES attribute table, the boxes' 4
  gb/title_attr.map  the Game Boy Color's attribute map beside it (see
                  gb_attributes)
  c64/title.map   the sample's 21 rows in the middle of a 40 x 25 text
                  screen, one row after the other (a C64 row is wider than
                  a map row, so the program cuts one 1000-tile strip), and
                  the sample's rows 40 to 63 (its boxes) where they are
  c64/title_attr.map  the colour of each cell of c64/title.map, 0-15, in
                  the same layout: the C64's colour for the tile's colour
                  index in the NES palette of its area (the sample's
                  attribute table, rows 30 and 31), the boxes in the box's
                  palette, 3
"""
import pathlib

GLYPHS = {
    0: (0, "........ ........ ........ ........ ........ ........ ........ ........"),
    1: (2, "#######. #######. #######. ........ ###.#### ###.#### ###.#### ........"),
    2: (1, "######## #......# #.####.# #.#..#.# #.#..#.# #.####.# #......# ########"),
    3: (1, "........ .##..... #..#..#. ....##.. ........ .##..... #..#..#. ....##.."),
    4: (3, "...#.... ...#.... ..###... #######. .#####.. ..###... .##.##.. .#...#.."),
    5: (2, "..####.. .##..##. ##.##.## ##.##.## ##.##.## ##.##.## .##..##. ..####.."),
    "A": "..##.... .####... ##..##.. ##..##.. ######.. ##..##.. ##..##.. ........",
    "B": "#####... ##..##.. ##..##.. #####... ##..##.. ##..##.. #####... ........",
    "C": ".####... ##..##.. ##...... ##...... ##...... ##..##.. .####... ........",
    "D": "####.... ##.##... ##..##.. ##..##.. ##..##.. ##.##... ####.... ........",
    "E": "######.. ##...... ##...... #####... ##...... ##...... ######.. ........",
    "F": "######.. ##...... ##...... #####... ##...... ##...... ##...... ........",
    "G": ".####... ##..##.. ##...... ##.###.. ##..##.. ##..##.. .#####.. ........",
    "H": "##..##.. ##..##.. ##..##.. ######.. ##..##.. ##..##.. ##..##.. ........",
    "I": ".####... ..##.... ..##.... ..##.... ..##.... ..##.... .####... ........",
    "J": "...###.. ....##.. ....##.. ....##.. ##..##.. ##..##.. .####... ........",
    "K": "##..##.. ##.##... ####.... ###..... ####.... ##.##... ##..##.. ........",
    "L": "##...... ##...... ##...... ##...... ##...... ##...... ######.. ........",
    "M": "##...##. ###.###. #######. ##.#.##. ##...##. ##...##. ##...##. ........",
    "N": "##..##.. ###.##.. ######.. ##.###.. ##..##.. ##..##.. ##..##.. ........",
    "O": ".####... ##..##.. ##..##.. ##..##.. ##..##.. ##..##.. .####... ........",
    "P": "#####... ##..##.. ##..##.. #####... ##...... ##...... ##...... ........",
    "Q": ".####... ##..##.. ##..##.. ##..##.. ##.###.. ##..##.. .###.##. ........",
    "R": "#####... ##..##.. ##..##.. #####... ####.... ##.##... ##..##.. ........",
    "S": ".####... ##..##.. ##...... .####... ....##.. ##..##.. .####... ........",
    "T": "######.. ..##.... ..##.... ..##.... ..##.... ..##.... ..##.... ........",
    "U": "##..##.. ##..##.. ##..##.. ##..##.. ##..##.. ##..##.. .####... ........",
    "V": "##..##.. ##..##.. ##..##.. ##..##.. ##..##.. .####... ..##.... ........",
    "W": "##...##. ##...##. ##...##. ##.#.##. #######. ###.###. ##...##. ........",
    "X": "##..##.. ##..##.. .####... ..##.... .####... ##..##.. ##..##.. ........",
    "Y": "##..##.. ##..##.. ##..##.. .####... ..##.... ..##.... ..##.... ........",
    "Z": "######.. ....##.. ...##... ..##.... .##..... ##...... ######.. ........",
    "0": ".####... ##..##.. ##.###.. ######.. ###.##.. ##..##.. .####... ........",
    "1": "..##.... .###.... ..##.... ..##.... ..##.... ..##.... ######.. ........",
    "2": ".####... ##..##.. ....##.. ...##... ..##.... .##..... ######.. ........",
    "3": ".####... ##..##.. ....##.. ..###... ....##.. ##..##.. .####... ........",
    "4": "...###.. ..####.. .##.##.. ##..##.. ######.. ....##.. ....##.. ........",
    "5": "######.. ##...... #####... ....##.. ....##.. ##..##.. .####... ........",
    "6": "..###... .##..... ##...... #####... ##..##.. ##..##.. .####... ........",
    "7": "######.. ....##.. ...##... ..##.... ..##.... ..##.... ..##.... ........",
    "8": ".####... ##..##.. ##..##.. .####... ##..##.. ##..##.. .####... ........",
    "9": ".####... ##..##.. ##..##.. .#####.. ....##.. ...##... .###.... ........",
    ".": "........ ........ ........ ........ ........ ..##.... ..##.... ........",
    ",": "........ ........ ........ ........ ........ ..##.... ..##.... .##.....",
    "!": "..##.... ..##.... ..##.... ..##.... ..##.... ........ ..##.... ........",
    "?": ".####... ##..##.. ....##.. ...##... ..##.... ........ ..##.... ........",
    ":": "........ ..##.... ..##.... ........ ........ ..##.... ..##.... ........",
    "-": "........ ........ ........ ######.. ........ ........ ........ ........",
    "'": "..##.... ..##.... .##..... ........ ........ ........ ........ ........",
}
LETTER_COLOUR = 3
MARKS = "0123456789.,!?:-'"              # tiles 36 to 52
COUNT = 53                      # tiles 0 to 52

here = pathlib.Path(__file__).parent
sample = here.parent / "sample" / "title.map"


def tiles():
    """Each tile 0..52 as (colour, 8 row bytes, bit 7 the left pixel)."""
    out = []
    for t in range(COUNT):
        if t in GLYPHS:
            colour, art = GLYPHS[t]
        elif 10 <= t < 36:
            colour, art = LETTER_COLOUR, GLYPHS[chr(ord("A") + t - 10)]
        elif 36 <= t < COUNT:
            colour, art = LETTER_COLOUR, GLYPHS[MARKS[t - 36]]
        else:
            colour, art = 0, "........ " * 8
        rows = art.split()
        assert len(rows) == 8 and all(len(r) == 8 for r in rows), t
        out.append((colour, [int("".join("0" if c == "." else "1" for c in r), 2) for r in rows]))
    return out


def gb_attributes(title):
    """The Game Boy Color's attribute map, laid out as the sample map: each
    cell's background palette (bits 0-2, the palettes of examples/gb/
    colour.c) and horizontal flip (bit 5), all below 64, so tilecut packs
    it. The title's cells (rows 0-20) take a palette by what they show, and
    the middle row of water is flipped; the boxes (rows 40-63) have one of
    their own."""
    wall, frame, water, star, coin = 1, 2, 3, 4, 5
    flip = 0x20
    attr = bytearray(len(title))
    for i, t in enumerate(title[:32 * 21]):
        row, col = divmod(i, 32)
        if t == wall:
            attr[i] = 1 if row in (0, 20) or col in (0, 31) else 6  # border, ledges
        elif t in (star, coin):
            attr[i] = 2
        elif t == water:
            attr[i] = 5 | (flip if row == 18 else 0)
        elif t == frame or (t >= 10 and 5 <= row <= 7):
            attr[i] = 4                 # the PRESS START sign
        elif t >= 10:
            attr[i] = 3                 # the game's name
    attr[32 * 40:] = bytes([7]) * (len(title) - 32 * 40)
    return bytes(attr)


# The Master System's and Game Gear's frame pieces, in the frame's colour:
# the top left corner, the top edge and the left edge. The other corners
# and edges are these flipped by their cells' flags.
FRAME_PIECES = {
    6: "..###### .####### ##...... ##.##### ##.#.... ##.#.... ##.#.... ##.#....",
    7: "######## ######## ........ ######## ........ ........ ........ ........",
    8: "##.#.... ##.#.... ##.#.... ##.#.... ##.#.... ##.#.... ##.#.... ##.#....",
}


def sms_frames(title):
    """The map for the Master System and the Game Gear, and its attribute
    map: each cell's flags byte, bits 0-4 (tile number bit 8, horizontal
    flip, vertical flip, the sprites' palette, in front of the sprites),
    all below 32, so tilecut packs it. Each box's frame (the rectangles of
    frame tiles from row 40 on) becomes the pieces of FRAME_PIECES, its
    other corners and edges flipped; the boxes take the sprites' palette
    and go in front of the sprites. In the title the game's name (row 3)
    takes the sprites' palette, and the middle row of water is flipped."""
    frame, water, hflip, vflip, palette, front = 2, 3, 0x02, 0x04, 0x08, 0x10
    tiles, attr = bytearray(title), bytearray(len(title))
    for i, t in enumerate(title[:32 * 21]):
        row = i // 32
        if row == 3 and t >= 10:
            attr[i] = palette
        elif t == water and row == 18:
            attr[i] = hflip
    for i in range(32 * 40, len(title)):
        if any(title[i - i % 32:i - i % 32 + 32]):
            attr[i] = palette | front
    # A box from each top left corner: a frame cell with none above or left.
    for i in range(32 * 40, len(title)):
        if title[i] != frame or title[i - 32] == frame or (i % 32 and title[i - 1] == frame):
            continue
        w = next(n for n in range(1, 33 - i % 32) if i % 32 + n == 32 or title[i + n] != frame)
        h = next(n for n in range(1, 65) if i + 32 * n >= len(title) or title[i + 32 * n] != frame)
        for r in range(h):
            for c in range(w):
                edge_x, edge_y = c in (0, w - 1), r in (0, h - 1)
                if edge_x or edge_y:
                    at = i + 32 * r + c
                    tiles[at] = 6 if edge_x and edge_y else 7 if edge_y else 8
                    attr[at] |= (hflip if c == w - 1 else 0) | (vflip if r == h - 1 else 0)
    return bytes(tiles), bytes(attr)


def c_array(name, data, what):
    lines = ["/* Made by examples/assets.py: %s. */" % what,
             "const unsigned char %s[%d] = {" % (name, len(data))]
    for i in range(0, len(data), 16):
        lines.append(",".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def write(path, text):
    (here / path).write_bytes(text if isinstance(text, bytes) else text.encode())


def main():
    ts = tiles()
    one_bit = [b for _, rows in ts for b in rows]
    # NES: 16 bytes a tile, the 8 rows of bit plane 0, then those of plane 1.
    nes = []
    for colour, rows in ts:
        nes += [r if colour & 1 else 0 for r in rows]
        nes += [r if colour & 2 else 0 for r in rows]
    asm = ["; Made by examples/assets.py: tiles 0-%d of the pattern table at $0000." % (COUNT - 1),
           '.segment "CHARS"']
    for i in range(0, len(nes), 16):
        asm.append("        .byte   " + ",".join("$%02x" % b for b in nes[i:i + 16]))
    write("nes/tiles.s", "\n".join(asm) + "\n")
    # Game Boy: 16 bytes a tile, each row as its plane 0 byte then plane 1.
    gb = []
    for colour, rows in ts:
        for r in rows:
            gb += [r if colour & 1 else 0, r if colour & 2 else 0]
    write("gb/tiles.c", c_array("tiles", gb, "tiles 0-%d, 2 bits a pixel" % (COUNT - 1)))
    write("sg1000/tiles.c", c_array("tiles", one_bit, "patterns 0-%d, 1 bit a pixel" % (COUNT - 1)))
    write("c64/tiles.c", c_array("tiles", one_bit, "characters 0-%d" % (COUNT - 1)))
    write("msx/tiles.c", c_array("tiles", one_bit, "patterns 0-%d, 1 bit a pixel" % (COUNT - 1)))
    # Master System: 32 bytes a tile, each row as its 4 plane bytes, plane
    # k holding bit k of each pixel's colour.
    sms = []
    for colour, rows in ts:
        for r in rows:
            sms += [r if colour >> k & 1 else 0 for k in range(4)]
    frame_colour = GLYPHS[2][0]
    for t, art in FRAME_PIECES.items():
        rows = [int(r.replace(".", "0").replace("#", "1"), 2) for r in art.split()]
        sms[32 * t:32 * t + 32] = [r if frame_colour >> k & 1 else 0 for r in rows for k in range(4)]
    for machine in ("sms", "gg"):
        write(machine + "/tiles.c", c_array("tiles", sms, "tiles 0-%d, 4 bits a pixel, the frame's pieces 6-8"
                                           % (COUNT - 1)))
    # PC Engine: 32 bytes a tile, 16 words to video memory: each row's
    # planes 0 and 1, then each row's planes 2 and 3.
    pce = []
    for colour, rows in ts:
        for planes in ((0, 1), (2, 3)):
            for r in rows:
                pce += [r if colour >> k & 1 else 0 for k in planes]
    write("pce/tiles.c", c_array("tiles", pce, "tiles 0-%d, 4 bits a pixel" % (COUNT - 1)))

    title = sample.read_bytes()
    write("nes/title.map", title)
    # Rows 30 and 31 hold the NES's attribute table, which are no tiles
    # elsewhere (and bytes past 63, which would not pack): blank there.
    tiles_only = title[:32 * 30] + bytes(64) + title[32 * 32:]
    for machine in ("gb", "sg1000", "msx", "sms", "pce"):
        write(machine + "/title.map", tiles_only)
    write("gb/title_attr.map", gb_attributes(title))
    framed, flags = sms_frames(tiles_only)
    for machine in ("sms", "gg"):
        write(machine + "/title.map", framed)
        write(machine + "/title_attr.map", flags)
    # 40 x 25: 2 empty rows above the title's 21, 4 empty columns left;
    # from the map's row 40 on (byte 1280), the sample's boxes.
    screen = bytearray(40 * 25) + bytes(32 * 40 - 40 * 25) + title[32 * 40:]
    for row in range(21):
        screen[40 * (row + 2) + 4:40 * (row + 2) + 36] = title[32 * row:32 * row + 32]
    write("c64/title.map", bytes(screen))
    # Colour RAM's byte for each cell: the C64 colours nearest the NES
    # example's palettes (nes/main.c), by tile colour index 1-3.
    c64_colours = {0: (14, 2, 1), 1: (8, 2, 7), 2: (14, 5, 1), 3: (3, 7, 1)}
    table = title[32 * 30:32 * 32]

    def palette(row, col):
        return table[row // 4 * 8 + col // 4] >> ((row & 2) * 2 + (col & 2)) & 3

    palettes = [0] * len(screen)        # the title's areas', then the box's
    for row in range(21):
        for col in range(32):
            palettes[40 * (row + 2) + 4 + col] = palette(row, col)
    palettes[32 * 40:] = [3] * (len(screen) - 32 * 40)
    colours, last = bytearray(), 1
    for tile, p in zip(screen, palettes):
        # A blank cell shows no colour: it takes the one before, which
        # packs into that one's run.
        if tile:
            last = c64_colours[p][ts[tile][0] - 1]
        colours.append(last)
    write("c64/title_attr.map", bytes(colours))
    # PC Engine: each cell's background palette, 0-15, in the map's
    # layout: the title's from the NES attribute table, the boxes in
    # palette 4 of their own.
    pce_palettes = bytearray(len(title))
    for row in range(30):
        for col in range(32):
            pce_palettes[32 * row + col] = palette(row, col)
    pce_palettes[32 * 40:] = bytes([4]) * (len(title) - 32 * 40)
    write("pce/title_attr.map", bytes(pce_palettes))


if __name__ == "__main__":
    main()
