#!/usr/bin/python3
"""Frames of a bright disc with a dark rim moving over a grey background, as
Pillow writes them: one file per PATH CX CY triple, the disc centred on
pixel (CX, CY), its rim the outermost two pixels of the disc.

    object_tracer_discs.py RADIUS PATH CX CY [PATH CX CY ...]
"""
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 160, 120
BACKGROUND, DISC, RIM, RIM_WIDTH = 40, 200, 0, 2


def main(args):
    radius = int(args[0])
    for path, cx, cy in zip(args[1::3], map(int, args[2::3]), map(int, args[3::3])):
        image = Image.new("L", (WIDTH, HEIGHT), BACKGROUND)
        ImageDraw.Draw(image).ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=DISC, outline=RIM, width=RIM_WIDTH)
        image.save(path)


if __name__ == "__main__":
    main(sys.argv[1:])
