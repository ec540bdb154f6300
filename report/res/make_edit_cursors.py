#!/usr/bin/python3
"""Draws the report editing's pointer shapes beside this script as 32 x 32
monochrome cursor files: edit_insert_point.cur (1011, an arrow with a plus),
edit_panning.cur (1012, a closed hand), edit_pan.cur (1013, an open hand),
edit_rotate.cur (1014, a turning arrow), edit_move.cur (1023, a four-way
arrow), edit_point.cur (1024, a cross on a square point), edit_point_operation.cur
(1025, the same with a minus) and edit_outline.cur (1027, an arrow with a
line)."""
import math
import struct
from pathlib import Path

SIZE = 32


def cursor(path, ink, hotspot):
    """A cursor file (icon directory of type 2); inked pixels are black."""
    rows_xor, rows_and = [], []
    for y in reversed(range(SIZE)):  # bottom-up rows
        andm = bytearray(b"\xff\xff\xff\xff")
        for x in range(SIZE):
            if ink[y][x]:
                andm[x // 8] &= ~(0x80 >> (x % 8)) & 0xFF
        rows_xor.append(bytes(4))
        rows_and.append(bytes(andm))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + b"".join(rows_xor) + b"".join(rows_and)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hotspot[0], hotspot[1],
                                                          len(image), 22)
    Path(path).write_bytes(directory + image)


def blank():
    return [[False] * SIZE for _ in range(SIZE)]


def dot(ink, x, y):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        ink[y][x] = True


def line(ink, x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        dot(ink, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))


def box(ink, x0, y0, x1, y1, filled=False):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if filled or x in (x0, x1) or y in (y0, y1):
                dot(ink, x, y)


def arrow(ink):
    """The pointer's arrow with its tip at (0, 0)."""
    line(ink, 0, 0, 0, 15)
    line(ink, 0, 0, 10, 10)
    line(ink, 0, 15, 4, 11)
    line(ink, 4, 11, 10, 10)
    line(ink, 4, 11, 7, 18)


def four_way(ink):
    line(ink, 15, 4, 15, 26)
    line(ink, 4, 15, 26, 15)
    for d in range(1, 4):
        for a, b in ((4 + d, 15 - d), (4 + d, 15 + d), (26 - d, 15 - d), (26 - d, 15 + d)):
            dot(ink, b, a)
            dot(ink, a, b)


def hand(ink, open_fingers):
    box(ink, 9, 14, 22, 25)
    for x in (10, 13, 16, 19):
        top = 5 if open_fingers else 11
        box(ink, x, top, x + 2, 14)
    line(ink, 9, 17, 5, 13 if open_fingers else 16)


def insert_point(ink):
    arrow(ink)
    line(ink, 20, 14, 20, 24)
    line(ink, 15, 19, 25, 19)


def rotate(ink):
    for i in range(0, 300, 3):
        a = math.radians(i)
        dot(ink, round(15 + 9 * math.cos(a)), round(15 - 9 * math.sin(a)))
    end = (round(15 + 9 * math.cos(math.radians(297))), round(15 - 9 * math.sin(math.radians(297))))
    line(ink, end[0], end[1], end[0] - 4, end[1] - 1)
    line(ink, end[0], end[1], end[0] + 1, end[1] - 4)


def point(ink):
    line(ink, 15, 3, 15, 27)
    line(ink, 3, 15, 27, 15)
    box(ink, 12, 12, 18, 18)


def point_operation(ink):
    point(ink)
    line(ink, 21, 25, 29, 25)


def outline(ink):
    arrow(ink)
    line(ink, 14, 26, 30, 18)


def main():
    here = Path(__file__).parent
    shapes = [("edit_insert_point.cur", insert_point, (0, 0)), ("edit_panning.cur", lambda i: hand(i, False), (15, 15)),
              ("edit_pan.cur", lambda i: hand(i, True), (15, 15)), ("edit_rotate.cur", rotate, (15, 15)),
              ("edit_move.cur", four_way, (15, 15)), ("edit_point.cur", point, (15, 15)),
              ("edit_point_operation.cur", point_operation, (15, 15)), ("edit_outline.cur", outline, (0, 0))]
    for name, draw, hotspot in shapes:
        ink = blank()
        draw(ink)
        cursor(here / name, ink, hotspot)


if __name__ == "__main__":
    main()
