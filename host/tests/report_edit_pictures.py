#!/usr/bin/env python3
"""Reads the pictures of a report edited through the workbench's script.

  report_edit_pictures.py page PNG X Y W H
      The white page inside the window at X,Y (W x H): "page L T R B".
  report_edit_pictures.py diff A B L T R B
      The pixels inside the region that differ between two pictures of one
      size: "diff N L T R B" (their count and bounding box), or "diff 0".
  report_edit_pictures.py colour PNG R G B L T R B PL PT PR PB
      Pixels of exactly that colour inside the page PL..PB: "inside N
      outside M" of the box L..B, and "box L T R B" around all of them
      ("box none" without any).
  report_edit_pictures.py frame ZRD_FILES_FOLDER WIDTH HEIGHT
      "frame found" when a page file holds an image frame's block that
      carries the image's width and height, else "frame missing".
"""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageChops

from report_files import longest_run

WHITE = (255, 255, 255)
MAGIC = 0x47110815
FRAME_SCHEMA = 3


def page(png, x, y, w, h):
    pixels = Image.open(png).convert("RGB").load()
    whites = [[pixels[i, j] == WHITE for i in range(x, x + w)] for j in range(y, y + h)]
    rows = longest_run([j for j in range(h) if sum(whites[j]) > w // 4])
    columns = longest_run([i for i in range(w) if sum(whites[j][i] for j in range(h)) > h // 4])
    print("page", x + columns[0], y + rows[0], x + columns[1], y + rows[1])


def diff(a, b, region):
    first, second = (Image.open(p).convert("RGB").crop(region) for p in (a, b))
    changed = ImageChops.difference(first, second).convert("L").point(lambda v: 255 if v else 0)
    box = changed.getbbox()
    if not box:
        print("diff 0")
        return
    count = sum(1 for v in changed.getdata() if v)
    print("diff", count, box[0] + region[0], box[1] + region[1], box[2] + region[0], box[3] + region[1])


def colour(png, r, g, b, left, top, right, bottom, page_box):
    pixels = Image.open(png).convert("RGB").load()
    inside = outside = 0
    found = []
    for j in range(page_box[1], page_box[3]):
        for i in range(page_box[0], page_box[2]):
            if pixels[i, j] != (r, g, b):
                continue
            found.append((i, j))
            if left <= i < right and top <= j < bottom:
                inside += 1
            else:
                outside += 1
    print("inside", inside, "outside", outside)
    if not found:
        print("box none")
        return
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    print("box", min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def frame(folder, width, height):
    for page_file in sorted((Path(folder) / "Pages").glob("*.bin")):
        data = page_file.read_bytes()
        at = data.find(struct.pack("<I", MAGIC))
        while at >= 0:
            schema, _ = struct.unpack_from("<2I", data, at + 4)
            if schema == FRAME_SCHEMA and struct.unpack_from("<2H", data, at + 12) == (width, height):
                print("frame found")
                return
            at = data.find(struct.pack("<I", MAGIC), at + 12)
    print("frame missing")


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "page":
        page(args[0], *map(int, args[1:5]))
    elif mode == "diff":
        diff(args[0], args[1], tuple(map(int, args[2:6])))
    elif mode == "colour":
        colour(args[0], *map(int, args[1:8]), tuple(map(int, args[8:12])))
    else:
        frame(args[0], int(args[1]), int(args[2]))
