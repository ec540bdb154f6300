#!/usr/bin/python3
"""Draws the host's button bitmaps beside this script, each as a strip of
18 x 16 images and one of 27 x 21 images: simple glyphs in black, greys,
white and a few colours on the light grey button face (which the bars show
in the button face colour). bar_general is the fallback set (image 21 is
the fallback image), bar_file and bar_view the main tool bar's images
(bar_view's images 3 and 4, zoom in and out, serve the viewport window's
bar), bar_back and bar_hide the top-most command's two states (images 25
and 1)."""
from pathlib import Path

from PIL import Image, ImageDraw

FACE = (192, 192, 192)
BLACK, SHADOW, WHITE = (0, 0, 0), (128, 128, 128), (255, 255, 255)
BLUE, YELLOW, GREEN, RED = (0, 64, 160), (232, 200, 40), (40, 150, 60), (190, 40, 40)


def folder(d, b):
    d.polygon([b(2, 5), b(7, 5), b(9, 7), b(15, 7), b(15, 13), b(2, 13)], fill=YELLOW, outline=BLACK)


def disk(d, b):
    d.rectangle([b(3, 2), b(14, 14)], fill=BLUE, outline=BLACK)
    d.rectangle([b(5, 2), b(12, 7)], fill=WHITE, outline=BLACK)
    d.rectangle([b(6, 10), b(11, 14)], fill=SHADOW)


def printer(d, b):
    d.rectangle([b(5, 2), b(12, 6)], fill=WHITE, outline=BLACK)
    d.rectangle([b(2, 6), b(15, 12)], fill=SHADOW, outline=BLACK)
    d.rectangle([b(5, 10), b(12, 14)], fill=WHITE, outline=BLACK)


def document(d, b):
    d.rectangle([b(4, 2), b(13, 14)], fill=WHITE, outline=BLACK)
    for y in (5, 8, 11):
        d.line([b(6, y), b(11, y)], fill=SHADOW)


def expand(d, b):
    d.rectangle([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
    d.polygon([b(3, 3), b(8, 3), b(3, 8)], fill=BLUE)
    d.polygon([b(14, 13), b(9, 13), b(14, 8)], fill=BLUE)


def cascade(d, b):
    for k in range(3):
        d.rectangle([b(2 + 3 * k, 2 + 3 * k), b(10 + 3 * k, 8 + 3 * k)], fill=WHITE, outline=BLACK)
        d.line([b(3 + 3 * k, 3 + 3 * k), b(9 + 3 * k, 3 + 3 * k)], fill=BLUE)


def tile(d, b):
    for x in (2, 9):
        d.rectangle([b(x, 3), b(x + 6, 13)], fill=WHITE, outline=BLACK)
        d.line([b(x + 1, 4), b(x + 5, 4)], fill=BLUE)


def magnifier(d, b, plus):
    d.ellipse([b(2, 2), b(11, 11)], fill=WHITE, outline=BLACK)
    d.line([b(10, 10), b(15, 14)], fill=BLACK, width=2)
    d.line([b(4, 6), b(9, 6)], fill=BLUE)
    if plus:
        d.line([b(6, 4), b(6, 9)], fill=BLUE)


def zoom_in(d, b):
    magnifier(d, b, True)


def zoom_out(d, b):
    magnifier(d, b, False)


def question(d, b):
    d.ellipse([b(3, 2), b(14, 14)], fill=GREEN, outline=BLACK)
    d.text(b(7, 3), "?", fill=WHITE)


def back(d, b):
    d.polygon([b(2, 8), b(8, 2), b(8, 5), b(15, 5), b(15, 11), b(8, 11), b(8, 14)], fill=GREEN, outline=BLACK)


def hide(d, b):
    d.rectangle([b(2, 11), b(15, 14)], fill=SHADOW, outline=BLACK)
    d.polygon([b(5, 2), b(12, 2), b(12, 6), b(14, 6), b(8, 10), b(3, 6), b(5, 6)], fill=RED, outline=BLACK)


def number(n):
    def draw(d, b):
        d.rectangle([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
        d.text(b(4, 3), "%d" % (n % 100), fill=BLACK)
    return draw


def fallback(d, b):
    d.rectangle([b(2, 2), b(15, 14)], fill=FACE, outline=BLACK)
    d.line([b(2, 2), b(15, 14)], fill=RED)
    d.line([b(15, 2), b(2, 14)], fill=RED)


SETS = {
    "bar_general": [number(n) for n in range(21)] + [fallback, question, document],
    "bar_file": [folder, disk, printer, document],
    "bar_view": [expand, cascade, tile, zoom_in, zoom_out, question],
    "bar_back": [number(n) for n in range(25)] + [back],
    "bar_hide": [expand, hide],
}


def strip(glyphs, width, height):
    image = Image.new("RGB", (len(glyphs) * width, height), FACE)
    d = ImageDraw.Draw(image)
    for n, glyph in enumerate(glyphs):
        left = n * width
        scale_x, scale_y = width / 18, height / 16
        glyph(d, lambda x, y: (left + round(x * scale_x), round(y * scale_y)))
    return image


def main():
    here = Path(__file__).parent
    for name, glyphs in SETS.items():
        strip(glyphs, 18, 16).save(here / (name + "_small.bmp"), format="BMP")
        strip(glyphs, 27, 21).save(here / (name + "_large.bmp"), format="BMP")


if __name__ == "__main__":
    main()
