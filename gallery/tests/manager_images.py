#!/usr/bin/env python3
"""Image files for the image manager's scripted run, and what its rendered
pictures show, read with Pillow.

  manager_images.py write DIR   three TIFF files of different image types
  manager_images.py find PNG    the thumbnails and role column marks seen in
                                the manager bar
"""
import json
import sys

from PIL import Image


def write(folder):
    grey = Image.new("L", (200, 100), 0)
    grey.paste(255, (0, 0, 200, 50))  # white top half, black bottom half
    grey.save(f"{folder}/grey.tif")
    Image.new("RGB", (60, 120), (255, 0, 0)).save(f"{folder}/colour.tif")
    deep = Image.new("I;16", (80, 80))
    deep.putdata([(x * 800) for y in range(80) for x in range(80)])
    deep.save(f"{folder}/deep.tif")


def runs(picture, colour, x_limit):
    """Bounding box of the pixels of exactly that colour left of x_limit."""
    width, height = picture.size
    pixels = picture.load()
    box = None
    for y in range(height):
        for x in range(min(width, x_limit)):
            if pixels[x, y] == colour:
                box = [x, y, x, y] if box is None else [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return box


def hatched(picture, box):
    """How many pixels of the hatch grey lie in the box."""
    pixels = picture.load()
    return sum(1 for y in range(box[1], box[3] + 1) for x in range(box[0], box[2] + 1) if pixels[x, y] == (192, 192, 192))


def column_runs(picture, x):
    """The runs of equal colour down the column x: [colour, first y, length]."""
    pixels = picture.load()
    result = []
    for y in range(picture.size[1]):
        colour = pixels[x, y]
        if result and result[-1][0] == colour and result[-1][1] + result[-1][2] == y:
            result[-1][2] += 1
        else:
            result.append([colour, y, 1])
    return result


def find(path, red_box=None):
    picture = Image.open(path).convert("RGB")
    found = {"red": runs(picture, (255, 0, 0), 240)}
    # The grey image down the thumbnails' middle column: white above black.
    x = (found["red"][0] + found["red"][2]) // 2 if found["red"] else (red_box[0] + red_box[2]) // 2
    column = column_runs(picture, x)
    for (first, second) in zip(column, column[1:]):
        if first[0] == (255, 255, 255) and second[0] == (0, 0, 0) and first[2] >= 10 and second[2] >= 10:
            found["white"] = first[1:]
            found["black"] = second[1:]
            break
    if red_box:
        found["hatch_at_red"] = hatched(picture, red_box)
    # The role column left of the pictures: the current item's yellow
    # badge, the RGB mark's green bar, the two-byte mark's teal half.
    role_limit = (found["red"] or red_box)[0]
    found["current_badge"] = runs(picture, (255, 240, 120), role_limit)
    found["rgb_mark"] = runs(picture, (0, 180, 0), role_limit)
    found["two_mark"] = runs(picture, (0, 128, 128), role_limit)
    print(json.dumps(found))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        find(sys.argv[2], json.loads(sys.argv[3]) if len(sys.argv) > 3 else None)
