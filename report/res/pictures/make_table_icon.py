#!/usr/bin/python3
"""Draws the icon that empty tables show in their centre beside this script
(report_table.ico): a grid with a grey title and header row, 64 x 64."""
from pathlib import Path

from PIL import Image, ImageDraw

INK = (64, 64, 64, 255)
PAPER = (255, 255, 255, 255)
HEADER = (200, 200, 200, 255)
CLEAR = (0, 0, 0, 0)


def picture():
    image = Image.new("RGBA", (64, 64), CLEAR)
    pen = ImageDraw.Draw(image)
    pen.rectangle((6, 10, 57, 53), fill=PAPER, outline=INK, width=2)
    pen.rectangle((7, 11, 56, 20), fill=HEADER)
    for y in (20, 29, 37, 45):
        pen.line((6, y, 57, y), fill=INK, width=1)
    for x in (23, 40):
        pen.line((x, 20, x, 53), fill=INK, width=1)
    return image


if __name__ == "__main__":
    picture().save(Path(__file__).with_name("report_table.ico"), sizes=[(64, 64)])
