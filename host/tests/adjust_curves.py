#!/usr/bin/python3
"""The curves adjustment seen from outside the workbench: the image it is
tried on (Pillow), where its dialog's curve display lies in a picture, and
the result checked against the NumPy model of the adjustment
(pixutil/tests/curves_reference.py) with the settings the dialog stored.

  write FOLDER               writes ramp.png, 24 bits, 64 x 48: red
                             4x + y div 12 (every level 12 times), green
                             5y + x div 13, blue 2(x + y)
  display PICTURE [X Y W H]  the drawing rectangle of the curve display (the
                             black frame less a pixel) in the picture, or in
                             that area of it (a screen's dialog): "L T R B",
                             picture pixels, right and bottom exclusive
  look PICTURE L T R B       pixels in the rectangle of the red curve's pen
                             (FF0000) and of the histogram's grey (A0A0A0):
                             "curve N histogram M"
  shown PICTURE IMAGE SETTINGS
                             where the picture shows IMAGE as the adjustment
                             under SETTINGS makes it, pixel for pixel: "X Y",
                             or "none"
  check SETTINGS BEFORE AFTER
                             "differing N changed M": pixels of AFTER that
                             differ from the model applied to BEFORE, and
                             pixels that the adjustment changed; then
                             "red points X,Y …", the red curve's control
                             points
"""
import sys
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "pixutil" / "tests"))
import curves_reference  # noqa: E402


def rgb(path):
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int64)


def write(folder):
    x = np.arange(64)[None, :]
    y = np.arange(48)[:, None]
    pixels = np.zeros((48, 64, 3), dtype=np.uint8)
    pixels[..., 0] = 4 * x + y // 12
    pixels[..., 1] = 5 * y + x // 13
    pixels[..., 2] = 2 * (x + y)
    Image.fromarray(pixels, "RGB").save(Path(folder) / "ramp.png")


def longest_run(line):
    best, start, at = (0, 0), None, 0
    for at, black in enumerate(list(line) + [False]):
        if black and start is None:
            start = at
        elif not black and start is not None:
            best = max(best, (at - start, start))
            start = None
    return best


def display(picture, x=0, y=0, width=None, height=None):
    seen = rgb(picture)
    area = seen[y:y + (height or seen.shape[0]), x:x + (width or seen.shape[1])]
    black = (area == 0).all(axis=2)
    runs = [longest_run(row) for row in black]
    length, left = max(runs)
    frame_rows = [row for row, run in enumerate(runs) if run == (length, left)]
    print(x + left + 1, y + min(frame_rows) + 1, x + left + length - 1, y + max(frame_rows))


def look(picture, left, top, right, bottom):
    area = rgb(picture)[top:bottom, left:right]
    curve = (area == (255, 0, 0)).all(axis=2).sum()
    histogram = (area == (160, 160, 160)).all(axis=2).sum()
    print("curve", curve, "histogram", histogram)


def adjusted(settings, image):
    curves = curves_reference.read_settings(settings)
    return curves_reference.adjust(image[..., ::-1], [entries for entries, _ in curves])[..., ::-1], curves


def shown(picture, image, settings):
    expected, _ = adjusted(settings, rgb(image))
    seen = rgb(picture)
    height, width = expected.shape[:2]
    for y, x in zip(*np.nonzero((seen == expected[0, 0]).all(axis=2))):
        if (seen[y:y + height, x:x + width].shape == expected.shape and
                (seen[y:y + height, x:x + width] == expected).all()):
            print(x, y)
            return
    print("none")


def check(settings, before, after):
    original = rgb(before)
    expected, curves = adjusted(settings, original)
    result = rgb(after)
    print("differing", int((result != expected).any(axis=2).sum()),
          "changed", int((result != original).any(axis=2).sum()))
    print("red points", " ".join("%d,%d" % p for p in curves[1][1]))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        write(args[0])
    elif command == "display":
        display(args[0], *(int(a) for a in args[1:5]))
    elif command == "look":
        look(args[0], *(int(a) for a in args[1:5]))
    elif command == "shown":
        shown(*args[:3])
    elif command == "check":
        check(*args[:3])
    else:
        sys.exit("unknown command " + command)
