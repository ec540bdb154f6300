"""The slider adjustments' script and desktop tests, from Python.

  write FOLDER                    colours.png, a 64 x 48 colour image
  expected FOLDER RESULT KIND P0 P1 P2
                                  how many values of RESULT (a PNG) differ
                                  from numpy's adjustment of colours.png
                                  (KIND rgb, hsi or gic; parameters P0..P2)
  settings PATH                   a settings file's version, count and
                                  parameters, read with struct
  mean PNG X Y W H                the mean value of a rectangle of a picture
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


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        Image.fromarray(colours(), "RGB").save(os.path.join(args[0], "colours.png"))
    elif command == "expected":
        folder, result, kind = args[0], args[1], args[2]
        parameters = [int(v) for v in args[3:6]]
        source = picture(os.path.join(folder, "colours.png"))
        expected = colour_adjust_cases.OPERATIONS[kind](source, *parameters)
        print(int(np.count_nonzero(picture(result) != expected)))
    elif command == "settings":
        with open(args[0], "rb") as f:
            data = f.read()
        version, count = struct.unpack_from("<II", data)
        print(version, count, *struct.unpack_from("<%di" % count, data, 8))
    elif command == "mean":
        x, y, w, h = (int(v) for v in args[1:5])
        print("%.2f" % picture(args[0])[y:y + h, x:x + w].mean())


if __name__ == "__main__":
    main()
