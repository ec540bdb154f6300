"""The slider adjustments' script and desktop tests, from Python.

  write FOLDER                    colours.png, a 64 x 48 colour image
  expected FOLDER RESULT KIND P0 P1 P2
                                  how many values of RESULT (a PNG) differ
                                  from numpy's adjustment of colours.png
                                  (KIND rgb, hsi or gic; parameters P0..P2)
  settings PATH                   a settings file's version, count and
                                  parameters, read with struct
  shows PNG FOLDER KIND P0 P1 P2  whether a picture shows numpy's adjustment
                                  of FOLDER's colours.png pixel for pixel:
                                  "shown at X,Y" or "not shown"
"""
import os
import struct
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "pixutil", "tests"))
import colour_adjust_cases  # noqa: E402


def colours():
    y, x = np.mgrid[0:48, 0:64]
    red = x * 255 // 63
    green = y * 255 // 47
    blue = (x * 7 + y * 13) % 256
    return np.stack([red, green, blue], axis=2).astype(np.uint8)


def picture(path):
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int64)


def adjusted(folder, kind, parameters):
    source = picture(os.path.join(folder, "colours.png"))
    return colour_adjust_cases.OPERATIONS[kind](source, *(int(v) for v in parameters))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        Image.fromarray(colours(), "RGB").save(os.path.join(args[0], "colours.png"))
    elif command == "expected":
        print(int(np.count_nonzero(picture(args[1]) != adjusted(args[0], args[2], args[3:6]))))
    elif command == "settings":
        with open(args[0], "rb") as f:
            data = f.read()
        version, count = struct.unpack_from("<II", data)
        print(version, count, *struct.unpack_from("<%di" % count, data, 8))
    elif command == "shows":
        shot = picture(args[0])
        image = adjusted(args[1], args[2], args[3:6])
        h, w = image.shape[:2]
        for y, x in zip(*np.nonzero(np.all(shot == image[0, 0], axis=2))):
            if np.array_equal(shot[y:y + h, x:x + w], image):
                print("shown at %d,%d" % (x, y))
                break
        else:
            print("not shown")


if __name__ == "__main__":
    main()
