#!/usr/bin/python3
"""Image files as other programs write them (Pillow, tifffile, pydicom,
numpy), and what pictures of the workbench show of them.

  write FOLDER             writes the files below into FOLDER
  find PICTURE [ZOOM]      the left and top of grey.png's pixels in the picture,
                           each ZOOM x ZOOM pixels large (1: as they are);
                           "none" when they are not there
  spread PICTURE X Y W H   the number of grey levels that fill 32 pixels of a
                           column one after the other in the area
  count PICTURE X Y W H RRGGBB
                           the number of pixels of that colour in the area
  colours PICTURE X Y W H  the number of distinct colours in the area
  same KIND FILE           "same" when FILE (read with tifffile for "tiff",
                           Pillow for "png") holds grey.png's pixels

The files: grey.png, 8 bits, pixel (x, y) = (5x + 3y) mod 256, 48 x 32;
deep.tif, 16 bits, a ramp over columns from 128 to 2191, 64 x 64;
ct.dcm, DICOM CT of the same data with window centre 1160 and width 2064;
plain.dcm, the same without a window; float.tif, 32-bit floating-point
samples, which the workbench does not read; stained.png, 24 bits, a gradient
of 19200 colours, 160 x 120."""
import sys
from pathlib import Path

import numpy as np

WIDTH, HEIGHT = 48, 32
RUN = 32


def grey_pixels():
    x = np.arange(WIDTH)[None, :]
    y = np.arange(HEIGHT)[:, None]
    return ((5 * x + 3 * y) % 256).astype(np.uint8)


def deep_pixels():
    return np.tile(np.linspace(128, 2191, 64).astype(np.uint16), (64, 1))


def write_dicom(path, pixels, window):
    from pydicom.dataset import FileDataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid

    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(str(path), {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.PatientName = "Test^Patient"
    ds.Modality = "CT"
    ds.Rows, ds.Columns = pixels.shape
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 12, 11
    ds.PixelRepresentation = 0
    if window:
        ds.WindowCenter, ds.WindowWidth = 1160, 2064
    ds.PixelData = pixels.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(str(path), write_like_original=False)


def colour_pixels():
    x = np.arange(160)[None, :]
    y = np.arange(120)[:, None]
    red = np.broadcast_to(x * 255 // 159, (120, 160))
    green = np.broadcast_to(y * 255 // 119, (120, 160))
    blue = (x + y) * 255 // 278
    return np.stack([red, green, blue], axis=2).astype(np.uint8)


def write(folder):
    import tifffile
    from PIL import Image

    folder = Path(folder)
    Image.fromarray(grey_pixels(), "L").save(folder / "grey.png")
    Image.fromarray(colour_pixels(), "RGB").save(folder / "stained.png")
    tifffile.imwrite(folder / "deep.tif", deep_pixels())
    write_dicom(folder / "ct.dcm", deep_pixels(), True)
    write_dicom(folder / "plain.dcm", deep_pixels(), False)
    tifffile.imwrite(folder / "float.tif", np.linspace(0, 1, 64 * 64, dtype=np.float32).reshape(64, 64))


def picture(path):
    from PIL import Image

    return np.asarray(Image.open(path).convert("RGB")).astype(np.int32)


def find(path, zoom):
    shot = picture(path)
    grey = np.kron(grey_pixels().astype(np.int32), np.ones((zoom, zoom), np.int32))
    same = (shot[:, :, 0] == shot[:, :, 1]) & (shot[:, :, 1] == shot[:, :, 2])
    levels = np.where(same, shot[:, :, 0], -1)
    rows, columns = levels.shape
    height, width = grey.shape
    for y, x in zip(*np.nonzero(levels[: rows - height + 1, : columns - width + 1] == grey[0, 0])):
        if np.array_equal(levels[y : y + height, x : x + width], grey):
            print(x, y)
            return
    print("none")


def spread(path, x, y, w, h):
    """The grey levels that fill at least RUN pixels of a column one after
    the other: an image's columns, not the letters and edges around it."""
    area = picture(path)[y : y + h, x : x + w]
    grey = (area[:, :, 0] == area[:, :, 1]) & (area[:, :, 1] == area[:, :, 2])
    levels = set()
    for column in range(area.shape[1]):
        run, last = 0, None
        for row in range(area.shape[0]):
            value = area[row, column, 0] if grey[row, column] else None
            run = run + 1 if value is not None and value == last else 1
            last = value
            if value is not None and run >= RUN:
                levels.add(int(value))
    print(len(levels))


def count(path, x, y, w, h, colour):
    area = picture(path)[y : y + h, x : x + w]
    rgb = [(colour >> 16) & 255, (colour >> 8) & 255, colour & 255]
    print(int(np.all(area == rgb, axis=2).sum()))


def colours(path, x, y, w, h):
    area = picture(path)[y : y + h, x : x + w].reshape(-1, 3)
    print(len(np.unique(area, axis=0)))


def same(kind, path):
    if kind == "tiff":
        import tifffile

        data = tifffile.imread(path)
    else:
        from PIL import Image

        data = np.asarray(Image.open(path))
    print("same" if data.shape == grey_pixels().shape and np.array_equal(data, grey_pixels()) else "different")


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        write(args[0])
    elif command == "find":
        find(args[0], int(args[1]) if len(args) > 1 else 1)
    elif command == "spread":
        spread(args[0], *map(int, args[1:5]))
    elif command == "count":
        count(args[0], *map(int, args[1:5]), int(args[5], 16))
    elif command == "colours":
        colours(args[0], *map(int, args[1:5]))
    elif command == "same":
        same(args[0], args[1])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
