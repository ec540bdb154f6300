#!/usr/bin/python3
"""Draws projection_kinds.bmp: the "Projection Plus" kind tool bar's four
20 x 20 images: 0 blank, 1 sum (a sigma), 2 minimum (a dark ray through
light slices), 3 maximum (a bright ray through dark slices)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_strip import INK, MARK, strip


def blank(d):
    pass


def sigma(d):
    d.line([(14, 4), (5, 4), (10, 10), (5, 16), (14, 16)], fill=INK, width=2)


def slices(d, slice_colour, ray_colour):
    for x in (4, 8, 12):
        d.polygon([(x, 6), (x + 4, 3), (x + 4, 14), (x, 17)], fill=slice_colour, outline=INK)
    d.line([(1, 10), (19, 10)], fill=ray_colour, width=2)


strip([blank, sigma, lambda d: slices(d, (255, 255, 255), INK), lambda d: slices(d, INK, MARK)],
      __file__.replace(".py", ".bmp"))
