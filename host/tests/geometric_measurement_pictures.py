#!/usr/bin/python3
"""The geometric measurement's pictures and reference values.

write DIR                 cells.tif: 120 x 90 grey values, 2.5 µm a pixel
                          (4000 pixels a centimetre, as tifffile writes it)
distance X0 Y0 X1 Y1      the calibrated distance of two pixels (µm)
radius X0 Y0 X1 Y1 X2 Y2  the calibrated radius of the circle through
                          three pixels (µm), y growing upwards
marks PNG X0 Y0 X1 Y1     how many pixels of the rendered picture inside the
                          rectangle are coloured (the grey picture's overlay
                          marks)
"""
import sys

import numpy as np

MICROMETRES_A_PIXEL = 2.5
HEIGHT = 90


def write(folder):
    import tifffile
    y, x = np.mgrid[0:HEIGHT, 0:120]
    image = ((x * 2 + y) % 256).astype(np.uint8)
    tifffile.imwrite(f"{folder}/cells.tif", image, resolution=(4000, 4000), resolutionunit="CENTIMETER")


def calibrated(values):
    p = np.array(values, float).reshape(-1, 2)
    p[:, 1] = (HEIGHT - 1) - p[:, 1]
    return p * MICROMETRES_A_PIXEL


def radius(values):
    p = calibrated(values)
    m = 2.0 * np.array([p[1] - p[0], p[2] - p[0]])
    rhs = np.array([p[1] @ p[1] - p[0] @ p[0], p[2] @ p[2] - p[0] @ p[0]])
    centre = np.linalg.solve(m, rhs)
    return float(np.linalg.norm(p[0] - centre))


def marks(path, box):
    from PIL import Image
    picture = np.asarray(Image.open(path).convert("RGB")).astype(int)
    x0, y0, x1, y1 = box
    part = picture[y0:y1, x0:x1]
    coloured = part.max(axis=2) - part.min(axis=2) > 60
    return int(coloured.sum())


command, args = sys.argv[1], sys.argv[2:]
if command == "write":
    write(args[0])
elif command == "distance":
    p = calibrated([float(v) for v in args])
    print(f"{float(np.linalg.norm(p[1] - p[0])):.10g}")
elif command == "radius":
    print(f"{radius([float(v) for v in args]):.10g}")
elif command == "marks":
    print(marks(args[0], [int(v) for v in args[1:5]]))
else:
    sys.exit(f"unknown command {command}")
