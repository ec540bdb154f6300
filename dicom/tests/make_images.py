#!/usr/bin/python3
"""Writes DICOM image files and, beside each, the pixels the workbench's
image buffer must hold, as pydicom decodes them.

Each case NAME gives NAME.dcm and NAME.raw (grey: one or two bytes a pixel,
little endian; RGB: R, G, B a pixel; rows top-down). Signed pixels are
shifted up by half the stored range; bits above the bits stored are masked
off. Refused cases get no .raw file.

Usage: make_images.py OUTPUT_FOLDER
"""
import os
import sys

import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom.filereader import dcmread
from pydicom.uid import (ExplicitVRBigEndian, ExplicitVRLittleEndian, ImplicitVRLittleEndian,
                         JPEGBaseline8Bit)

SOP_CLASS = "1.2.840.10008.5.1.4.1.1.7"
ROWS, COLUMNS = 6, 7


def base(syntax, number):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = SOP_CLASS
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.2.1125.9.%d" % number
    meta.TransferSyntaxUID = syntax
    ds = Dataset()
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_little_endian = syntax != ExplicitVRBigEndian
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    ds.SOPClassUID = SOP_CLASS
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.PatientName = "Doe^Jane"
    ds.Rows, ds.Columns = ROWS, COLUMNS
    return ds


def grey(ds, values, allocated, stored, signed, monochrome="MONOCHROME2"):
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = monochrome
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = allocated, stored, stored - 1
    ds.PixelRepresentation = 1 if signed else 0
    dtype = {(8, False): "u1", (8, True): "i1", (16, False): "u2", (16, True): "i2"}[(allocated, signed)]
    order = "<" if ds.is_little_endian else ">"
    ds.PixelData = values.astype(order + dtype).tobytes()
    if allocated == 16:
        ds["PixelData"].VR = "OW"


def windowed(ds, values):
    """Unsigned 12-bit values shown through a window of rescaled values,
    the way CT images come."""
    grey(ds, values, 16, 12, False)
    ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
    ds.WindowCenter, ds.WindowWidth = [40, 400], [400, 2000]


def rgb(ds, values, planar):
    ds.SamplesPerPixel = 3
    ds.PhotometricInterpretation = "RGB"
    ds.PlanarConfiguration = 1 if planar else 0
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = 8, 8, 7
    ds.PixelRepresentation = 0
    data = values.transpose(2, 0, 1) if planar else values
    ds.PixelData = data.astype("u1").tobytes()


def expected(path):
    ds = dcmread(path)
    array = ds.pixel_array
    if ds.SamplesPerPixel == 3:
        return array.astype("u1").tobytes()
    stored, allocated = int(ds.BitsStored), int(ds.BitsAllocated)
    values = array.astype(np.int64)
    if int(ds.PixelRepresentation) == 1:
        values = values + (1 << (stored - 1))
    values &= (1 << stored) - 1
    return values.astype("<u1" if allocated == 8 else "<u2").tobytes()


def main(folder):
    os.makedirs(folder, exist_ok=True)
    rng = np.random.default_rng(7)
    ramp8 = (np.arange(ROWS * COLUMNS).reshape(ROWS, COLUMNS) * 7) % 256
    ramp16 = (np.arange(ROWS * COLUMNS).reshape(ROWS, COLUMNS) * 1877 + 3) % 65536
    twelve = rng.integers(0, 4096, (ROWS, COLUMNS))
    signed16 = rng.integers(-32768, 32767, (ROWS, COLUMNS))
    signed12 = rng.integers(-2048, 2047, (ROWS, COLUMNS))
    colour = rng.integers(0, 256, (ROWS, COLUMNS, 3))
    cases = {
        "mono8_implicit": (ImplicitVRLittleEndian, lambda d: grey(d, ramp8, 8, 8, False)),
        "mono8_big": (ExplicitVRBigEndian, lambda d: grey(d, ramp8, 8, 8, False)),
        "mono16_explicit": (ExplicitVRLittleEndian, lambda d: grey(d, ramp16, 16, 16, False)),
        "mono16_big": (ExplicitVRBigEndian, lambda d: grey(d, ramp16, 16, 16, False)),
        "mono12_implicit": (ImplicitVRLittleEndian, lambda d: grey(d, twelve, 16, 12, False)),
        "mono1_explicit": (ExplicitVRLittleEndian, lambda d: grey(d, ramp8, 8, 8, False, "MONOCHROME1")),
        "signed16_implicit": (ImplicitVRLittleEndian, lambda d: grey(d, signed16, 16, 16, True)),
        "signed12_big": (ExplicitVRBigEndian, lambda d: grey(d, signed12 & 0xFFFF, 16, 12, True)),
        "windowed_explicit": (ExplicitVRLittleEndian, lambda d: windowed(d, twelve)),
        "rgb_interleaved": (ExplicitVRLittleEndian, lambda d: rgb(d, colour, False)),
        "rgb_planar_big": (ExplicitVRBigEndian, lambda d: rgb(d, colour, True)),
        "rgb_planar_implicit": (ImplicitVRLittleEndian, lambda d: rgb(d, colour, True)),
    }
    for number, (name, (syntax, fill)) in enumerate(cases.items(), 1):
        ds = base(syntax, number)
        fill(ds)
        path = os.path.join(folder, name + ".dcm")
        ds.save_as(path, write_like_original=False)
        with open(os.path.join(folder, name + ".raw"), "wb") as out:
            out.write(expected(path))

    # Refused: pixel data one byte short, and encapsulated pixel data.
    ds = base(ExplicitVRLittleEndian, 90)
    grey(ds, ramp16, 16, 16, False)
    ds.PixelData = ds.PixelData[:-2]
    ds.save_as(os.path.join(folder, "short.dcm"), write_like_original=False)
    ds = base(JPEGBaseline8Bit, 91)
    ds.is_little_endian, ds.is_implicit_VR = True, False
    grey(ds, ramp8, 8, 8, False)
    ds.PixelData = encapsulate([b"\xff\xd8\xff\xd9"])
    ds["PixelData"].is_undefined_length = True
    ds.save_as(os.path.join(folder, "encapsulated.dcm"), write_like_original=False)


if __name__ == "__main__":
    main(sys.argv[1])
