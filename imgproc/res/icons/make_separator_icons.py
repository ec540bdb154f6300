#!/usr/bin/python3
"""Draws the separator dialog's pictures beside this script, 32 x 32 pixels
in a few flat colours: the three profiles (profile_dip.ico, profile_peak.ico,
profile_step.ico) and the four kinds of output (out_particles.ico,
out_lines.ico, out_black_lines.ico, out_white_lines.ico)."""
from pathlib import Path

from PIL import Image, ImageDraw

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
LIGHT = (192, 192, 192, 255)
BLUE = (0, 0, 128, 255)


def profile(points):
    image = Image.new("RGBA", (32, 32), WHITE)
    pen = ImageDraw.Draw(image)
    pen.line([(2, 29), (29, 29)], fill=GREY)
    pen.line(points, fill=BLUE, width=2)
    return image


def cells(background, line, textured):
    image = Image.new("RGBA", (32, 32), background)
    pen = ImageDraw.Draw(image)
    if textured:
        for y in range(0, 32, 2):
            for x in range(y % 4, 32, 4):
                pen.point((x, y), fill=GREY)
    # Three cells: a vertical line and a branch to the right.
    pen.line([(14, 0), (14, 17), (4, 31)], fill=line, width=2)
    pen.line([(14, 17), (31, 23)], fill=line, width=2)
    return image


PICTURES = {
    "profile_dip.ico": lambda: profile([(2, 8), (13, 8), (16, 26), (19, 8), (29, 8)]),
    "profile_peak.ico": lambda: profile([(2, 26), (13, 26), (16, 6), (19, 26), (29, 26)]),
    "profile_step.ico": lambda: profile([(2, 26), (12, 26), (19, 8), (29, 8)]),
    "out_particles.ico": lambda: cells(WHITE, BLACK, False),
    "out_lines.ico": lambda: cells(BLACK, WHITE, False),
    "out_black_lines.ico": lambda: cells(LIGHT, BLACK, True),
    "out_white_lines.ico": lambda: cells(LIGHT, WHITE, True),
}


def main():
    for name, draw in PICTURES.items():
        draw().save(Path(__file__).with_name(name), format="ICO", sizes=[(32, 32)])


if __name__ == "__main__":
    main()
