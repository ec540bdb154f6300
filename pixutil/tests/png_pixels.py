#!/usr/bin/python3
"""Prints the red, green and blue of PNG pixels with Pillow.

Arguments: the file, then x y pairs. Output: one "r g b" line a pair.
"""
import sys

from PIL import Image


def main():
    picture = Image.open(sys.argv[1]).convert("RGB")
    places = [int(v) for v in sys.argv[2:]]
    for x, y in zip(places[0::2], places[1::2]):
        print(*picture.getpixel((x, y)))


if __name__ == "__main__":
    main()
