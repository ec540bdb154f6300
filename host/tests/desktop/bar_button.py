"""Finds a report bar's button on a screenshot by its image.

usage: bar_button.py PNG INDEX X Y WIDTH HEIGHT

Looks within the area (screen coordinates) for the image INDEX of the
report's button strips (report/res/report_buttons.bmp, 18 x 16, or the
large strip, 27 x 21): the place where every ink pixel of the image is dark
on the screen and every pixel of its light grey ground is not. Prints the
centre of the first place found, row by row, or -1 -1.
"""
import sys
from pathlib import Path

from PIL import Image

STRIPS = (("report_buttons.bmp", 18, 16), ("report_buttons_large.bmp", 27, 21))
GREY = (192, 192, 192)


def dark(pixel):
    return max(pixel[:3]) < 96


def glyph(strip, index, width, height):
    image = strip.crop((index * width, 0, (index + 1) * width, height)).convert("RGB")
    ink, ground = [], []
    for y in range(height):
        for x in range(width):
            pixel = image.getpixel((x, y))
            if dark(pixel):
                ink.append((x, y))
            elif pixel == GREY:
                ground.append((x, y))
    return ink, ground


def find(px, area, ink, ground, width, height):
    x0, y0, w, h = area
    for y in range(y0, y0 + h - height + 1):
        for x in range(x0, x0 + w - width + 1):
            if all(dark(px[x + i, y + j]) for i, j in ink) and not any(dark(px[x + i, y + j]) for i, j in ground):
                return x + width // 2, y + height // 2
    return None


def main():
    png, index = sys.argv[1], int(sys.argv[2])
    area = tuple(map(int, sys.argv[3:7]))
    screen = Image.open(png).convert("RGB")
    px = screen.load()
    res = Path(__file__).resolve().parents[3] / "report" / "res"
    for name, width, height in STRIPS:
        ink, ground = glyph(Image.open(res / name), index, width, height)
        found = find(px, area, ink, ground, width, height)
        if found:
            print(*found)
            return
    print(-1, -1)


main()
