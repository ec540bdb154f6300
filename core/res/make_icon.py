#!/usr/bin/python3
"""Draws the main frame's icon, zylmain.ico beside this script: a frame
window with a dark title bar holding a small grey image with a bright spot,
at 16 x 16 and 32 x 32 pixels."""
from pathlib import Path

from PIL import Image, ImageDraw


def draw(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    s = size / 32
    box = lambda *c: [round(v * s) for v in c]
    pen.rectangle(box(1, 3, 30, 28), fill=(250, 250, 250, 255), outline=(40, 40, 40, 255))
    pen.rectangle(box(2, 4, 29, 8), fill=(24, 64, 128, 255))
    pen.rectangle(box(5, 11, 26, 25), fill=(96, 96, 96, 255))
    pen.ellipse(box(11, 14, 20, 22), fill=(120, 220, 140, 255))
    return image


def main():
    target = Path(__file__).with_name("zylmain.ico")
    large = draw(32)
    large.save(target, format="ICO", sizes=[(16, 16), (32, 32)], append_images=[draw(16)])


if __name__ == "__main__":
    main()
