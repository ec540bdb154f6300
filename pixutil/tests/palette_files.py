#!/usr/bin/python3
"""Palette files as other programs write them, for the palette file tests.

    palette_files.py riff PATH SIZE [FORM VERSION COUNT]
        a RIFF palette, entry i = (red i, green 255 - i, blue i // 2, flags
        0x55), cut or padded to SIZE bytes, with the form type, version and
        entry count given (default "PAL ", 0x0300, 256)
    palette_files.py lut PATH
        a lookup-table file: the 256 reds (i), greens (255 - i), blues (i // 2)
    palette_files.py cell PNG X Y
        the colour of the rendered picture at (X, Y) as "red,green,blue"
"""
import struct
import sys


def riff(path, size, form="PAL ", version=0x0300, count=256):
    entries = b"".join(bytes((i, 255 - i, i // 2, 0x55)) for i in range(256))
    data = (b"RIFF" + struct.pack("<I", 1040) + form.encode() + b"data" + struct.pack("<IHH", 1028, version, count)
            + entries)
    data = data[:size] + b"\x00" * max(0, size - len(data))
    with open(path, "wb") as f:
        f.write(data)


def lut(path):
    with open(path, "wb") as f:
        f.write(bytes(range(256)) + bytes(255 - i for i in range(256)) + bytes(i // 2 for i in range(256)))


def cell(png, x, y):
    from PIL import Image
    print("%d,%d,%d" % Image.open(png).convert("RGB").getpixel((x, y)))


if __name__ == "__main__":
    kind = sys.argv[1]
    if kind == "riff":
        extra = sys.argv[4:]
        riff(sys.argv[2], int(sys.argv[3]), *(extra[:1] + [int(v, 0) for v in extra[1:3]]))
    elif kind == "lut":
        lut(sys.argv[2])
    elif kind == "cell":
        cell(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
