#!/usr/bin/python3
"""Image sequences as other programs read them, for the multi-file tests.

    multi_file_pages.py tiff PATH
        one line per page of a TIFF file read by tifffile: bits per sample,
        compression tag, height, width, then every sample row by row (none
        for a compression that tifffile cannot decode here, such as JPEG)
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


def avi(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=nb_read_frames,r_frame_rate", "-of", "default=noprint_wrappers=1", path],
                         check=True, capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    numerator, denominator = fields["r_frame_rate"].split("/")
    print(fields["nb_read_frames"], numerator, denominator)


if __name__ == "__main__":
    {"tiff": tiff, "avi": avi}[sys.argv[1]](sys.argv[2])
