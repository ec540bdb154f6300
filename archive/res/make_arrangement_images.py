#!/usr/bin/python3
"""Draws the field arrangement sheet's pictures beside this script:
arrange_up.ico and arrange_down.ico (icons 105 and 106: a blue arrow up or
down, 16 x 16 and 32 x 32 pixels) and arrange_views.bmp (bitmap 2004: six
16 x 16 tab images on magenta, which is transparent: the record bar, the
form, the sheet, the printed list, the query form and the entry dialog)."""
from pathlib import Path

from PIL import Image, ImageDraw

MAGENTA = (255, 0, 255)
BLUE = (30, 80, 200)
DARK = (60, 60, 60)


def arrow(size, up):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    s = size / 16
    points = [(8, 2), (14, 9), (10, 9), (10, 14), (6, 14), (6, 9), (2, 9)]
    if not up:
        points = [(x, 16 - y) for x, y in points]
    pen.polygon([(round(x * s), round(y * s)) for x, y in points], fill=BLUE + (255,))
    return image


def lines(pen, x0, y0, x1, rows, step=3):
    for i in range(rows):
        pen.line([(x0, y0 + i * step), (x1, y0 + i * step)], fill=DARK)


def views():
    strip = Image.new("RGB", (16 * 6, 16), MAGENTA)
    pen = ImageDraw.Draw(strip)
    # 0 record bar: a yellow note with lines.
    pen.rectangle([1, 2, 14, 13], fill=(255, 255, 190), outline=DARK)
    lines(pen, 3, 5, 12, 3)
    # 1 form: a picture beside lines.
    o = 16
    pen.rectangle([o + 1, 1, o + 14, 14], fill=(255, 255, 255), outline=DARK)
    pen.rectangle([o + 3, 3, o + 7, 7], fill=(80, 160, 80))
    lines(pen, o + 9, 4, o + 12, 3)
    lines(pen, o + 3, 10, o + 12, 2)
    # 2 sheet: a grid.
    o = 32
    pen.rectangle([o + 1, 2, o + 14, 13], fill=(255, 255, 255), outline=DARK)
    for x in (5, 10):
        pen.line([(o + x, 2), (o + x, 13)], fill=DARK)
    for y in (5, 9):
        pen.line([(o + 1, y), (o + 14, y)], fill=DARK)
    # 3 printed list: a page with a folded corner.
    o = 48
    pen.polygon([(o + 3, 1), (o + 10, 1), (o + 13, 4), (o + 13, 14), (o + 3, 14)], fill=(255, 255, 255), outline=DARK)
    lines(pen, o + 5, 5, o + 11, 3)
    # 4 query form: a magnifier.
    o = 64
    pen.ellipse([o + 2, 2, o + 10, 10], fill=(220, 240, 255), outline=DARK)
    pen.line([(o + 9, 9), (o + 14, 14)], fill=DARK, width=2)
    # 5 entry dialog: a form with a pen.
    o = 80
    pen.rectangle([o + 1, 2, o + 11, 14], fill=(255, 255, 255), outline=DARK)
    lines(pen, o + 3, 5, o + 9, 3)
    pen.line([(o + 8, 13), (o + 14, 5)], fill=BLUE, width=2)
    return strip


def main():
    here = Path(__file__).parent
    for name, up in (("arrange_up.ico", True), ("arrange_down.ico", False)):
        arrow(32, up).save(here / name, format="ICO", sizes=[(16, 16), (32, 32)], append_images=[arrow(16, up)])
    views().save(here / "arrange_views.bmp")


if __name__ == "__main__":
    main()
