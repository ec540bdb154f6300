#!/usr/bin/python3
"""Draws the geometric measurement's tool bar images, 20 x 20 each:
geo_point_modes.bmp (6 ways to define a point), geo_kinds.bmp (10
measurement kinds by image index) and geo_systems.bmp (10 coordinate
systems)."""
from tool_strip import INK, MARK, strip


def dot(d, x, y):
    d.rectangle([x - 1, y - 1, x + 1, y + 1], fill=MARK)


def point(d):
    d.line([10, 4, 10, 16], fill=INK)
    d.line([4, 10, 16, 10], fill=INK)
    dot(d, 10, 10)


def segment(d):
    d.line([3, 15, 17, 5], fill=INK)
    dot(d, 10, 10)


def circle(d):
    d.ellipse([3, 3, 17, 17], outline=INK)
    dot(d, 10, 10)


def cross(d):
    d.line([3, 3, 17, 17], fill=INK)
    d.line([3, 17, 17, 3], fill=INK)
    dot(d, 10, 10)


def rectangle(d):
    d.polygon([(2, 8), (10, 3), (17, 11), (9, 16)], outline=INK)
    dot(d, 10, 10)


def ellipse(d):
    d.ellipse([2, 5, 18, 15], outline=INK)
    dot(d, 10, 10)


def polar(d):
    d.line([3, 16, 17, 16], fill=INK)
    d.line([3, 16, 15, 4], fill=INK)
    d.arc([-3, 10, 9, 22], 270, 360, fill=MARK)


def angle(d):
    d.line([3, 16, 17, 16], fill=INK)
    d.line([3, 16, 12, 3], fill=INK)
    d.arc([-4, 9, 10, 23], 290, 360, fill=MARK)


def distance(d):
    d.line([3, 10, 17, 10], fill=INK)
    d.line([3, 6, 3, 14], fill=INK)
    d.line([17, 6, 17, 14], fill=INK)


def polygon(d):
    d.polygon([(3, 14), (6, 4), (15, 3), (17, 12), (10, 17)], outline=INK)


def axes(d, ox, oy, ex, ey):
    d.line([ox, oy, ex, ey], fill=INK)
    d.line([ox, oy, ox - (ey - oy), oy + (ex - ox)], fill=INK)
    dot(d, ox, oy)


strip([point, segment, circle, cross, rectangle, ellipse], "geo_point_modes.bmp")
strip([point, segment, circle, cross, rectangle, polar, ellipse, angle, distance, polygon], "geo_kinds.bmp")
strip([lambda d: axes(d, 6, 14, 16, 14),
       lambda d: (segment(d), axes(d, 10, 10, 17, 5)),
       lambda d: (segment(d), axes(d, 3, 15, 10, 10)),
       lambda d: (d.line([2, 6, 18, 6], fill=INK), d.line([10, 6, 10, 16], fill=MARK), dot(d, 10, 6)),
       lambda d: (d.line([2, 5, 18, 5], fill=INK), d.line([2, 14, 18, 14], fill=MARK), dot(d, 6, 14)),
       cross,
       lambda d: axes(d, 4, 16, 15, 8),
       lambda d: (d.rectangle([2, 2, 17, 17], outline=INK), axes(d, 10, 10, 16, 10)),
       lambda d: (d.line([16, 10, 4, 10], fill=INK), d.line([4, 10, 8, 6], fill=INK), d.line([4, 10, 8, 14], fill=INK)),
       lambda d: (d.rectangle([2, 2, 17, 17], outline=INK), axes(d, 3, 16, 16, 16))],
      "geo_systems.bmp")
