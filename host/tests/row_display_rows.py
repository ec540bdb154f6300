#!/usr/bin/python3
"""Striped images for the row display window, and whether a picture of the
window shows each image row on the client line where the window puts it.

  write FOLDER
      writes the images below into FOLDER
  check PICTURE FILE X Y W H [LOW HIGH]
      compares the client area at (X, Y), W x H pixels, of PICTURE with
      FILE's rows: client line D shows the first row r whose line
      trunc(r / (rows - 1) * (H - 1) + 0.0001) is D (row D itself when H
      is the number of rows), every pixel of the line in that row's colour;
      16-bit values v are shown as trunc((clamp(v, LOW, HIGH) - LOW) * 255 /
      (HIGH - LOW) + 0.1). Prints "rows where they belong", or the lines
      that differ.

Every row is one colour, and neighbouring rows differ widely (row r's grey
is 37r mod 256), so that a row one line off shows.
  small.png   8-bit grey, 100 x 60 (fits the window's area: one line a row)
  tall.png    8-bit grey, 64 x 900
  slim.png    8-bit grey, 40 x 1000
  colour.png  RGB, 48 x 1100 (37r, 101r + 50, 13r + 200, each mod 256)
  deep.tif    16-bit grey, 56 x 950 (1000 + 8 (37r mod 256): 1000 to 3040)"""
import sys
from pathlib import Path

import numpy as np
from PIL import Image


def grey(rows):
    return (37 * np.arange(rows)) % 256


def colour(rows):
    r = np.arange(rows)
    return np.stack([(37 * r) % 256, (101 * r + 50) % 256, (13 * r + 200) % 256], axis=1)


def deep(rows):
    return 1000 + 8 * grey(rows)


def striped(values, width):
    """An image whose row r is values[r] across the whole width."""
    values = np.asarray(values)
    if values.ndim == 1:
        return np.repeat(values[:, None], width, axis=1)
    return np.repeat(values[:, None, :], width, axis=1)


def write(folder):
    folder = Path(folder)
    for name, width, rows in (("small.png", 100, 60), ("tall.png", 64, 900), ("slim.png", 40, 1000)):
        Image.fromarray(striped(grey(rows), width).astype(np.uint8), "L").save(folder / name)
    Image.fromarray(striped(colour(1100), 48).astype(np.uint8), "RGB").save(folder / "colour.png")
    Image.fromarray(striped(deep(950), 56).astype(np.uint16), "I;16").save(folder / "deep.tif")


def shown_rows(path, low, high):
    """The colour each row of the file shows in, as R, G, B."""
    image = Image.open(path)
    if image.mode == "RGB":
        return np.asarray(image)[:, 0, :].astype(int)
    values = np.asarray(image).astype(np.int64)[:, 0]
    if image.mode.startswith("I"):
        clamped = np.clip(values, low, high)
        values = ((clamped - low) * 255 / (high - low) + 0.1).astype(int)
    return np.stack([values] * 3, axis=1)


def client_line(row, rows, height):
    return int(row / (rows - 1) * (height - 1) + 0.0001)


def check(picture, path, x, y, width, height, low=0, high=65535):
    rows = shown_rows(path, low, high)
    client = np.asarray(Image.open(picture).convert("RGB")).astype(int)[y:y + height, x:x + width]
    first = {}
    for r in range(len(rows)):
        line = r if height == len(rows) else client_line(r, len(rows), height)
        first.setdefault(line, r)
    wrong = []
    for line in range(height):
        if line not in first:
            wrong.append(f"line {line}: no row belongs there")
            continue
        expected = rows[first[line]]
        if not (client[line] == expected).all():
            found = client[line][np.any(client[line] != expected, axis=1)][0]
            wrong.append(f"line {line}: row {first[line]} {tuple(expected)}, found {tuple(found)}")
    if wrong:
        print(f"{len(wrong)} of {height} lines differ:", "; ".join(wrong[:8]))
    else:
        print("rows where they belong")


def main(args):
    if args[:1] == ["write"] and len(args) == 2:
        write(args[1])
    elif args[:1] == ["check"] and len(args) in (7, 9):
        check(args[1], args[2], *(int(v) for v in args[3:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
