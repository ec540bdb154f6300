#!/usr/bin/python3
"""Draws the spectrum tool bars' button images beside this script:
spectrum_buttons.bmp (bitmap 21305, 24 images of 18 x 16) and
spectrum_buttons_large.bmp (bitmap 4711, the same at 27 x 21), on the bars'
light grey; and the view's two tool cursors, graph_cross.cur (3000, a thin
cross) and graph_hand.cur (3001, a four-way arrow), 32 x 32 monochrome."""
import struct
from pathlib import Path

from PIL import Image, ImageDraw

GREY = (192, 192, 192)
INK = (0, 0, 0)
BLUE = (0, 0, 160)
RED = (200, 0, 0)


def arrow(pen, x0, y0, x1, y1, colour):
    pen.line([(x0, y0), (x1, y1)], fill=colour)
    if y0 == y1:
        d = 1 if x1 > x0 else -1
        pen.line([(x1 - 2 * d, y1 - 2), (x1, y1), (x1 - 2 * d, y1 + 2)], fill=colour)
    else:
        d = 1 if y1 > y0 else -1
        pen.line([(x1 - 2, y1 - 2 * d), (x1, y1), (x1 + 2, y1 - 2 * d)], fill=colour)


def curve(pen, colour=BLUE):
    pen.line([(2, 13), (5, 12), (7, 4), (9, 12), (12, 11), (14, 7), (16, 13)], fill=colour)


def glyph(index):
    """One 18 x 16 image; each index shows its command's idea."""
    image = Image.new("RGB", (18, 16), GREY)
    pen = ImageDraw.Draw(image)
    if index == 0:  # zoom x in
        arrow(pen, 2, 8, 7, 8, INK); arrow(pen, 15, 8, 10, 8, INK)
    elif index == 1:  # zoom x out
        arrow(pen, 7, 8, 1, 8, INK); arrow(pen, 10, 8, 16, 8, INK)
    elif index == 2:  # x cursors
        curve(pen); pen.line([(5, 1), (5, 14)], fill=RED); pen.line([(12, 1), (12, 14)], fill=RED)
    elif index == 3:  # zoom y in
        arrow(pen, 9, 1, 9, 6, INK); arrow(pen, 9, 14, 9, 9, INK)
    elif index == 4:  # zoom y out
        arrow(pen, 9, 6, 9, 0, INK); arrow(pen, 9, 9, 9, 15, INK)
    elif index == 5:  # y cursors
        curve(pen); pen.line([(1, 4), (16, 4)], fill=RED); pen.line([(1, 11), (16, 11)], fill=RED)
    elif index == 6:  # automatic y once
        curve(pen); pen.rectangle([1, 3, 16, 14], outline=INK)
    elif index == 7:  # full view
        pen.rectangle([1, 1, 16, 14], outline=INK); curve(pen)
    elif index == 8:  # log x
        pen.text((1, 2), "Lx", fill=INK)
    elif index == 9:  # log y
        pen.text((1, 2), "Ly", fill=INK)
    elif index == 10:  # displayed range only
        curve(pen); pen.rectangle([4, 2, 13, 14], outline=RED)
    elif index == 11:  # fit overlay
        curve(pen); curve(pen, RED); pen.line([(1, 2), (16, 2)], fill=INK)
    elif index == 12:  # overlay adjust
        curve(pen, RED); arrow(pen, 15, 2, 15, 7, INK)
    elif index == 13:  # scale dialog
        pen.line([(2, 14), (16, 14)], fill=INK); pen.line([(2, 1), (2, 14)], fill=INK)
        for x in (6, 10, 14):
            pen.line([(x, 12), (x, 14)], fill=INK)
    elif index == 14:  # labels
        pen.text((3, 2), "A", fill=INK); pen.line([(9, 10), (15, 14)], fill=RED)
    elif index == 15:  # automatic y on/off
        curve(pen); pen.rectangle([1, 3, 16, 14], outline=BLUE); pen.point((16, 1), fill=RED)
    elif index in (16, 17, 18, 19):  # profiles: rows, columns, lines, rectangles
        pen.rectangle([1, 1, 16, 14], fill=(255, 255, 255), outline=INK)
        shape = {16: [(2, 8), (15, 8)], 17: [(9, 2), (9, 13)], 18: [(2, 13), (15, 2)]}.get(index)
        if shape:
            pen.line(shape, fill=RED)
        else:
            pen.rectangle([4, 5, 13, 10], outline=RED)
    elif index == 20:  # two points
        curve(pen); pen.point((5, 12), fill=RED); pen.point((14, 7), fill=RED)
    elif index == 21:  # the host's command after the profile tools
        pen.rectangle([3, 3, 14, 12], outline=INK); pen.line([(3, 3), (14, 12)], fill=INK)
    elif index == 22:  # workspace
        pen.rectangle([1, 2, 16, 13], outline=INK); pen.rectangle([1, 2, 16, 4], fill=BLUE)
    elif index == 23:  # histogram
        for x, h in ((3, 5), (6, 9), (9, 12), (12, 7), (15, 3)):
            pen.rectangle([x - 1, 14 - h, x, 14], fill=BLUE)
    return image


def strip(scale_to=None):
    images = [glyph(i) for i in range(24)]
    if scale_to:
        images = [i.resize(scale_to, Image.NEAREST) for i in images]
    w, h = images[0].size
    sheet = Image.new("RGB", (w * len(images), h), GREY)
    for i, image in enumerate(images):
        sheet.paste(image, (i * w, 0))
    return sheet


def cursor(path, draw_fn, hotspot):
    """A 32 x 32 monochrome cursor file (icon directory of type 2)."""
    size = 32
    ink = [[False] * size for _ in range(size)]
    draw_fn(ink)
    rows_xor, rows_and = [], []
    for y in reversed(range(size)):  # bottom-up rows
        xor = bytearray(4)
        andm = bytearray(b"\xff\xff\xff\xff")
        for x in range(size):
            if ink[y][x]:
                andm[x // 8] &= ~(0x80 >> (x % 8)) & 0xFF  # black: AND 0, XOR 0
        rows_xor.append(bytes(xor))
        rows_and.append(bytes(andm))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + b"".join(rows_xor) + b"".join(rows_and)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1],
                                                          len(image), 22)
    Path(path).write_bytes(directory + image)


def cross(ink):
    for i in range(3, 29):
        ink[15][i] = ink[i][15] = True


def four_way(ink):
    for i in range(4, 27):
        ink[15][i] = ink[i][15] = True
    for d in range(1, 4):
        for a, b in ((4 + d, 15 - d), (4 + d, 15 + d), (26 - d, 15 - d), (26 - d, 15 + d)):
            ink[a][b] = ink[b][a] = True


def main():
    here = Path(__file__).parent
    strip().save(here / "spectrum_buttons.bmp")
    strip((27, 21)).save(here / "spectrum_buttons_large.bmp")
    cursor(here / "graph_cross.cur", cross, (15, 15))
    cursor(here / "graph_hand.cur", four_way, (15, 15))


if __name__ == "__main__":
    main()
