#!/usr/bin/python3
"""Draws the diagram windows' icon, diagram.ico beside this script: a white
page with two axes and a rising green curve, at 16 x 16 and 32 x 32 pixels."""
from pathlib import Path

from PIL import Image, ImageDraw


def draw(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    s = size / 32
    box = lambda *c: [round(v * s) for v in c]
    pen.rectangle(box(1, 1, 30, 30), fill=(250, 250, 250, 255), outline=(40, 40, 40, 255))
    pen.line(box(6, 5, 6, 26, 27, 26), fill=(0, 0, 0, 255), width=max(1, round(s)))
    pen.line(box(7, 22, 12, 17, 17, 19, 25, 8), fill=(0, 128, 0, 255), width=max(1, round(2 * s)))
    return image


def main():
    target = Path(__file__).with_name("diagram.ico")
    draw(32).save(target, format="ICO", sizes=[(16, 16), (32, 32)], append_images=[draw(16)])


if __name__ == "__main__":
    main()
