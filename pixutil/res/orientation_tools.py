#!/usr/bin/python3
"""Draws orientation_tools.bmp: the Mirror/Rotate tool bar's ten 20 x 20
button images, each a letter F turned the way its button turns the image
(images 8 and 9 are blank)."""
import numpy as np
from PIL import Image

F = np.zeros((14, 14), bool)
F[1:13, 3:6] = True   # stem
F[1:4, 3:12] = True   # top bar
F[6:9, 3:10] = True   # middle bar

turns = [
    np.fliplr(F),              # 0 mirror about the vertical axis
    np.flipud(F),              # 1 mirror about the horizontal axis
    np.rot90(F, 2).T,          # 2 mirror about the bottom-left/top-right diagonal
    F.T,                       # 3 mirror about the top-left/bottom-right diagonal
    np.rot90(F, -1),           # 4 a quarter turn to the right
    np.rot90(F, 2),            # 5 a half turn
    np.rot90(F, 1),            # 6 a quarter turn to the left
    F,                         # 7 the original
]
strip = np.full((20, 200, 3), 192, np.uint8)
for i, glyph in enumerate(turns):
    cell = strip[3:17, i * 20 + 3:i * 20 + 17]
    cell[glyph] = (0, 0, 128)
Image.fromarray(strip).save(__file__.replace('.py', '.bmp'))
