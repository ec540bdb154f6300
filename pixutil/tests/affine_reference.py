"""Reference results for the affine transformation's tests, from NumPy,
SciPy and Python's struct. Results go to standard output, one line of
numbers each.

  matrix                one case a line on standard input: W H shearX shearY
                        rotation left direction factor sizeX sizeY
                        translationX translationY marginX marginY keepSize
                        scaleX scaleY; prints the result's width, height, the
                        16 matrix entries and the two pixel sizes
  resample W H C TW TH KIND INTERP a b tx c d ty
                        pixels (C channels, KIND u8 or u16) on standard
                        input, taken through x' = a x + b y + tx,
                        y' = c x + d y + ty onto TW x TH pixels: for each
                        target pixel and channel the value at the source
                        position of its centre (INTERP 1 nearest, 2
                        scipy.ndimage.map_coordinates order 1 "nearest",
                        4 Keys' cubic a = -0.5 with edge pixels repeated),
                        then a line of 1/0 for centres inside the source
  rot90 W H C           the pixels turned a quarter clockwise on the screen
  afnread PATH          the transformation file's version and fields
  afnwrite PATH VERSION EXTRA flags shearX shearY rotation direction factor
           sizeX sizeY translationX translationY marginX marginY fill
           interpolation NAME
                        writes a transformation file (EXTRA bytes appended,
                        negative: cut off)
"""
import struct
import sys

import numpy as np
from scipy.ndimage import map_coordinates

RECORD = "<I9diiII260s"


def emit(values):
    print(" ".join(repr(float(v)) for v in np.asarray(values, dtype=float).ravel()))


def translate(x, y):
    m = np.eye(4)
    m[0, 3], m[1, 3] = x, y
    return m


def rotate(degrees):
    c, s = np.cos(np.radians(degrees)), np.sin(np.radians(degrees))
    m = np.eye(4)
    m[:2, :2] = [[c, -s], [s, c]]
    return m


def matrix_case(line):
    (w, h, shx, shy, rot, left, direction, factor, sx, sy, tx, ty, mx, my, keep, scx, scy) = map(float, line.split())
    shear = np.eye(4)
    shear[0, 1], shear[1, 0] = np.tan(np.radians(shx)), np.tan(np.radians(shy))
    stretch = np.diag([factor, 1.0, 1.0, 1.0])
    size = np.diag([sx, sy, 1.0, 1.0])
    m = (size @ rotate(direction) @ stretch @ rotate(-direction) @ rotate(-rot if left else rot) @ shear
         @ translate(-w / 2, -h / 2))
    if keep:
        m = translate(w / 2, h / 2) @ m
        width, height = w + 2 * mx, h + 2 * my
    else:
        corners = m @ np.array([[0, w, 0, w], [0, 0, h, h], [0, 0, 0, 0], [1, 1, 1, 1]])
        low, high = corners[:2].min(axis=1), corners[:2].max(axis=1)
        m = translate(-low[0], -low[1]) @ m
        width = np.floor(high[0] - low[0] + 2 * mx + 1e-7 + 0.5)
        height = np.floor(high[1] - low[1] + 2 * my + 1e-7 + 0.5)
    m = translate(tx, -ty) @ translate(mx, my) @ m
    inverse = np.linalg.inv(m[:2, :2])
    scale_x = np.hypot(scx * inverse[0, 0], scy * inverse[1, 0])
    scale_y = np.hypot(scx * inverse[0, 1], scy * inverse[1, 1])
    emit([width, height, *m.ravel(), scale_x, scale_y])


def keys(t):
    t = np.abs(t)
    return np.where(t < 1, (1.5 * t - 2.5) * t * t + 1, np.where(t < 2, ((-0.5 * t + 2.5) * t - 4) * t + 2, 0.0))


def bicubic(plane, x, y):
    height, width = plane.shape
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    total = np.zeros_like(x)
    for j in range(-1, 3):
        for i in range(-1, 3):
            xi = np.clip(x0 + i, 0, width - 1)
            yj = np.clip(y0 + j, 0, height - 1)
            total += plane[yj, xi] * keys(x - (x0 + i)) * keys(y - (y0 + j))
    return total


def transformed(image, a, b, tx, cc, d, ty, tw, th, interp):
    """The values (rounded, unclipped) of a height x width x channels image
    at the source positions of the target centres, and where they lie inside."""
    h, w, c = image.shape
    inverse = np.linalg.inv([[a, b], [cc, d]])
    v, u = np.mgrid[0:th, 0:tw]
    px, py = u + 0.5 - tx, v + 0.5 - ty
    x = inverse[0, 0] * px + inverse[0, 1] * py
    y = inverse[1, 0] * px + inverse[1, 1] * py
    inside = (x >= 0) & (x < w) & (y >= 0) & (y < h)
    out = np.zeros((th, tw, c))
    for ch in range(c):
        plane = image[..., ch]
        if interp == 1:
            out[..., ch] = plane[np.clip(np.floor(y), 0, h - 1).astype(int), np.clip(np.floor(x), 0, w - 1).astype(int)]
        elif interp == 2:
            out[..., ch] = map_coordinates(plane, [y - 0.5, x - 0.5], order=1, mode="nearest")
        else:
            out[..., ch] = bicubic(plane, x - 0.5, y - 0.5)
    return np.floor(out + 0.5), inside


def resample(w, h, c, tw, th, kind, interp, a, b, tx, cc, d, ty):
    dtype = np.uint16 if kind == "u16" else np.uint8
    top = 65535 if kind == "u16" else 255
    image = np.frombuffer(sys.stdin.buffer.read(), dtype=dtype).reshape(h, w, c).astype(float)
    values, inside = transformed(image, a, b, tx, cc, d, ty, tw, th, interp)
    emit(np.clip(values, 0, top))
    emit(inside)


def rot90(w, h, c):
    image = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(h, w, c)
    emit(np.rot90(image, k=-1))


def afnread(path):
    data = open(path, "rb").read()
    version, = struct.unpack_from("<I", data)
    fields = struct.unpack_from(RECORD, data, 4)
    print(len(data), version, *[repr(v) for v in fields[:-1]], fields[-1].split(b"\0")[0].decode())


def afnwrite(path, version, extra, *fields):
    numbers = [int(fields[0])] + [float(v) for v in fields[1:10]] + [int(v) for v in fields[10:14]]
    data = struct.pack("<I", int(version)) + struct.pack(RECORD, *numbers, fields[14].encode().ljust(260, b"x"))
    extra = int(extra)
    data = data + b"\0" * extra if extra >= 0 else data[:extra]
    open(path, "wb").write(data)


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "matrix":
        for line in sys.stdin:
            if line.strip():
                matrix_case(line)
    elif mode == "resample":
        resample(*map(int, args[:5]), args[5], int(args[6]), *map(float, args[7:]))
    elif mode == "rot90":
        rot90(*map(int, args))
    elif mode == "afnread":
        afnread(args[0])
    elif mode == "afnwrite":
        afnwrite(*args)


if __name__ == "__main__":
    main()
