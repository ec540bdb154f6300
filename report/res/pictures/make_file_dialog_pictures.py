#!/usr/bin/python3
"""Draws the pictures of the report file dialogs beside this script: the
icons of report documents (report_document.ico) and page templates
(report_template.ico), 32 x 32 with a 16 x 16 variant, and the four 16 x 16
tool bar buttons in one strip (file_dialog_buttons.bmp): large icons, list,
details, delete. The strip's light grey, the button face, is transparent."""
from pathlib import Path

from PIL import Image, ImageDraw

WHITE = (255, 255, 255, 255)
INK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
BLUE = (0, 64, 160, 255)
RED = (192, 0, 0, 255)
PAPER = (255, 255, 240, 255)
CLEAR = (0, 0, 0, 0)
FACE = (192, 192, 192)


def sheet(size, template):
    """A page with a folded corner; a document carries lines of text, a
    template a dashed frame for pictures."""
    image = Image.new("RGBA", (size, size), CLEAR)
    pen = ImageDraw.Draw(image)
    s = size / 32
    left, top, right, bottom = round(5 * s), round(2 * s), round(26 * s), round(29 * s)
    fold = round(7 * s)
    outline = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    pen.polygon(outline, fill=PAPER, outline=INK)
    pen.line([(right - fold, top), (right - fold, top + fold), (right, top + fold)], fill=INK)
    if template:
        for x in range(left + 3, right - 2, 3):
            pen.point((x, top + fold + 2), fill=BLUE)
            pen.point((x, bottom - 3), fill=BLUE)
        for y in range(top + fold + 2, bottom - 2, 3):
            pen.point((left + 3, y), fill=BLUE)
            pen.point((right - 3, y), fill=BLUE)
    else:
        pen.rectangle([left + 3, top + 3, left + 3 + round(8 * s), top + 3 + round(6 * s)], fill=BLUE)
        for y in range(top + fold + round(4 * s), bottom - 2, max(2, round(3 * s))):
            pen.line([(left + 3, y), (right - 3, y)], fill=GREY)
    return image


def button(index):
    image = Image.new("RGB", (16, 16), FACE)
    pen = ImageDraw.Draw(image)
    if index == 0:  # large icons
        for x, y in ((1, 1), (9, 1), (1, 9), (9, 9)):
            pen.rectangle([x, y, x + 5, y + 5], fill=BLUE[:3], outline=INK[:3])
    elif index == 1:  # list
        for y in (2, 7, 12):
            pen.rectangle([1, y, 3, y + 2], fill=BLUE[:3])
            pen.line([(5, y + 1), (14, y + 1)], fill=INK[:3])
    elif index == 2:  # details
        pen.rectangle([0, 1, 15, 3], fill=GREY[:3])
        for y in (6, 9, 12):
            pen.line([(1, y), (6, y)], fill=INK[:3])
            pen.line([(9, y), (14, y)], fill=INK[:3])
    else:  # delete
        pen.line([(3, 3), (12, 12)], fill=RED[:3], width=2)
        pen.line([(12, 3), (3, 12)], fill=RED[:3], width=2)
    return image


def main():
    here = Path(__file__).parent
    for name, template in (("report_document.ico", False), ("report_template.ico", True)):
        sheet(32, template).save(here / name, format="ICO", sizes=[(32, 32), (16, 16)],
                                 append_images=[sheet(16, template)])
    strip = Image.new("RGB", (64, 16), FACE)
    for index in range(4):
        strip.paste(button(index), (16 * index, 0))
    strip.save(here / "file_dialog_buttons.bmp")


if __name__ == "__main__":
    main()
