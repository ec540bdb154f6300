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
image SHOT X Y W H    where the area of a screenshot shows band.tif: the left
                     and top of its pixel 0, 0 and its zoom, found by the
                     bar's brightest columns (44 to 80)
icon SHOT X Y W H STRIP INDEX
                     the centre of the tool image INDEX of the 20 x 20
                     images of STRIP where the area of a screenshot shows
                     it (its drawn pixels in their colours there)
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


def area_of(shot, box):
    from PIL import Image
    x, y, w, h = box
    return np.asarray(Image.open(shot).convert("RGB")).astype(int)[y:y + h, x:x + w]


def image(shot, box):
    from scipy import ndimage
    labels, count = ndimage.label((area_of(shot, box) == BRIGHT).all(axis=2))
    if count == 0:
        return "none"
    largest = 1 + int(np.argmax(ndimage.sum(np.ones(labels.shape), labels, range(1, count + 1))))
    rows, cols = np.nonzero(labels == largest)
    scale = (cols.max() - cols.min() + 1) / (RIGHT - LEFT - RAMP + 1)
    return f"{box[0] + cols.min() - (LEFT + RAMP) * scale} {box[1] + rows.min()} {scale}"


def icon(shot, box, strip_path, index):
    from PIL import Image
    area = area_of(shot, box)
    cell = np.asarray(Image.open(strip_path).convert("RGB")).astype(int)[:, 20 * index:20 * index + 20]
    drawn = (cell != 192).any(axis=2)
    for top in range(area.shape[0] - 20):
        for left in range(area.shape[1] - 20):
            if (area[top:top + 20, left:left + 20][drawn] == cell[drawn]).all():
                return f"{box[0] + left + 10} {box[1] + top + 10}"
    return "none"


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
elif command == "image":
    print(image(args[0], [int(v) for v in args[1:5]]))
elif command == "icon":
    print(icon(args[0], [int(v) for v in args[1:5]], args[5], int(args[6])))
elif command == "coloured":
    print(coloured(args[0], [int(v) for v in args[1:5]]))
else:
    sys.exit(f"unknown command {command}")
