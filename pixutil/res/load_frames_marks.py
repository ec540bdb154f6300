#!/usr/bin/python3
"""Draws the marks of the "Load Frames" list beside this script: a strip of
two 16 x 16 images on light grey (the transparent colour), a box with a tick
for a chosen frame and an empty box for one that is not."""
import sys
from pathlib import Path

# The host's drawing of a strip of glyphs serves here too.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "host" / "res"))
from make_bar_bitmaps import BLACK, WHITE, strip  # noqa: E402

TICK = (0, 128, 0)


def box(d, b):
    d.rectangle([b(3, 2), b(14, 13)], fill=WHITE, outline=BLACK)


def chosen(d, b):
    box(d, b)
    d.line([b(5, 7), b(7, 10), b(12, 4)], fill=TICK, width=2)


def main():
    strip([chosen, box], 16, 16).save(Path(__file__).parent / "load_frames_marks.bmp", format="BMP")


if __name__ == "__main__":
    main()
