#!/usr/bin/python3
"""Writes the demonstration's sample data into a folder, with the truth the
end-to-end test checks against:

  cells.tif      16-bit stack, 512 x 512 x 32 frames: fluorescent cells
                 (blurred discs, each brightest in one frame) on a noisy
                 background; 0.25 um a pixel in the resolution tags, 0.5 um
                 between frames in the ImageJ description
  tissue.tif     8-bit RGB section: pale background, pink stroma, purple
                 nuclei and red blood cells, with salt-and-pepper noise
  tissue_stains.tif  which stain each pixel of the section shows (the index
                 of the stain in truth.json's list)
  spectrum.msa   EMSA/MAS spectrum of 1024 channels with two Gaussian peaks
  truth.json     what was drawn: discs, the particles that touching discs
                 form, the tissue's stains and areas, the spectrum's peaks

Usage: make_sample_data.py FOLDER. The same output every time (fixed seed).
"""
import json
import sys
from pathlib import Path

import numpy as np
import tifffile
from scipy import ndimage

SIZE = 512
FRAMES = 32
PIXEL_UM = 0.25
FRAME_UM = 0.5
BACKGROUND = 400
NOISE = 30
BLUR = 1.0
SEED = 20240611


def place_discs(rng):
    """Discs apart from each other, then a few touching ones: (x, y, r)."""
    discs = []
    while len(discs) < 24:
        r = rng.uniform(14, 26)
        x, y = rng.uniform(r + 6, SIZE - r - 6, size=2)
        if all(np.hypot(x - a, y - b) > r + c + 8 for a, b, c in discs):
            discs.append((x, y, r))
    touching = 0
    while touching < 3:
        x0, y0, r0 = discs[int(rng.integers(len(discs)))]
        r = rng.uniform(14, 22)
        angle = rng.uniform(0, 2 * np.pi)
        # Overlapping by two pixels: one particle after any threshold.
        d = r0 + r - 2
        x, y = x0 + d * np.cos(angle), y0 + d * np.sin(angle)
        inside = r + 6 < x < SIZE - r - 6 and r + 6 < y < SIZE - r - 6
        apart = all(np.hypot(x - a, y - b) > r + c + 8 for a, b, c in discs if (a, b, c) != (x0, y0, r0))
        if inside and apart:
            discs.append((x, y, r))
            touching += 1
    return discs


