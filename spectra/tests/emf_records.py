#!/usr/bin/python3
"""Reads the drawing records of an enhanced metafile of a spectrum graph and
prints them in the graph's plot coordinates (0..10000 on each axis).

The graph was drawn in the metafile layout: the drawing spans 12500 by 12500
logical units over the metafile's device size, y upwards, with the plot's
bottom-left corner at (2000, 1500). The device size is the header's frame
(0.01 mm) at 96 dots per inch.

One line per record:
  polyline PEN STYLE N x y ...
  polygon PEN BRUSH N x y ...
  text COLOUR ESCAPEMENT HEIGHT X Y WIDTH TEXT
Colours as RRGGBB ("none" for no pen); X Y the text's baseline start; HEIGHT and WIDTH in
logical units of y and x.
"""
import struct
import sys

SPAN = 12500.0
OFFSET_X, OFFSET_Y = 2000.0, 1500.0
STOCK_BLACK_PEN = 0x80000007
STOCK_NULL_PEN = 0x80000008


def colour(ref):
    r, g, b = ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF
    return "%02X%02X%02X" % (r, g, b)


def main(path):
    data = open(path, "rb").read()
    kind, size = struct.unpack_from("<II", data, 0)
    if kind != 1:
        sys.exit("no enhanced metafile")
    left, top, right, bottom = struct.unpack_from("<4i", data, 24)
    width = (right - left) * 96.0 / 2540.0
    height = (bottom - top) * 96.0 / 2540.0

    def place(x, y):
        return (x * SPAN / width - OFFSET_X, SPAN - y * SPAN / height - OFFSET_Y)

    objects = {}
    pen, brush, font = ("000000", 0), "none", (0, 0)
    text_colour = "000000"
    at = 0
    out = []
    while at < len(data):
        kind, size = struct.unpack_from("<II", data, at)
        if size < 8:
            break
        body = at + 8
        if kind == 38:  # CREATEPEN
            handle, style, pen_width, _, ref = struct.unpack_from("<IIiiI", data, body)
            objects[handle] = ("pen", (colour(ref), style))
        elif kind == 39:  # CREATEBRUSHINDIRECT
            handle, style, ref = struct.unpack_from("<III", data, body)
            objects[handle] = ("brush", colour(ref))
        elif kind == 82:  # EXTCREATEFONTINDIRECTW
            handle, font_height, _, escapement = struct.unpack_from("<Iiii", data, body)
            objects[handle] = ("font", (abs(font_height), escapement))
        elif kind == 37:  # SELECTOBJECT
            (handle,) = struct.unpack_from("<I", data, body)
            if handle == STOCK_BLACK_PEN:
                pen = ("000000", 0)
            elif handle == STOCK_NULL_PEN:
                pen = ("none", 0)
            elif handle & 0x80000000:
                pass
            elif handle in objects:
                what, value = objects[handle]
                if what == "pen":
                    pen = value
                elif what == "brush":
                    brush = value
                else:
                    font = value
        elif kind == 24:  # SETTEXTCOLOR
            (ref,) = struct.unpack_from("<I", data, body)
            text_colour = colour(ref)
        elif kind in (86, 87):  # POLYGON16, POLYLINE16
            (count,) = struct.unpack_from("<I", data, body + 16)
            raw = struct.unpack_from("<%dh" % (2 * count), data, body + 20)
            points = [place(raw[2 * i], raw[2 * i + 1]) for i in range(count)]
            words = " ".join("%.1f %.1f" % p for p in points)
            if kind == 87:
                out.append("polyline %s %d %d %s" % (pen[0], pen[1], count, words))
            else:
                out.append("polygon %s %s %d %s" % (pen[0], brush, count, words))
        elif kind == 84:  # EXTTEXTOUTW
            x, y, chars, off_string = struct.unpack_from("<iiII", data, body + 28)
            (off_dx,) = struct.unpack_from("<I", data, body + 64)
            text = data[at + off_string:at + off_string + 2 * chars].decode("utf-16-le")
            advance = sum(struct.unpack_from("<%dI" % chars, data, at + off_dx)) if chars else 0
            px, py = place(x, y)
            out.append("text %s %d %.1f %.1f %.1f %.1f %s" % (
                text_colour, font[1], font[0] * SPAN / height, px, py, advance * SPAN / width, text))
        at += size
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
