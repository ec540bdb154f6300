"""Pictures for the turning tests of the whole workbench, written and
checked with Pillow and NumPy.

  write DIR                 turn.png: a 30 x 20 RGB picture, every pixel
                            different, in DIR
  turned BEFORE AFTER TURN  "same" when AFTER is BEFORE turned by TURN
                            (none, right: a quarter turn clockwise, left,
                            half, mirror, flip), else what differs
  size PNG                  its width and height
  shows SCREEN PICTURE TURN X Y W H
                            "shown" when the rectangle of the screenshot
                            holds PICTURE turned by TURN pixel for pixel
                            (at zoom 1), else "missing"
  button SCREEN STRIP INDEX X Y W H
                            the screen point at the middle of the picture
                            INDEX of the tool bar's STRIP (20 x 20 images,
                            navy on grey) inside the rectangle, "missing"
                            when it is not there once
"""
import sys

import numpy as np
from PIL import Image


def write(folder):
    ys, xs = np.mgrid[0:20, 0:30]
    rgb = np.stack([xs * 8, ys * 12, (xs * ys) % 256], axis=-1).astype(np.uint8)
    Image.fromarray(rgb, "RGB").save(f"{folder}/turn.png")


TURNS = {
    "none": lambda a: a,
    "right": lambda a: np.rot90(a, -1),
    "left": lambda a: np.rot90(a, 1),
    "half": lambda a: np.rot90(a, 2),
    "mirror": np.fliplr,
    "flip": np.flipud,
}


def turned(before, after, turn):
    expected = TURNS[turn](np.asarray(Image.open(before).convert("RGB")))
    got = np.asarray(Image.open(after).convert("RGB"))
    if expected.shape != got.shape:
        print(f"shape {got.shape} instead of {expected.shape}")
    elif not np.array_equal(expected, got):
        print(f"{int(np.sum(np.any(expected != got, axis=-1)))} pixels differ")
    else:
        print("same")


def size(png):
    width, height = Image.open(png).size
    print(width, height)


def shows(screen, picture, turn, x, y, width, height):
    area = np.asarray(Image.open(screen).convert("RGB"))[y:y + height, x:x + width].astype(int)
    expected = TURNS[turn](np.asarray(Image.open(picture).convert("RGB"))).astype(int)
    h, w = expected.shape[:2]
    for top, left in zip(*np.nonzero(np.all(area == expected[0, 0], axis=-1))):
        if np.array_equal(area[top:top + h, left:left + w], expected):
            print("shown")
            return
    print("missing")


def button(screen, strip, index, x, y, width, height):
    cell = np.asarray(Image.open(strip).convert("RGB"))[:, index * 20:index * 20 + 20]
    navy = np.all(cell == (0, 0, 128), axis=-1)
    rows, columns = np.nonzero(navy)
    glyph = navy[rows.min():rows.max() + 1, columns.min():columns.max() + 1]
    area = np.all(np.asarray(Image.open(screen).convert("RGB"))[y:y + height, x:x + width] == (0, 0, 128), axis=-1)
    h, w = glyph.shape
    first = np.argwhere(glyph)[0]  # the glyph's first navy pixel, row by row
    found = [(top, left) for top, left in np.argwhere(area) - first
             if top >= 0 and left >= 0 and np.array_equal(area[top:top + h, left:left + w], glyph)]
    if len(found) != 1:
        print("missing")
        return
    top, left = found[0]
    print(x + left + w // 2, y + top + h // 2)


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode in ("write", "size"):
        {"write": write, "size": size}[mode](*args)
    elif mode == "turned":
        turned(*args)
    elif mode == "button":
        button(*args[:2], *(int(a) for a in args[2:]))
    else:
        shows(*args[:3], *(int(a) for a in args[3:]))