def disc_mask(x, y, r):
    """The pixels whose centres lie within the disc."""
    yy, xx = np.mgrid[0:SIZE, 0:SIZE]
    return (xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2 <= r * r


def make_stack(rng, discs):
    """Each cell is brightest in its own frame and fades over a few frames
    above and below it."""
    stack = rng.normal(BACKGROUND, NOISE, size=(FRAMES, SIZE, SIZE))
    cells = np.zeros((FRAMES, SIZE, SIZE))
    for x, y, r in discs:
        profile = ndimage.gaussian_filter(disc_mask(x, y, r).astype(float), BLUR)
        brightness = rng.uniform(2600, 3600)
        frame = int(rng.integers(4, FRAMES - 4))
        for z in range(FRAMES):
            level = brightness * np.exp(-((z - frame) ** 2) / (2 * 3.0 ** 2))
            cells[z] = np.maximum(cells[z], level * profile)
    return np.clip(np.rint(stack + cells), 0, 65535).astype(np.uint16)


def particles_of(discs):
    """Touching discs form one particle: its discs, centre and area."""
    union = np.zeros((SIZE, SIZE), bool)
    for x, y, r in discs:
        union |= disc_mask(x, y, r)
    labels, count = ndimage.label(union, structure=np.ones((3, 3)))
    particles = []
    for k in range(1, count + 1):
        mask = labels == k
        ys, xs = np.nonzero(mask)
        members = [i for i, (x, y, r) in enumerate(discs) if mask[min(int(y), SIZE - 1), min(int(x), SIZE - 1)]]
        particles.append({
            "discs": members,
            "centre_um": [round((xs.mean() + 0.5) * PIXEL_UM, 3), round((ys.mean() + 0.5) * PIXEL_UM, 3)],
            "area_um2": round(float(mask.sum()) * PIXEL_UM ** 2, 3),
        })
    return particles


STAINS = {
    "background": (242, 232, 236),
    "stroma": (222, 140, 178),
    "nuclei": (92, 52, 148),
    "blood": (196, 34, 44),
}


def make_tissue(rng):
    """Stroma bands, round nuclei in them and blood cells in a vessel."""
    height, width = 384, 512
    yy, xx = np.mgrid[0:height, 0:width]
    kind = np.zeros((height, width), np.uint8)  # indices into STAINS' order
    stroma = np.sin(xx / 37.0 + np.sin(yy / 53.0) * 2.0) > -0.1
    kind[stroma] = 1
    for _ in range(60):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        rx, ry = rng.uniform(6, 11), rng.uniform(5, 9)
        kind[((xx - x) / rx) ** 2 + ((yy - y) / ry) ** 2 <= 1] = 2
    vessel = ((xx - 400) / 70.0) ** 2 + ((yy - 110) / 50.0) ** 2 <= 1
    kind[vessel] = 0
    for _ in range(25):
        angle, radius = rng.uniform(0, 2 * np.pi), rng.uniform(0, 0.8)
        x, y = 400 + 70 * radius * np.cos(angle), 110 + 50 * radius * np.sin(angle)
        kind[(xx - x) ** 2 + (yy - y) ** 2 <= 6.5 ** 2] = 3
    colours = np.array(list(STAINS.values()), float)
    rgb = colours[kind] + rng.normal(0, 5, size=(height, width, 3))
    # Dust and dead pixels: what a median filter takes away.
    specks = rng.random((height, width))
    rgb[specks < 0.01] = 0
    rgb[specks > 0.99] = 255
    return np.clip(np.rint(rgb), 0, 255).astype(np.uint8), kind


PEAKS = [{"element": "Fe K-alpha", "energy_ev": 6400.0, "sigma_ev": 60.0, "height": 900.0},
         {"element": "Cu K-alpha", "energy_ev": 8040.0, "sigma_ev": 70.0, "height": 600.0}]
CHANNELS = 1024
EV_PER_CHANNEL = 10.0
OFFSET_EV = 0.0


def make_spectrum(rng):
    energy = OFFSET_EV + EV_PER_CHANNEL * np.arange(CHANNELS)
    counts = 40.0 * np.exp(-energy / 6000.0)
    for p in PEAKS:
        counts += p["height"] * np.exp(-((energy - p["energy_ev"]) ** 2) / (2 * p["sigma_ev"] ** 2))
    counts = rng.poisson(counts).astype(float)
    lines = ["#FORMAT      : EMSA/MAS Spectral Data File", "#VERSION     : 1.0",
             "#TITLE       : Inclusion in steel", "#DATE        : 11-JUN-2024", "#TIME        : 09:30",
             "#OWNER       : Lab", f"#NPOINTS     : {CHANNELS}.", "#NCOLUMNS    : 5.",
             "#XUNITS      : eV", "#YUNITS      : counts", "#DATATYPE    : Y",
             f"#XPERCHAN    : {EV_PER_CHANNEL}", f"#OFFSET      : {OFFSET_EV}", "#SIGNALTYPE  : EDS",
             "#SPECTRUM    : Spectral Data Starts Here"]
    for start in range(0, CHANNELS, 5):
        lines.append(", ".join(f"{v:.1f}" for v in counts[start:start + 5]) + ",")
    lines.append("#ENDOFDATA   : ")
    return "\r\n".join(lines) + "\r\n"


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(SEED)

    discs = place_discs(rng)
    stack = make_stack(rng, discs)
    # Resolution tags in pixels a centimetre (what our loader reads) and
    # the ImageJ description with the frames' spacing.
    per_cm = 1e4 / PIXEL_UM
    tifffile.imwrite(out / "cells.tif", stack, imagej=True, resolution=(per_cm, per_cm),
                     resolutionunit="CENTIMETER",
                     metadata={"axes": "ZYX", "spacing": FRAME_UM, "unit": "micron"})

    tissue, kind = make_tissue(rng)
    tifffile.imwrite(out / "tissue.tif", tissue, photometric="rgb")
    tifffile.imwrite(out / "tissue_stains.tif", kind)

    (out / "spectrum.msa").write_bytes(make_spectrum(rng).encode("ascii"))

    names = list(STAINS)
    truth = {
        "cells": {
            "file": "cells.tif", "width": SIZE, "height": SIZE, "frames": FRAMES,
            "pixel_um": PIXEL_UM, "frame_um": FRAME_UM,
            "discs": [{"centre_um": [round(x * PIXEL_UM, 3), round(y * PIXEL_UM, 3)],
                       "radius_um": round(r * PIXEL_UM, 3),
                       "area_um2": round(float(disc_mask(x, y, r).sum()) * PIXEL_UM ** 2, 3)}
                      for x, y, r in discs],
            "particles": particles_of(discs),
        },
        "tissue": {
            "file": "tissue.tif", "width": int(tissue.shape[1]), "height": int(tissue.shape[0]),
            "stains": [{"name": n, "rgb": list(STAINS[n]), "pixels": int((kind == i).sum())}
                       for i, n in enumerate(names)],
            "map": "tissue_stains.tif",
        },
        "spectrum": {
            "file": "spectrum.msa", "channels": CHANNELS, "ev_per_channel": EV_PER_CHANNEL, "offset_ev": OFFSET_EV,
            "peaks": [dict(p, channel=round((p["energy_ev"] - OFFSET_EV) / EV_PER_CHANNEL, 2)) for p in PEAKS],
        },
    }
    (out / "truth.json").write_text(json.dumps(truth, indent=1) + "\n")


if __name__ == "__main__":
    main()
