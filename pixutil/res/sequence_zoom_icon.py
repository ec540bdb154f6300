#!/usr/bin/python3
"""Draws the save-sequence panel's sign that frames are resized
(sequence_zoom.ico beside this script): a magnifying glass over a frame,
32 x 32 pixels in a few flat colours."""
from pathlib import Path

from PIL import Image, ImageDraw

CLEAR = (0, 0, 0, 0)
FRAME = (128, 128, 128, 255)
LENS = (200, 230, 255, 255)
RIM = (0, 0, 128, 255)


def picture():
    image = Image.new("RGBA", (32, 32), CLEAR)
    pen = ImageDraw.Draw(image)
    pen.rectangle([1, 1, 22, 18], outline=FRAME, width=2)
    pen.ellipse([10, 8, 25, 23], fill=LENS, outline=RIM, width=2)
    pen.line([(23, 22), (30, 29)], fill=RIM, width=4)
    pen.line([(14, 15), (21, 15)], fill=RIM, width=2)
    pen.line([(17, 12), (17, 19)], fill=RIM, width=2)
    return image


def main():
    picture().save(Path(__file__).with_name("sequence_zoom.ico"), format="ICO", sizes=[(32, 32)])


if __name__ == "__main__":
    main()
