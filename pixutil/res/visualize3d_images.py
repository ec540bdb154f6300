#!/usr/bin/python3
"""Draws the images of the "Visualize 3D Image" sheet beside this script:
the projection kinds (slice, sum, minimum, maximum; 20 x 20), the slice
player (reverse, play, first, previous, next, last, options; 18 x 16) and
the two playing directions of the animation options (one way, come back)."""
import sys
from pathlib import Path

# The host's drawing of a strip of glyphs serves here too.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "host" / "res"))
from make_bar_bitmaps import BLACK, BLUE, RED, WHITE, strip  # noqa: E402


def stack(d, b, fill):
    for k in range(3):
        d.rectangle([b(3 + 3 * k, 2 + 3 * k), b(11 + 3 * k, 9 + 3 * k)], fill=fill[k], outline=BLACK)


def slice_view(d, b):
    stack(d, b, [WHITE, WHITE, BLUE])


def sum_kind(d, b):
    d.line([b(5, 3), b(13, 3), b(8, 8), b(13, 13), b(5, 13)], fill=BLUE, width=2)


def minimum_kind(d, b):
    stack(d, b, [(64, 64, 64), (32, 32, 32), BLACK])


def maximum_kind(d, b):
    stack(d, b, [(200, 200, 200), (230, 230, 230), WHITE])


def triangle(d, b, left_to_right, x0):
    points = [b(x0, 3), b(x0, 13), b(x0 + 6, 8)] if left_to_right else [b(x0 + 6, 3), b(x0 + 6, 13), b(x0, 8)]
    d.polygon(points, fill=BLACK)


def reverse(d, b):
    triangle(d, b, False, 6)


def play(d, b):
    triangle(d, b, True, 6)


def first(d, b):
    d.rectangle([b(4, 3), b(5, 13)], fill=BLACK)
    triangle(d, b, False, 7)


def previous(d, b):
    triangle(d, b, False, 3)
    triangle(d, b, False, 9)


def following(d, b):
    triangle(d, b, True, 3)
    triangle(d, b, True, 9)


def last(d, b):
    triangle(d, b, True, 5)
    d.rectangle([b(12, 3), b(13, 13)], fill=BLACK)


def options(d, b):
    d.rectangle([b(3, 3), b(14, 12)], fill=WHITE, outline=BLACK)
    for y in (5, 8, 11):
        d.line([b(5, y), b(12, y)], fill=BLUE)


def one_way(d, b):
    d.line([b(2, 8), b(14, 8)], fill=RED, width=2)
    d.polygon([b(11, 4), b(11, 12), b(16, 8)], fill=RED)


def come_back(d, b):
    d.line([b(4, 8), b(13, 8)], fill=RED, width=2)
    d.polygon([b(11, 4), b(11, 12), b(16, 8)], fill=RED)
    d.polygon([b(6, 4), b(6, 12), b(1, 8)], fill=RED)


def main():
    here = Path(__file__).parent
    strip([slice_view, sum_kind, minimum_kind, maximum_kind], 20, 20).save(here / "vis3d_kinds.bmp", format="BMP")
    strip([reverse, play, first, previous, following, last, options], 18, 16).save(
        here / "vis3d_player.bmp", format="BMP")
    strip([one_way], 18, 16).save(here / "vis3d_one_way.bmp", format="BMP")
    strip([come_back], 18, 16).save(here / "vis3d_come_back.bmp", format="BMP")


if __name__ == "__main__":
    main()
