"""Settings files and reference results of the curves adjustment's silent
runs, from NumPy; the model (adjust, read_settings) serves the host's tests
too.

  curves_reference.py FOLDER W H MW MH L T R B

Standard input: a W x H colour image (rows top-down, pixels blue, green,
red), then an MW x MH mask (one byte a pixel). For every case below the
settings file FOLDER/CASE.flc is written (little-endian 32-bit fields: the
version 100, then for the intensity, red, green and blue curves: version
100, the table count and (x, y) entries, the control-point count and
(x, y) points), and the expected image FOLDER/CASE.whole for the whole
image; the case "all" also gets CASE.mask and CASE.inverted (changed where
the mask is non-zero, or zero, inside the mask) and CASE.region (changed
inside the inclusive rectangle L T R B only). Files the adjustment must
refuse are written too: foreign.flc (version 101), huge.flc (a table of
2^31 - 1 entries in a short file) and truncated.flc.
"""
import os
import struct
import sys

import numpy as np


def table(curve, first=0, last=255):
    return [(x, int(curve(x))) for x in range(first, last + 1)]


IDENTITY = table(lambda x: x)
ENDS = [(0, 0), (255, 255)]
CASES = {
    # intensity doubled: (200, 100, 0) has I = 100 -> 200
    "double": [table(lambda x: min(2 * x, 255)), IDENTITY, IDENTITY, IDENTITY],
    # black lifted to 40
    "lift": [table(lambda x: 40 if x == 0 else x), IDENTITY, IDENTITY, IDENTITY],
    # the red identity over 50..200 only: a short table, so changed
    "short": [IDENTITY, table(lambda x: x, 50, 200), IDENTITY, IDENTITY],
    # all four changed
    "all": [table(lambda x: min(255, int(255 * (x / 255) ** 0.7))), table(lambda x: 255 - x),
            table(lambda x: x // 2), table(lambda x: min(255, x + 30))],
}


def curve_record(entries, controls=ENDS, version=100):
    out = struct.pack("<ii", version, len(entries))
    out += b"".join(struct.pack("<ii", x, y) for x, y in entries)
    out += struct.pack("<i", len(controls))
    return out + b"".join(struct.pack("<ii", x, y) for x, y in controls)


def settings(curves, version=100):
    return struct.pack("<i", version) + b"".join(curve_record(c) for c in curves)


def changed(entries):
    return len(entries) != 256 or any(x != y for x, y in entries)


def look_up(entries, values):
    xs = np.array([x for x, _ in entries])
    ys = np.array([y for _, y in entries])
    return ys[np.clip(values, xs[0], xs[-1]) - xs[0]]


def adjust(image, curves):
    blue, green, red = (image[..., i].astype(np.int64) for i in range(3))
    if changed(curves[0]):
        intensity = (blue + green + red) // 3
        mapped = look_up(curves[0], intensity)
        moved = mapped != intensity
        black = intensity == 0
        scaled = []
        for c in (blue, green, red):
            new = np.where(black, mapped, np.minimum(c * mapped // np.maximum(intensity, 1), 255))
            scaled.append(np.where(moved, new, c))
        blue, green, red = scaled
    if changed(curves[1]):
        red = look_up(curves[1], red)
    if changed(curves[2]):
        green = look_up(curves[2], green)
    if changed(curves[3]):
        blue = look_up(curves[3], blue)
    return np.stack([blue, green, red], axis=-1).astype(np.uint8)


def read_settings(path):
    """The four curves of a settings file: (table, control points) each."""
    data = open(path, "rb").read()
    fields = struct.unpack("<%di" % (len(data) // 4), data[: len(data) // 4 * 4])
    assert fields[0] == 100, "file version"
    at, curves = 1, []
    for _ in range(4):
        assert fields[at] == 100, "curve version"
        n = fields[at + 1]
        entries = [(fields[at + 2 + 2 * i], fields[at + 3 + 2 * i]) for i in range(n)]
        at += 2 + 2 * n
        m = fields[at]
        points = [(fields[at + 1 + 2 * i], fields[at + 2 + 2 * i]) for i in range(m)]
        at += 1 + 2 * m
        curves.append((entries, points))
    assert at == len(fields), "nothing after the four curves"
    return curves


def main():
    folder = sys.argv[1]
    width, height, mask_width, mask_height, left, top, right, bottom = (int(a) for a in sys.argv[2:10])
    data = sys.stdin.buffer.read()
    image = np.frombuffer(data[: width * height * 3], dtype=np.uint8).reshape(height, width, 3)
    mask = np.frombuffer(data[width * height * 3:], dtype=np.uint8).reshape(mask_height, mask_width)

    def write(name, content):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)

    for name, curves in CASES.items():
        write(name + ".flc", settings(curves))
        write(name + ".whole", adjust(image, curves).tobytes())
    everything = adjust(image, CASES["all"])
    inside = np.zeros((height, width), dtype=bool)
    inside[:mask_height, :mask_width] = True
    set_pixels = np.zeros((height, width), dtype=bool)
    set_pixels[:mask_height, :mask_width] = mask != 0
    region = np.zeros((height, width), dtype=bool)
    region[top:bottom + 1, left:right + 1] = True
    for variant, where in (("mask", set_pixels), ("inverted", inside & ~set_pixels), ("region", region)):
        write("all." + variant, np.where(where[..., None], everything, image).tobytes())

    write("foreign.flc", settings(CASES["all"], version=101))
    write("huge.flc", struct.pack("<iii", 100, 100, 0x7FFFFFFF) + b"\0" * 64)
    write("truncated.flc", settings(CASES["all"])[:-6])


if __name__ == "__main__":
    main()
