#!/usr/bin/python3
"""Draws the volume browser's icons beside this script: volume_missing.ico
(a red disc with a white cross, icon 97: no wanted volume here) and
volume_found.ico (a green disc with a white tick, icon 98: the wanted volume
is here), at 16 x 16 and 32 x 32 pixels."""
from pathlib import Path

from PIL import Image, ImageDraw


def draw(size, found):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    s = size / 32
    box = lambda *c: [round(v * s) for v in c]
    pen.ellipse(box(2, 2, 29, 29), fill=(0, 150, 40, 255) if found else (200, 20, 20, 255))
    width = max(2, round(4 * s))
    if found:
        pen.line([tuple(box(9, 16)), tuple(box(14, 22)), tuple(box(23, 10))], fill=(255, 255, 255, 255), width=width)
    else:
        pen.line([tuple(box(10, 10)), tuple(box(21, 21))], fill=(255, 255, 255, 255), width=width)
        pen.line([tuple(box(21, 10)), tuple(box(10, 21))], fill=(255, 255, 255, 255), width=width)
    return image


def main():
    for name, found in (("volume_missing.ico", False), ("volume_found.ico", True)):
        target = Path(__file__).with_name(name)
        draw(32, found).save(target, format="ICO", sizes=[(16, 16), (32, 32)], append_images=[draw(16, found)])


if __name__ == "__main__":
    main()
