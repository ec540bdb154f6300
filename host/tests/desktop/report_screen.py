"""Reads a screenshot of a report window within an area (screen coordinates).

usage: report_screen.py PNG MODE X Y WIDTH HEIGHT [R G B]

glyphs R G B  the left edges of the page's two marker glyphs of that colour
              and their top (-1 -1 -1 when none is seen)
handles       the bounding box of the selection handles: dark pixels whose
              neighbours are all dark (grid dots, outlines and hatching are
              one pixel wide); -1 -1 -1 -1 when there are none
digest        a checksum of the area's pixels
entry         the pixels of a list's highlight band (deep blue) and the light
              pixels of the text within its rows and columns
window        left, top, right and bottom of the active document window: its
              title bar is the widest deep blue band, its foot the dark line
              above the grey workspace (-1 -1 -1 -1 when none is seen)
"""
import sys
import zlib

from PIL import Image


def main():
    png, mode = sys.argv[1], sys.argv[2]
    x0, y0, w, h = map(int, sys.argv[3:7])
    im = Image.open(png).convert('RGB')
    px = im.load()
    area = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]
    if mode == 'glyphs':
        colour = tuple(map(int, sys.argv[7:10]))
        pts = [(x, y) for x, y in area if all(abs(c - v) < 40 for c, v in zip(px[x, y], colour))]
        if not pts:
            print(-1, -1, -1)
            return
        xs = [p[0] for p in pts]
        middle = (min(xs) + max(xs)) / 2
        right = [x for x in xs if x > middle]
        print(min(xs), min(right) if right else -1, min(p[1] for p in pts))
    elif mode == 'handles':
        def dark(x, y):
            return max(px[x, y]) < 64
        inner = [(x, y) for x, y in area if x0 < x < x0 + w - 1 and y0 < y < y0 + h - 1]
        found = [(x, y) for x, y in inner if all(dark(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1))]
        if not found:
            print(-1, -1, -1, -1)
        else:
            print(min(p[0] for p in found), min(p[1] for p in found), max(p[0] for p in found),
                  max(p[1] for p in found))
    elif mode == 'digest':
        print(zlib.crc32(im.crop((x0, y0, x0 + w, y0 + h)).tobytes()) & 0x7fffffff)
    elif mode == 'window':
        def navy(x, y):
            r, g, b = px[x, y]
            return b > 90 and r < 40 and g < 60
        rows = [(y, [x for x in range(x0, x0 + w) if navy(x, y)]) for y in range(y0, y0 + h)]
        title = [(y, xs) for y, xs in rows if len(xs) > 200]
        if not title:
            print(-1, -1, -1, -1)
            return
        left, right, top = min(title[0][1]), max(title[0][1]), title[0][0]
        column = left + 8
        bottom = next((y for y in range(top, y0 + h - 6)
                       if px[column, y] == (64, 64, 64) and all(px[column, y + i] == (128, 128, 128)
                                                                for i in range(1, 6))), -1)
        print(left, top, right, bottom)
    elif mode == 'entry':
        band = [(x, y) for x, y in area if px[x, y][2] > 100 and max(px[x, y][:2]) < 60]
        if not band:
            print(0, 0)
            return
        left, right = min(p[0] for p in band), max(p[0] for p in band)
        top, bottom = min(p[1] for p in band), max(p[1] for p in band)
        print(len(band),
              sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1) if min(px[x, y]) > 200))


main()
