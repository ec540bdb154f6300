#!/usr/bin/python3
"""Draws the gallery's bitmaps: document badges (blue is transparent) and
record placeholders (green is transparent), as 24-bit BMP files."""
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).parent
BLUE, GREEN = (0, 0, 255), (0, 255, 0)


def badge(paper, fold, name):
    """A sheet of paper with a folded corner and a clip, 35 x 26."""
    image = Image.new("RGB", (35, 26), BLUE)
    draw = ImageDraw.Draw(image)
    draw.polygon([(8, 2), (22, 2), (28, 8), (28, 24), (8, 24)], fill=paper, outline=(0, 0, 0))
    draw.polygon([(22, 2), (22, 8), (28, 8)], fill=fold, outline=(0, 0, 0))
    for y in (11, 15, 19):
        draw.line([(11, y), (25, y)], fill=(64, 64, 64))
    draw.rectangle([4, 6, 7, 16], outline=(96, 96, 96))
    image.save(HERE / name)


def placeholder(kind, name):
    """A framed picture symbol (or a spectrum curve), 60 x 48."""
    image = Image.new("RGB", (60, 48), GREEN)
    draw = ImageDraw.Draw(image)
    draw.rectangle([6, 6, 53, 41], fill=(255, 255, 255), outline=(128, 128, 128))
    if kind == "image":
        draw.polygon([(10, 38), (24, 18), (33, 30), (39, 24), (50, 38)], fill=(150, 150, 150))
        draw.ellipse([40, 10, 47, 17], fill=(200, 200, 200))
    else:
        points = [(10 + i, 36 - int(24 * (1 if 18 <= i <= 22 else 0.15 * (i % 7) / 6))) for i in range(41)]
        draw.line(points, fill=(80, 80, 160))
    image.save(HERE / name)


badge((255, 255, 255), (200, 200, 200), "gallery_badge.bmp")
badge((255, 255, 160), (220, 200, 80), "gallery_badge_selected.bmp")
placeholder("image", "gallery_placeholder.bmp")
placeholder("spectrum", "gallery_spectrum_placeholder.bmp")
