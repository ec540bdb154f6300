#!/usr/bin/python3
"""The gallery's cells in a picture: gallery_cells.py PNG [X Y W H].

Cells of class 1 thumbnails (128 x 96) are 137 x 126 pixels with a black
bottom edge; every such edge inside the rectangle (the whole picture by
default) is a cell. Prints one line per cell in reading order: left, top,
right and bottom, 1 when the selection frame (the highlight colour 2 pixels
left of the cell) is drawn, 1 when the middle of the thumbnail area is red.
"""
import sys

from PIL import Image

WIDTH, HEIGHT = 137, 126
HIGHLIGHT, BLACK = (0, 0, 128), (0, 0, 0)

image = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h = (int(a) for a in sys.argv[2:6]) if len(sys.argv) > 2 else (0, 0, image.width, image.height)
for j in range(y, y + h):
    run = 0
    for i in range(x, x + w + 1):
        if i < x + w and image.getpixel((i, j)) == BLACK:
            run += 1
            continue
        if run == WIDTH:
            left, top = i - WIDTH, j + 1 - HEIGHT
            framed = image.getpixel((left - 2, top + 30)) == HIGHLIGHT
            r, g, _ = image.getpixel((left + 68, top + 52))
            print(left, top, i, j + 1, int(framed), int(r > 200 and g < 60))
        run = 0
