#!/usr/bin/python3
"""Draws the viewport library's button bitmaps beside this script: a strip
of 18 x 16 images (21310) and one of 27 x 21 images (21311), simple glyphs
on the light grey button face. Images: 0 fit the window, 1 fit the zoom,
2 tile view, 3 single view, 4 to 7 spare frames, 8 the full image, 9 a spare
frame, 10 a loose pin and 11 a pin stuck in (the archive's record bar: kept
open or not)."""
import sys
from pathlib import Path

# The host's drawing of a strip of glyphs serves here too.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "host" / "res"))
from make_bar_bitmaps import BLACK, BLUE, SHADOW, WHITE, strip  # noqa: E402


def fit_window(d, b):
    d.rectangle([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
    d.rectangle([b(2, 2), b(15, 4)], fill=BLUE)
    d.rectangle([b(5, 7), b(12, 12)], fill=SHADOW)


def fit_zoom(d, b):
    d.rectangle([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
    d.polygon([b(4, 8), b(7, 5), b(7, 11)], fill=BLUE)
    d.polygon([b(13, 8), b(10, 5), b(10, 11)], fill=BLUE)


def tile(d, b):
    for x in (2, 9):
        for y in (2, 8):
            d.rectangle([b(x, y), b(x + 6, y + 5)], fill=WHITE, outline=BLACK)


def single(d, b):
    d.rectangle([b(2, 2), b(15, 13)], fill=WHITE, outline=BLACK)


def frame(d, b):
    d.rectangle([b(3, 3), b(14, 13)], outline=SHADOW)


def full_image(d, b):
    d.rectangle([b(1, 1), b(16, 14)], fill=BLACK)
    d.rectangle([b(5, 4), b(12, 11)], fill=WHITE)


def loose_pin(d, b):
    d.ellipse([b(2, 5), b(7, 10)], fill=BLUE, outline=BLACK)
    d.rectangle([b(7, 6), b(11, 9)], fill=WHITE, outline=BLACK)
    d.line([b(11, 7), b(16, 7)], fill=BLACK)


def stuck_pin(d, b):
    d.ellipse([b(6, 1), b(11, 6)], fill=BLUE, outline=BLACK)
    d.rectangle([b(7, 6), b(10, 10)], fill=WHITE, outline=BLACK)
    d.line([b(8, 10), b(8, 15)], fill=BLACK)
    d.line([b(3, 15), b(14, 15)], fill=SHADOW)


GLYPHS = [fit_window, fit_zoom, tile, single, frame, frame, frame, frame, full_image, frame, loose_pin, stuck_pin]


def main():
    here = Path(__file__).parent
    strip(GLYPHS, 18, 16).save(here / "buttons_small.bmp", format="BMP")
    strip(GLYPHS, 27, 21).save(here / "buttons_large.bmp", format="BMP")


if __name__ == "__main__":
    main()
