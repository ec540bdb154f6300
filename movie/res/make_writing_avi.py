#!/usr/bin/python3
"""Writes writing.avi: the film reel that turns in the progress window while
a movie is written (8 uncompressed 8-bit frames of 48 x 32 pixels, 8 per
second). Run it again after changing the picture."""
import math
import struct
import sys

WIDTH, HEIGHT, FRAMES = 48, 32, 8
PALETTE = [(240, 240, 240), (40, 40, 40), (90, 90, 200), (200, 200, 200)]


def frame(n):
    rows = []
    cx, cy, radius = 16.0, 15.5, 13.0
    angle = n * math.pi / 12
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(WIDTH):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            colour = 0
            if x >= 30 and 12 <= y <= 19:
                colour = 1 if (x + n) % 4 else 3  # the strip of film running off
            if r <= radius:
                colour = 1
                if 3 < r < radius - 2:
                    a = (math.atan2(dy, dx) - angle) % (2 * math.pi / 3)
                    colour = 2 if a < 0.9 else 3
            row.append(colour)
        row += bytes((-len(row)) % 4)
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def main(path):
    frames = [frame(n) for n in range(FRAMES)]
    size = len(frames[0])
    avih = struct.pack("<14I", 125000, 0, 0, 0x10, FRAMES, 0, 1, size, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = b"vids" + struct.pack("<II2HIIIIIIII4h", 0, 0, 0, 0, 0, 1, 8, 0, FRAMES, size, 10000, 0,
                                 0, 0, WIDTH, HEIGHT)
    colours = b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in PALETTE + [(0, 0, 0)] * (256 - len(PALETTE)))
    strf = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, size, 0, 0, 256, 0) + colours
    hdrl = b"hdrl" + chunk(b"avih", avih) + chunk(b"LIST", b"strl" + chunk(b"strh", strh) + chunk(b"strf", strf))
    movi = b"movi"
    index = b""
    for data in frames:
        index += b"00db" + struct.pack("<III", 0x10, len(movi), len(data))
        movi += chunk(b"00db", data)
    body = b"AVI " + chunk(b"LIST", hdrl) + chunk(b"LIST", movi) + chunk(b"idx1", index)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "writing.avi")
