#!/usr/bin/python3
"""Draws the button bitmaps of the core's tests beside this script: strips
of images, each a light grey button face with a black frame, a coloured
square of its own, a dark grey bottom line and a white top-left pixel, so
that tests find the button colours (black, dark grey, light grey, white)
at known places and tell the images apart by their square's colour."""
from pathlib import Path

from PIL import Image

FACE = (192, 192, 192)
SHADOW = (128, 128, 128)


def colour(index):
    # Distinct, saturated, and never one of the button colours.
    return ((37 * index + 60) % 200 + 20, (91 * index + 30) % 200 + 20, (53 * index + 150) % 200 + 20)


def strip(count, width, height):
    image = Image.new("RGB", (count * width, height), FACE)
    px = image.load()
    for n in range(count):
        left = n * width
        for x in range(width):
            px[left + x, 0] = (0, 0, 0)
            px[left + x, height - 1] = (0, 0, 0)
            px[left + x, height - 2] = SHADOW
        for y in range(height):
            px[left, y] = (0, 0, 0)
            px[left + width - 1, y] = (0, 0, 0)
        for y in range(3, height - 4):
            for x in range(3, width - 3):
                px[left + x, y] = colour(n)
        px[left + 1, 1] = (255, 255, 255)
    return image


BITMAPS = {
    "small4.bmp": (4, 18, 16),
    "large4.bmp": (4, 27, 21),
    "small3.bmp": (3, 18, 16),
    "small2.bmp": (2, 18, 16),
    "fallback_small.bmp": (22, 18, 16),
    "fallback_large.bmp": (22, 27, 21),
}


def main():
    here = Path(__file__).parent
    for name, (count, width, height) in BITMAPS.items():
        strip(count, width, height).save(here / name, format="BMP")


if __name__ == "__main__":
    main()
