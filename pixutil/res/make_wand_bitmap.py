#!/usr/bin/python3
"""Draws the magic wand's mode buttons beside this script: a strip of four
20 x 20 images (RGB, HSI, hue, intensity) on the light grey button face."""
import sys
from pathlib import Path

# The host's drawing of a strip of glyphs serves here too.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "host" / "res"))
from make_bar_bitmaps import BLACK, BLUE, GREEN, RED, WHITE, strip  # noqa: E402


def rgb(d, b):
    for n, colour in enumerate((RED, GREEN, BLUE)):
        d.rectangle([b(2 + 5 * n, 3), b(5 + 5 * n, 13)], fill=colour, outline=BLACK)


def hsi(d, b):
    d.ellipse([b(2, 2), b(15, 14)], fill=WHITE, outline=BLACK)
    d.pieslice([b(2, 2), b(15, 14)], 0, 120, fill=RED)
    d.pieslice([b(2, 2), b(15, 14)], 120, 240, fill=GREEN)
    d.pieslice([b(2, 2), b(15, 14)], 240, 360, fill=BLUE)


def hue(d, b):
    for n, colour in enumerate((RED, (232, 200, 40), GREEN, (40, 170, 200), BLUE, (170, 40, 170))):
        d.rectangle([b(2 + 2 * n, 4), b(3 + 2 * n, 12)], fill=colour)
    d.rectangle([b(2, 4), b(14, 12)], outline=BLACK)


def intensity(d, b):
    for n in range(6):
        v = 40 * n + 40
        d.rectangle([b(2 + 2 * n, 4), b(3 + 2 * n, 12)], fill=(v, v, v))
    d.rectangle([b(2, 4), b(14, 12)], outline=BLACK)


def main():
    strip([rgb, hsi, hue, intensity], 20, 20).save(Path(__file__).parent / "wand_modes.bmp", format="BMP")


if __name__ == "__main__":
    main()
