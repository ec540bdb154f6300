#!/usr/bin/python3
"""Image sequences as other programs read them, for the multi-file tests.

    multi_file_pages.py tiff PATH
        one line per page of a TIFF file read by tifffile: bits per sample,
        compression tag, height, width, then every sample row by row (none
        for a compression that tifffile cannot decode here, such as JPEG)
    multi_file_pages.py colours PATH
        one line per page: samples per pixel, photometric tag, then the
        colour each pixel shows as red << 16 | green << 8 | blue (grey
        samples repeated, palette indices through the colour map)
    multi_file_pages.py avi PATH
        the AVI's video stream as ffprobe counts it: frames read, frame-rate
        numerator and denominator
"""
import subprocess
import sys


def tiff(path):
    import tifffile
    with tifffile.TiffFile(path) as f:
        for page in f.pages:
            try:
                values = " ".join(str(int(v)) for v in page.asarray().reshape(-1))
            except ValueError:
                values = ""
            print(page.bitspersample, int(page.compression), page.imagelength, page.imagewidth, values)


def colours(path):
    import numpy
    import tifffile
    with tifffile.TiffFile(path) as f:
        for page in f.pages:
            data = page.asarray().astype(numpy.uint32)
            if page.photometric == tifffile.PHOTOMETRIC.PALETTE:
                table = (page.colormap // 257).astype(numpy.uint32)
                rgb = numpy.stack([table[0][data], table[1][data], table[2][data]], axis=-1)
            elif data.ndim == 2:
                rgb = numpy.stack([data, data, data], axis=-1)
            else:
                rgb = data[..., :3]
            shown = (rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2]
            print(page.samplesperpixel, int(page.photometric), " ".join(str(int(v)) for v in shown.reshape(-1)))


def avi(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=nb_read_frames,r_frame_rate", "-of", "default=noprint_wrappers=1", path],
                         check=True, capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    numerator, denominator = fields["r_frame_rate"].split("/")
    print(fields["nb_read_frames"], numerator, denominator)


if __name__ == "__main__":
    {"tiff": tiff, "colours": colours, "avi": avi}[sys.argv[1]](sys.argv[2])
