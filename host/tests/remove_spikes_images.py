#!/usr/bin/python3
"""Pictures for the spike removal's script and desktop tests, and their check.

  write FOLDER: specks.png, an 8-bit grey slope (constant down each column)
      with bright and dark specks and a short bright scratch;
  check ORIGINAL RESULT WIDTH DEPTH STEP ANGLE FLAGS: "same" when RESULT
      holds what the model of the removal (pixutil's spike_model.py) makes
      of ORIGINAL with those parameters over the whole image, else the
      differing pixels; " changed" follows when RESULT is not ORIGINAL;
  unchanged ORIGINAL RESULT: the same against ORIGINAL itself."""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "pixutil", "tests"))
import spike_model  # noqa: E402


def specks():
    image = np.tile((20 + 2 * np.arange(96)).astype(np.uint8), (72, 1))
    image[8, 10] = 250
    image[50, 70] = 250
    image[40, 60] = 5
    image[30, 25:31] = 255
    return image


def grey(path):
    return np.asarray(Image.open(path).convert("L"), dtype=np.int64)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        Image.fromarray(specks(), "L").save(os.path.join(args[0], "specks.png"))
        return
    original, result = grey(args[0]), grey(args[1])
    if command == "check":
        width, depth, step, angle, flags = (int(a) for a in args[2:7])
        height, columns = original.shape
        case = {"pixelSize": 1, "pixels": original.tolist(), "region": [0, 0, columns - 1, height - 1],
                "lower": 0, "upper": 255, "width": width, "depth": depth, "step": step, "angle": angle,
                "flags": flags}
        _, expected = spike_model.remove_spikes(case)
    else:
        expected = original
    differing = np.argwhere(expected != result)
    if len(differing):
        print("differ at " + " ".join(f"{x},{y}:{result[y, x]}/{expected[y, x]}" for y, x in differing[:20]))
    else:
        print("same" + ("" if np.array_equal(original, result) else " changed"))

if __name__ == "__main__":
    main()
