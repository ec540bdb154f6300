#!/usr/bin/python3
"""Draws the profile measurement's tool bar images, 20 x 20 each:
line_width_directions.bmp (horizontal, vertical and arbitrary lines) and
line_width_tools.bmp (simple distance, flank distance)."""
from tool_strip import INK, MARK, strip


def horizontal(d):
    d.line([2, 10, 17, 10], fill=INK)
    d.line([2, 8, 2, 12], fill=MARK)
    d.line([17, 8, 17, 12], fill=MARK)


def vertical(d):
    d.line([10, 2, 10, 17], fill=INK)
    d.line([8, 2, 12, 2], fill=MARK)
    d.line([8, 17, 12, 17], fill=MARK)


def arbitrary(d):
    d.line([3, 16, 16, 3], fill=INK)
    d.rectangle([2, 15, 4, 17], fill=MARK)
    d.rectangle([15, 2, 17, 4], fill=MARK)


def curve(d):
    d.line([1, 15, 5, 15, 7, 5, 12, 5, 14, 15, 18, 15], fill=INK)


def simple(d):
    curve(d)
    d.rectangle([4, 14, 6, 16], fill=MARK)
    d.rectangle([11, 4, 13, 6], fill=MARK)


def flank(d):
    curve(d)
    d.line([6, 2, 6, 18], fill=MARK)
    d.line([13, 2, 13, 18], fill=MARK)


strip([horizontal, vertical, arbitrary], "line_width_directions.bmp")
strip([simple, flank], "line_width_tools.bmp")
