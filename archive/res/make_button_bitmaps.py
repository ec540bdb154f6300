#!/usr/bin/python3
"""Draws the archive tool bar's button bitmap beside this script as a strip
of ten 18 x 16 images (archive_buttons_small.bmp) and one of 27 x 21 images
(archive_buttons_large.bmp): gallery, form and sheet views, first,
previous, next and last record, the record bar, delete records and show
all records, on the light grey button face."""
from pathlib import Path

from PIL import Image, ImageDraw

FACE = (192, 192, 192)
BLACK, SHADOW, WHITE = (0, 0, 0), (128, 128, 128), (255, 255, 255)
BLUE, YELLOW, GREEN, RED = (0, 64, 160), (232, 200, 40), (40, 150, 60), (190, 40, 40)


def gallery(d, b):
    for x in (2, 9):
        for y in (2, 9):
            d.rectangle([b(x, y), b(x + 5, y + 4)], fill=GREEN, outline=BLACK)


def form(d, b):
    d.rectangle([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
    d.rectangle([b(4, 4), b(8, 8)], fill=GREEN)
    for y in (5, 8, 11):
        d.line([b(10, y), b(13, y)], fill=SHADOW)


def sheet(d, b):
    d.rectangle([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
    for y in (5, 8, 11):
        d.line([b(2, y), b(15, y)], fill=SHADOW)
    d.line([b(7, 2), b(7, 14)], fill=SHADOW)


def arrow(left, bar):
    def draw(d, b):
        if left:
            d.polygon([b(11, 3), b(11, 13), b(5, 8)], fill=BLUE, outline=BLACK)
        else:
            d.polygon([b(6, 3), b(6, 13), b(12, 8)], fill=BLUE, outline=BLACK)
        if bar:
            x = 3 if left else 13
            d.rectangle([b(x, 3), b(x + 1, 13)], fill=BLACK)
    return draw


def record_bar(d, b):
    d.rectangle([b(2, 4), b(15, 12)], fill=YELLOW, outline=BLACK)
    for y in (6, 9):
        d.line([b(4, y), b(13, y)], fill=BLACK)


def delete(d, b):
    d.line([b(3, 3), b(14, 13)], fill=RED, width=2)
    d.line([b(14, 3), b(3, 13)], fill=RED, width=2)


def show_all(d, b):
    d.polygon([b(2, 3), b(15, 3), b(10, 8), b(10, 13), b(7, 13), b(7, 8)], fill=WHITE, outline=BLACK)
    d.line([b(3, 13), b(14, 2)], fill=RED, width=2)


GLYPHS = [gallery, form, sheet, arrow(True, True), arrow(True, False), arrow(False, False), arrow(False, True),
          record_bar, delete, show_all]


def strip(width, height):
    image = Image.new("RGB", (len(GLYPHS) * width, height), FACE)
    d = ImageDraw.Draw(image)
    for n, glyph in enumerate(GLYPHS):
        left = n * width
        scale_x, scale_y = width / 18, height / 16
        glyph(d, lambda x, y: (left + round(x * scale_x), round(y * scale_y)))
    return image


def main():
    here = Path(__file__).resolve().parent
    strip(18, 16).save(here / "archive_buttons_small.bmp", format="BMP")
    strip(27, 21).save(here / "archive_buttons_large.bmp", format="BMP")


if __name__ == "__main__":
    main()
