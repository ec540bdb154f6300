#!/usr/bin/python3
# Looks at the PDF that LibreOffice made of an exported RTF document.
#   text PDF PAGE            the page's text (pdftotext)
#   pages PDF                the number of pages
#   colour PNG R G B TOL L T R B
#                            the pixels of the colour (each channel within
#                            TOL) inside the box and outside it, and the box
#                            around those inside ("none" without any)
import subprocess
import sys

from PIL import Image


def text(pdf, page):
    out = subprocess.run(["pdftotext", "-f", page, "-l", page, "-layout", pdf, "-"], check=True,
                         capture_output=True).stdout
    sys.stdout.write(out.decode("utf-8"))


def pages(pdf):
    out = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True).stdout.decode()
    for line in out.splitlines():
        if line.startswith("Pages:"):
            print(int(line.split()[1]))


def colour(png, r, g, b, tolerance, left, top, right, bottom):
    image = Image.open(png).convert("RGB")
    inside = outside = 0
    box = None
    pixels = image.load()
    for y in range(image.height):
        for x in range(image.width):
            p = pixels[x, y]
            if abs(p[0] - r) > tolerance or abs(p[1] - g) > tolerance or abs(p[2] - b) > tolerance:
                continue
            if left <= x < right and top <= y < bottom:
                inside += 1
                box = [x, y, x, y] if box is None else [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
            else:
                outside += 1
    print("inside %d outside %d" % (inside, outside))
    print("box " + (" ".join(str(v) for v in box) if box else "none"))


if __name__ == "__main__":
    verb = sys.argv[1]
    if verb == "text":
        text(sys.argv[2], sys.argv[3])
    elif verb == "pages":
        pages(sys.argv[2])
    elif verb == "colour":
        colour(sys.argv[2], *[int(v) for v in sys.argv[3:11]])
