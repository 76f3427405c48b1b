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
  sms/tiles.c     4 bits a pixel, the planes interleaved by row (the
                  palette the program loads sets the colours)
  c64/tiles.c     1 bit a pixel, a character set
  nes/, gb/, sg1000/, msx/, sms/title.map  the sample map as it is
  c64/title.map   the sample's 21 rows in the middle of a 40 x 25 text
                  screen, one row after the other (a C64 row is wider than
                  a map row, so the program cuts one 1000-tile strip), and
                  the sample's rows 40 to 63 (its boxes) where they are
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
    write("sms/tiles.c", c_array("tiles", sms, "tiles 0-%d, 4 bits a pixel" % (COUNT - 1)))

    title = sample.read_bytes()
    for machine in ("nes", "gb", "sg1000", "msx", "sms"):
        write(machine + "/title.map", title)
    # 40 x 25: 2 empty rows above the title's 21, 4 empty columns left;
    # from the map's row 40 on (byte 1280), the sample's boxes.
    screen = bytearray(40 * 25) + bytes(32 * 40 - 40 * 25) + title[32 * 40:]
    for row in range(21):
        screen[40 * (row + 2) + 4:40 * (row + 2) + 36] = title[32 * row:32 * row + 32]
    write("c64/title.map", bytes(screen))


if __name__ == "__main__":
    main()
