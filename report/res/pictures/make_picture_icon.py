#!/usr/bin/python3
"""Draws the icon that empty image frames show in their centre beside this
script (report_picture.ico): a framed landscape with a sun, 64 x 64."""
from pathlib import Path

from PIL import Image, ImageDraw

INK = (64, 64, 64, 255)
SKY = (200, 224, 255, 255)
HILL = (64, 144, 64, 255)
SUN = (255, 200, 0, 255)
CLEAR = (0, 0, 0, 0)


def picture():
    image = Image.new("RGBA", (64, 64), CLEAR)
    pen = ImageDraw.Draw(image)
    pen.rectangle((6, 12, 57, 51), fill=SKY, outline=INK, width=2)
    pen.ellipse((38, 17, 49, 28), fill=SUN)
    pen.polygon([(8, 49), (24, 28), (36, 41), (44, 33), (55, 49)], fill=HILL)
    return image


if __name__ == "__main__":
    picture().save(Path(__file__).with_name("report_picture.ico"), sizes=[(64, 64)])
