#!/usr/bin/env python3
"""The examples' screenshots, with only the standard library:

    png.py same GOT WANT     exit 0 when the two pictures have the same
                             size and the same colour at every pixel
                             (GOT: a PNG, or a binary PPM as run_gb writes)
    png.py write GOT OUT     write GOT as an RGB PNG

Reads 8-bit PNGs in RGB or RGBA (the colour types MAME and this script
write), not interlaced; the alpha channel is ignored.
"""
import struct
import sys
import zlib


def read_ppm(data):
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", "not a binary 8-bit PPM"
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][:3 * width * height]


def read_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = prev[x]
            c = prev[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if step == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return width, height, b"".join(rows)


def read(path):
    data = open(path, "rb").read()
    return read_ppm(data) if data[:2] == b"P6" else read_png(data)


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + rgb[y * 3 * width:(y + 1) * 3 * width] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 4 or argv[1] not in ("same", "write"):
        sys.exit(__doc__)
    got = read(argv[2])
    if argv[1] == "write":
        write_png(argv[3], *got)
        return 0
    want = read(argv[3])
    if got[:2] != want[:2]:
        print("png.py: %s is %dx%d, %s %dx%d" % (argv[2], *got[:2], argv[3], *want[:2]), file=sys.stderr)
        return 1
    width = got[0]
    diff = [i // 3 for i in range(0, len(got[2]), 3) if got[2][i:i + 3] != want[2][i:i + 3]]
    if diff:
        print("png.py: %s differs from %s at %d pixels, the first at x %d, y %d"
              % (argv[2], argv[3], len(diff), diff[0] % width, diff[0] // width), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
