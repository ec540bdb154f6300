#!/usr/bin/python3
"""Pictures for the save-sequence tests, and what the written sequences hold.

  write FOLDER                 writes one.png, two.png, three.png: grey,
                               48 x 32, a ramp, its mirror and a flat grey;
                               and stack.tif, the three as pages (tifffile)
  gif FILE ALPHA               "FRAMES LARGEST": the number of frames of the
                               animated GIF and the largest difference of a
                               frame from what it should be: every
                               100/ALPHA-th frame one of the pictures, the
                               frames between them blends with the later
                               picture's share t = ALPHA/100, 2 ALPHA/100 ...
  size FILE                    "W H" of the GIF's first frame
"""
import sys

import numpy as np
import tifffile
from PIL import Image, ImageSequence

NAMES = ["one.png", "two.png", "three.png"]


def pictures():
    y, x = np.mgrid[0:32, 0:48]
    ramp = (x * 5 + y * 2).astype(np.uint8)
    return [ramp, ramp[:, ::-1].copy(), np.full((32, 48), 90, np.uint8)]


def expected_frames(alpha):
    images = [p.astype(np.float64) for p in pictures()]
    step = alpha / 100.0
    frames = [images[0]]
    for previous, image in zip(images, images[1:]):
        t = step
        while t <= 0.9999999:
            frames.append(previous * (1 - t) + image * t)
            t += step
        frames.append(image)
    return frames


def gif_check(path, alpha):
    with Image.open(path) as gif:
        shown = [np.asarray(frame.convert("L"), dtype=np.float64) for frame in ImageSequence.Iterator(gif)]
    expected = expected_frames(alpha)
    if len(shown) != len(expected):
        return f"{len(shown)} -1"
    largest = max(float(np.abs(a - b).max()) for a, b in zip(shown, expected))
    return f"{len(shown)} {largest:.0f}"


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        for name, picture in zip(NAMES, pictures()):
            Image.fromarray(picture, "L").save(f"{args[0]}/{name}")
        tifffile.imwrite(f"{args[0]}/stack.tif", np.stack(pictures()), photometric="minisblack")
    elif command == "gif":
        print(gif_check(args[0], int(args[1])))
    elif command == "size":
        with Image.open(args[0]) as gif:
            print(*gif.size)
    else:
        sys.exit(f"unknown command {command}")
