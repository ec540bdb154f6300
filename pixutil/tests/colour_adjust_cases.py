"""Settings files and expected images for the slider adjustments' silent
runs. Usage: colour_adjust_cases.py FOLDER. FOLDER holds cases.json, the
colour source (colour.bin: rows top-down, blue, green, red), the grey
source (grey.bin: one byte a pixel) and the mask (mask.bin, one byte a
pixel). For each
case it writes the settings file NAME.EXT (version, count, parameters,
little-endian) and the expected destination NAME.out in the source's form.

cases.json: {"width", "height", "mask_width", "mask_height", "cases": [{
"name", "kind" ("rgb", "hsi" or "gic"), "parameters" [3], "version",
"grey" (the source is one byte a pixel), "mask" (null, "mask" or
"inverted"), "region" (null or [left, top, right, bottom], inclusive)}]}.
"""
import json
import os
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "platform", "imgkit", "tests"))
import engine_hsi  # noqa: E402

EXTENSIONS = {"rgb": "flr", "hsi": "flh", "gic": "fli"}


def clamp_round(v):
    return np.clip(np.floor(v + 0.5), 0, 255).astype(np.int64)


def rgb(a, red, green, blue):
    return np.clip(a + np.array([red, green, blue]), 0, 255)


def hsi(a, hue, saturation, intensity):
    a = engine_hsi.intensity(a, intensity)
    a = engine_hsi.saturation(a, saturation)
    return engine_hsi.hue(a, hue)


def gic(a, gamma, brightness, contrast):
    if gamma != 100:
        a = clamp_round(255 * (a / 255) ** (100 / gamma))
    a = engine_hsi.intensity(a, brightness)
    if contrast != 0:
        a = clamp_round(127.5 + (a - 127.5) * (1000 + contrast) / 1000)
    return a


OPERATIONS = {"rgb": rgb, "hsi": hsi, "gic": gic}


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "cases.json")) as f:
        table = json.load(f)
    w, h = table["width"], table["height"]
    mw, mh = table["mask_width"], table["mask_height"]
    mask = np.zeros((h, w), bool)
    mask_bytes = np.fromfile(os.path.join(folder, "mask.bin"), np.uint8).reshape(mh, mw)
    mask[:min(h, mh), :min(w, mw)] = mask_bytes[:h, :w] != 0
    inside_mask = np.zeros((h, w), bool)
    inside_mask[:min(h, mh), :min(w, mw)] = True
    colour = np.fromfile(os.path.join(folder, "colour.bin"), np.uint8)
    grey_source = np.fromfile(os.path.join(folder, "grey.bin"), np.uint8)
    for case in table["cases"]:
        grey = case["grey"]
        raw = grey_source if grey else colour
        if grey:
            source = np.repeat(raw.reshape(h, w, 1).astype(np.int64), 3, axis=2)
        else:
            source = raw.reshape(h, w, 3)[:, :, ::-1].astype(np.int64)  # to red, green, blue
        changed = np.ones((h, w), bool)
        if case["mask"] == "mask":
            changed = mask
        elif case["mask"] == "inverted":
            changed = inside_mask & ~mask
        if case["region"]:
            left, top, right, bottom = case["region"]
            area = np.zeros((h, w), bool)
            area[top:bottom + 1, left:right + 1] = True
            changed = changed & area
        result = OPERATIONS[case["kind"]](source, *case["parameters"])
        out = np.where(changed[:, :, None], result, source).astype(np.uint8)
        data = out[:, :, 0] if grey else out[:, :, ::-1]
        data.tofile(os.path.join(folder, case["name"] + ".out"))
        parameters = case["parameters"]
        with open(os.path.join(folder, case["name"] + "." + EXTENSIONS[case["kind"]]), "wb") as f:
            f.write(struct.pack("<II%di" % len(parameters), case["version"], len(parameters), *parameters))


if __name__ == "__main__":
    main()
