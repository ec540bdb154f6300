#!/usr/bin/python3
"""Draws the report tool bars' button images beside this script:
report_buttons.bmp (bitmap 120, 75 images of 18 x 16) and
report_buttons_large.bmp (bitmap 121, the same at 27 x 21), on the bars'
light grey. Each image shows its command's idea; images of commands that
come with later work show a page with a mark."""
from pathlib import Path

from PIL import Image, ImageDraw

GREY = (192, 192, 192)
INK = (0, 0, 0)
BLUE = (0, 0, 160)
RED = (200, 0, 0)
WHITE = (255, 255, 255)
COUNT = 75


def page(pen, colour=WHITE):
    pen.rectangle([4, 1, 13, 14], fill=colour, outline=INK)


def triangle(pen, left, tip_x, bar=None):
    pen.polygon([(left, 3), (left, 12), (tip_x, 8)], fill=BLUE)
    if bar is not None:
        pen.line([(bar, 3), (bar, 12)], fill=BLUE, width=2)


def arrow(pen, x0, y0, x1, y1):
    pen.line([(x0, y0), (x1, y1)], fill=RED, width=2)
    if y0 == y1:
        d = 1 if x1 > x0 else -1
        pen.polygon([(x1, y1), (x1 - 3 * d, y1 - 3), (x1 - 3 * d, y1 + 3)], fill=RED)
    else:
        d = 1 if y1 > y0 else -1
        pen.polygon([(x1, y1), (x1 - 3, y1 - 3 * d), (x1 + 3, y1 - 3 * d)], fill=RED)


def align(pen, index):
    """Align modes 0 to 5: left, centre, right, top, middle, bottom."""
    if index < 3:
        x = (2, 8, 15)[index]
        pen.line([(x, 1), (x, 14)], fill=INK)
        for y, w in ((3, 10), (9, 6)):
            x0 = {0: 3, 1: 9 - w // 2, 2: 14 - w}[index]
            pen.rectangle([x0, y, x0 + w, y + 3], fill=BLUE)
    else:
        y = (1, 7, 14)[index - 3]
        pen.line([(1, y), (16, y)], fill=INK)
        for x, h in ((3, 10), (10, 6)):
            y0 = {3: 2, 4: 8 - h // 2, 5: 13 - h}[index]
            pen.rectangle([x, y0, x + 3, y0 + h], fill=BLUE)


def order(pen, index):
    """Stacking order 0 to 3, ungroup and group."""
    if index < 4:
        back, front = ((2, 2), (7, 6)) if index in (0, 2) else ((7, 6), (2, 2))
        pen.rectangle([back[0], back[1], back[0] + 8, back[1] + 7], fill=WHITE, outline=INK)
        pen.rectangle([front[0], front[1], front[0] + 8, front[1] + 7], fill=BLUE, outline=INK)
    else:
        pen.rectangle([2, 2, 8, 7], outline=INK)
        pen.rectangle([9, 8, 15, 13], outline=INK)
        if index == 5:
            pen.rectangle([1, 1, 16, 14], outline=RED)


def shape(pen, index):
    """Drawing tools 46 to 53: line, polyline, polygon, rectangle, curve,
    closed curve, ellipse, text."""
    k = index - 46
    if k == 0:
        pen.line([(3, 13), (14, 2)], fill=INK)
    elif k == 1:
        pen.line([(2, 12), (6, 4), (10, 11), (15, 3)], fill=INK)
    elif k == 2:
        pen.polygon([(3, 12), (6, 3), (14, 5), (12, 13)], outline=INK)
    elif k == 3:
        pen.rectangle([3, 3, 14, 12], outline=INK)
    elif k == 4:  # a wave
        pen.arc([2, 4, 9, 12], 180, 360, fill=INK)
        pen.arc([8, 4, 15, 12], 0, 180, fill=INK)
    elif k == 5:  # a bean
        blob = [(4, 4), (8, 3), (12, 3), (15, 6), (14, 10), (11, 11), (8, 13), (4, 12), (2, 8), (4, 4)]
        pen.line(blob, fill=INK, joint="curve")
    elif k == 6:
        pen.ellipse([3, 3, 14, 12], outline=INK)
    else:
        pen.line([(5, 3), (12, 3)], fill=INK, width=2)
        pen.line([(8, 3), (8, 13)], fill=INK, width=2)


def glyph(index):
    image = Image.new("RGB", (18, 16), GREY)
    pen = ImageDraw.Draw(image)
    if index in (13, 14, 15, 16):  # first, previous, next, last page
        if index == 13:
            triangle(pen, 14, 5, bar=4)
        elif index == 14:
            triangle(pen, 12, 4)
        elif index == 15:
            triangle(pen, 5, 13)
        else:
            triangle(pen, 3, 12, bar=14)
    elif index in (17, 57):  # append page, delete current page
        page(pen)
        pen.line([(6, 8), (11, 8)], fill=RED if index == 57 else BLUE, width=2)
        if index == 17:
            pen.line([(8, 5), (8, 11)], fill=BLUE, width=2)
    elif 19 <= index <= 24:
        order(pen, index - 19)
    elif index in (26, 27):  # rotate by -90, +90
        pen.arc([3, 3, 14, 14], 180, 90 if index == 27 else 0, fill=INK)
        arrow(pen, 9, 3, 13 if index == 27 else 4, 3)
    elif 30 <= index <= 35:
        align(pen, index - 30)
    elif 36 <= index <= 39:  # move up, down, left, right
        ends = {36: (8, 13, 8, 2), 37: (8, 2, 8, 13), 38: (15, 8, 2, 8), 39: (2, 8, 15, 8)}[index]
        arrow(pen, *ends)
    elif 46 <= index <= 53:
        shape(pen, index)
    elif index in (40, 41):  # undo, redo
        pen.arc([3, 4, 14, 14], 180, 360, fill=INK)
        arrow(pen, 9, 9, 3 if index == 40 else 14, 9)
    elif index == 18:  # select
        pen.polygon([(5, 2), (5, 13), (8, 10), (11, 14), (12, 13), (10, 9), (13, 9)], fill=INK)
    else:  # a page with a mark of its own
        page(pen, WHITE)
        pen.rectangle([6, 3 + index % 8, 11, 4 + index % 8], fill=BLUE)
    return image


def strip(size):
    width, height = size
    out = Image.new("RGB", (width * COUNT, height), GREY)
    for i in range(COUNT):
        out.paste(glyph(i).resize(size, Image.NEAREST), (width * i, 0))
    return out


here = Path(__file__).resolve().parent
strip((18, 16)).save(here / "report_buttons.bmp")
strip((27, 21)).save(here / "report_buttons_large.bmp")
