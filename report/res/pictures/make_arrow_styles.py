#!/usr/bin/python3
"""Draws arrow_styles.bmp beside this script (bitmap 1010): the six arrow
styles of report lines as one row of twelve cells of 28 x 19 pixels, 8 bits
per pixel. Cell 2k shows style k at the start of a line (head at the left),
cell 2k + 1 at its end (head at the right): 0 no head, 1 filled triangle,
2 open V, 3 bar across the line, 4 filled head with swept-back barbs,
5 filled circle. Figures are RGB(128, 0, 128) on RGB(128, 128, 0), which
the line page draws in the line's colour on a transparent ground."""
from pathlib import Path

from PIL import Image, ImageDraw

FIGURE = (128, 0, 128)
GROUND = (128, 128, 0)
CELL_W, CELL_H = 28, 19
MID = CELL_H // 2
TIP, BACK = 3, 13  # the head's tip and its back, from the line's end


def head(pen, style):
    """Style `style` at the right-hand end of a line across the cell."""
    end = CELL_W - 1 - TIP
    line_end = {1: end - 8, 4: end - 6, 5: end - 4}.get(style, end)
    pen.line([(2, MID), (line_end, MID)], fill=FIGURE, width=1)
    if style == 1:
        pen.polygon([(end, MID), (end - 9, MID - 4), (end - 9, MID + 4)], fill=FIGURE)
    elif style == 2:
        pen.line([(end, MID), (end - 8, MID - 5)], fill=FIGURE, width=1)
        pen.line([(end, MID), (end - 8, MID + 5)], fill=FIGURE, width=1)
    elif style == 3:
        pen.line([(end, MID - 5), (end, MID + 5)], fill=FIGURE, width=2)
    elif style == 4:
        pen.polygon([(end, MID), (end - 10, MID - 5), (end - 7, MID), (end - 10, MID + 5)], fill=FIGURE)
    elif style == 5:
        pen.ellipse([end - 8, MID - 4, end, MID + 4], fill=FIGURE)


def cell(style, at_end):
    picture = Image.new("RGB", (CELL_W, CELL_H), GROUND)
    head(ImageDraw.Draw(picture), style)
    return picture if at_end else picture.transpose(Image.Transpose.FLIP_LEFT_RIGHT)


def main():
    strip = Image.new("RGB", (CELL_W * 12, CELL_H), GROUND)
    for style in range(6):
        for at_end in (False, True):
            strip.paste(cell(style, at_end), ((2 * style + at_end) * CELL_W, 0))
    palette = Image.new("P", (1, 1))
    palette.putpalette(list(FIGURE) + list(GROUND) + [0, 0, 0] * 254)
    strip.quantize(palette=palette, dither=Image.Dither.NONE).save(Path(__file__).with_name("arrow_styles.bmp"))


if __name__ == "__main__":
    main()
