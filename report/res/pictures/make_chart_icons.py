#!/usr/bin/python3
"""Draws the icons that empty graph and diagram components show in their
centre beside this script, 64 x 64: a spectrum curve over its axes
(report_graph.ico) and a bar diagram over its axes (report_diagram.ico)."""
from pathlib import Path

from PIL import Image, ImageDraw

INK = (64, 64, 64, 255)
CURVE = (32, 96, 192, 255)
BARS = (200, 96, 32, 255)
CLEAR = (0, 0, 0, 0)


def axes():
    image = Image.new("RGBA", (64, 64), CLEAR)
    pen = ImageDraw.Draw(image)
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
    graph().save(here.with_name("report_graph.ico"), sizes=[(64, 64)])
    diagram().save(here.with_name("report_diagram.ico"), sizes=[(64, 64)])
