#!/usr/bin/python3
"""Draws the icons that empty picture components show in their centre
beside this script, 64 x 64: a framed landscape with a sun for image frames
(report_picture.ico), a spectrum curve over its axes for graphs
(report_graph.ico) and a bar diagram over its axes for diagrams
(report_diagram.ico)."""
from pathlib import Path

from PIL import Image, ImageDraw

INK = (64, 64, 64, 255)
SKY = (200, 224, 255, 255)
HILL = (64, 144, 64, 255)
SUN = (255, 200, 0, 255)
CURVE = (32, 96, 192, 255)
BARS = (200, 96, 32, 255)
CLEAR = (0, 0, 0, 0)


def canvas():
    image = Image.new("RGBA", (64, 64), CLEAR)
    return image, ImageDraw.Draw(image)


def picture():
    image, pen = canvas()
    pen.rectangle((6, 12, 57, 51), fill=SKY, outline=INK, width=2)
    pen.ellipse((38, 17, 49, 28), fill=SUN)
    pen.polygon([(8, 49), (24, 28), (36, 41), (44, 33), (55, 49)], fill=HILL)
    return image


def axes():
    image, pen = canvas()
    pen.line([(8, 6), (8, 56), (58, 56)], fill=INK, width=3)
    return image, pen


def graph():
    image, pen = axes()
    pen.line([(10, 52), (18, 50), (24, 44), (28, 18), (32, 44), (38, 48), (44, 34), (48, 48), (56, 52)],
             fill=CURVE, width=3)
    return image


def diagram():
    image, pen = axes()
    for left, top in ((14, 36), (26, 20), (38, 28), (50, 12)):
        pen.rectangle((left, top, left + 7, 54), fill=BARS)
    return image


if __name__ == "__main__":
    here = Path(__file__)
    for name, draw in (("report_picture.ico", picture), ("report_graph.ico", graph), ("report_diagram.ico", diagram)):
        draw().save(here.with_name(name), sizes=[(64, 64)])
