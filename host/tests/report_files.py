#!/usr/bin/env python3
"""Reads what the workbench wrote for a report, independently of it.

  report_files.py files FOLDER
      The companion folder: every page file's closing block and
      "globals.bin" (schema, page settings, the three time stamps).
  report_files.py page PNG X Y W H PAPER_W PAPER_H GRID MARGIN
      The white page inside the window at X,Y (W x H) of a rendered
      picture, for paper of PAPER_W x PAPER_H mm with grid dots every GRID mm
      and margin lines MARGIN mm in: its size, and how many of the dots and
      margin points where the options put them are drawn.
  report_files.py container ZRC
      A report container read with olefile: its root entries, and for each
      report stream the number of pages that are not deleted.
"""
import struct
import sys
from pathlib import Path

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
STAMP_SIZE = 52


def files(folder):
    for page in sorted((folder / "Pages").glob("*.bin")):
        data = page.read_bytes()
        print("page", page.name, struct.unpack("<3I", data[-12:]))
    data = (folder / "globals.bin").read_bytes()
    schema, = struct.unpack_from("<I", data, 0)
    settings = struct.unpack_from("<7i", data, 4)
    # The three stamps close the stream; the code page and the name
    # counters come before them, the options between the head and those.
    stamps = [hex(struct.unpack_from("<I", data, len(data) - STAMP_SIZE * (3 - i))[0]) for i in range(3)]
    print("globals", schema, settings, stamps)


def longest_run(indices, gap=3):
    """The longest stretch of indices, bridging gaps of up to `gap` (the
    margin lines cross the page)."""
    best, start = (0, 0), None
    for i, index in enumerate(indices):
        if start is None or index - indices[i - 1] > gap + 1:
            start = index
        if index - start + 1 > best[1] - best[0]:
            best = (start, index + 1)
    return best


def page(png, x, y, w, h, paper_w, paper_h, grid, margin):
    from PIL import Image
    image = Image.open(png).convert("RGB")
    pixels = image.load()
    whites = [[pixels[i, j] == WHITE for i in range(x, x + w)] for j in range(y, y + h)]
    # The page: the longest stretch of rows and of columns that are mostly
    # white (rulers, bars and the grey around the page are not).
    rows = longest_run([j for j in range(h) if sum(whites[j]) > w // 4])
    columns = longest_run([i for i in range(w) if sum(whites[j][i] for j in range(h)) > h // 4])
    left, right = x + columns[0], x + columns[1]
    top, bottom = y + rows[0], y + rows[1]
    print("page", right - left, bottom - top)
    per_mm_x, per_mm_y = (right - left) / paper_w, (bottom - top) / paper_h

    def at(mm_x, mm_y):
        return left + round(mm_x * per_mm_x), top + round(mm_y * per_mm_y)

    def near(point, colour):
        return any(pixels[point[0] + dx, point[1] + dy] == colour for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    # Dots where the grid lies inside the margins, none half-way between.
    inside = [(gx, gy) for gx in range(margin + grid, paper_w - margin, grid)
              for gy in range(margin + grid, paper_h - margin, grid)]
    dots = sum(near(at(gx, gy), BLACK) for gx, gy in inside)
    between = sum(near(at(gx + grid / 2, gy + grid / 2), BLACK) for gx, gy in inside)
    print("dots", dots, "of", len(inside), "between", between)
    lines = [at(margin, my) for my in range(5, paper_h, 10)] + [at(mx, margin) for mx in range(5, paper_w, 10)] + \
            [at(paper_w - margin, my) for my in range(5, paper_h, 10)] + \
            [at(mx, paper_h - margin) for mx in range(5, paper_w, 10)]
    print("margins", sum(near(point, GREY) for point in lines), "of", len(lines))


def container(path):
    import olefile
    import sqlite3
    import tempfile
    ole = olefile.OleFileIO(path)
    for entry in sorted(e[0] for e in ole.listdir(streams=True, storages=True) if len(e) == 1):
        print("entry", entry)
        if entry.lower().endswith((".zrd", ".zrt")):
            with tempfile.TemporaryDirectory() as folder:
                report = Path(folder) / entry
                report.write_bytes(ole.openstream(entry).read())
                with sqlite3.connect(report) as db:
                    pages, = db.execute("SELECT COUNT(*) FROM Pages WHERE Deleted = 0").fetchone()
                print("pages", pages)


if __name__ == "__main__":
    if sys.argv[1] == "files":
        files(Path(sys.argv[2]))
    elif sys.argv[1] == "container":
        container(sys.argv[2])
    else:
        page(sys.argv[2], *(int(a) for a in sys.argv[3:11]))
