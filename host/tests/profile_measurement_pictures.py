#!/usr/bin/python3
"""The profile measurement's picture and reference values.

write DIR            band.tif: 120 x 60 grey values, 2.5 µm a pixel (4000
                     pixels a centimetre, as tifffile writes it): a bright
                     vertical bar on a dark ground, its edges ramps of 4
                     pixels
width T1 T2          the bar's calibrated width (µm) along a row between its
                     rising flank's edge at threshold T1 and its falling
                     flank's at T2: where the flank is T percent of the
                     range below the bar's top (linear interpolation
                     between samples)
coloured PNG X0 Y0 X1 Y1
                     how many pixels of the rendered picture inside the
                     rectangle are coloured (the overlay's curve and marks
                     on the grey picture)
"""
import sys

import numpy as np

MICROMETRES_A_PIXEL = 2.5
WIDTH, HEIGHT = 120, 60
DARK, BRIGHT = 30, 210
LEFT, RIGHT = 40, 80  # where the ramps up and down begin
RAMP = 4


def row():
    x = np.arange(WIDTH, dtype=float)
    up = np.clip((x - LEFT) / RAMP, 0.0, 1.0)
    down = np.clip((RIGHT + RAMP - x) / RAMP, 0.0, 1.0)
    return np.rint(DARK + (BRIGHT - DARK) * np.minimum(up, down))


def write(folder):
    import tifffile
    image = np.tile(row(), (HEIGHT, 1)).astype(np.uint8)
    tifffile.imwrite(f"{folder}/band.tif", image, resolution=(4000, 4000), resolutionunit="CENTIMETER")


def width(first, second):
    values = row()
    level = lambda percent: values.max() - (values.max() - values.min()) * percent / 100.0
    x = np.arange(WIDTH, dtype=float)
    rising = slice(0, WIDTH // 2)
    falling = slice(WIDTH // 2, WIDTH)
    left = np.interp(level(first), values[rising], x[rising])
    right = np.interp(level(second), values[falling][::-1], x[falling][::-1])
    return (right - left) * MICROMETRES_A_PIXEL


def coloured(path, box):
    from PIL import Image
    picture = np.asarray(Image.open(path).convert("RGB")).astype(int)
    x0, y0, x1, y1 = box
    part = picture[y0:y1, x0:x1]
    return int((part.max(axis=2) - part.min(axis=2) > 60).sum())


command, args = sys.argv[1], sys.argv[2:]
if command == "write":
    write(args[0])
elif command == "width":
    print(f"{width(float(args[0]), float(args[1])):.10g}")
elif command == "coloured":
    print(coloured(args[0], [int(v) for v in args[1:5]]))
else:
    sys.exit(f"unknown command {command}")
