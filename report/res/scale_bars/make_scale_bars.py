#!/usr/bin/python3
"""Draws the scale-bar pictures of image frames beside this script, as
enhanced metafiles of black (and white) four-cornered polygons in a 1000 x 100 (or 100 x 1000) box:
bar_134 and bar_133 a plain bar across and upright; bar_154 and bar_155 a
bar in a black and a white half; bar_156, bar_157 a bar across with end
ticks above or below it; bar_158, bar_159 an upright bar with end ticks to
its left or right."""
import struct
from pathlib import Path

LONG_SIDE, SHORT_SIDE, TICK = 1000, 100, 100
EMR_HEADER, EMR_EOF, EMR_SELECTOBJECT, EMR_POLYGON16 = 1, 14, 37, 86
BLACK_BRUSH, WHITE_BRUSH, BLACK_PEN = 0x80000004, 0x80000000, 0x80000007


def header(bounds, size, records):
    left, top, right, bottom = bounds
    # The frame in hundredths of a millimetre, a logical unit being 0.1 mm.
    frame = (left * 10, top * 10, right * 10, bottom * 10)
    return struct.pack('<II4i4iIIIIHHIII2i2i', EMR_HEADER, 88, *bounds, *frame, 0x464D4520, 0x10000, size, records,
                       0, 0, 0, 0, 0, 1000, 1000, 100, 100)


def metafile(rectangles):
    body = b''
    for brush, box in rectangles:
        body += struct.pack('<III', EMR_SELECTOBJECT, 12, BLACK_PEN)
        body += struct.pack('<III', EMR_SELECTOBJECT, 12, brush)
        left, top, right, bottom = box
        corners = (left, top, right, top, right, bottom, left, bottom)
        body += struct.pack('<II4iI8h', EMR_POLYGON16, 44, left, top, right, bottom, 4, *corners)
    end = struct.pack('<IIIII', EMR_EOF, 20, 0, 16, 20)
    count = 2 + 3 * len(rectangles)
    xs = [v for _, box in rectangles for v in (box[0], box[2])]
    ys = [v for _, box in rectangles for v in (box[1], box[3])]
    bounds = (min(xs), min(ys), max(xs), max(ys))
    return header(bounds, 88 + len(body) + len(end), count) + body + end


def turned(rectangles):
    return [(brush, (top, left, bottom, right)) for brush, (left, top, right, bottom) in rectangles]


def bars():
    across = [(BLACK_BRUSH, (0, 0, LONG_SIDE, SHORT_SIDE))]
    halves = [(BLACK_BRUSH, (0, 0, LONG_SIDE // 2, SHORT_SIDE)), (WHITE_BRUSH, (LONG_SIDE // 2, 0, LONG_SIDE, SHORT_SIDE))]
    ticks_above = [(BLACK_BRUSH, (0, TICK, LONG_SIDE, TICK + SHORT_SIDE // 2)), (BLACK_BRUSH, (0, 0, 20, TICK)),
                   (BLACK_BRUSH, (LONG_SIDE - 20, 0, LONG_SIDE, TICK))]
    ticks_below = [(BLACK_BRUSH, (0, 0, LONG_SIDE, SHORT_SIDE // 2)),
                   (BLACK_BRUSH, (0, SHORT_SIDE // 2, 20, SHORT_SIDE // 2 + TICK)),
                   (BLACK_BRUSH, (LONG_SIDE - 20, SHORT_SIDE // 2, LONG_SIDE, SHORT_SIDE // 2 + TICK))]
    return {134: across, 133: turned(across), 154: halves, 155: turned(halves), 156: ticks_above,
            157: ticks_below, 158: turned(ticks_above), 159: turned(ticks_below)}


if __name__ == '__main__':
    here = Path(__file__).parent
    for number, rectangles in bars().items():
        (here / f'bar_{number}.emf').write_bytes(metafile(rectangles))
