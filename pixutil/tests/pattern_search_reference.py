"""Reference results for the pattern search's tests from OpenCV
(cv2.matchTemplate, TM_CCOEFF_NORMED), scikit-image (match_template) and
SciPy, and the search option files as Python's struct reads and writes
them (60 bytes, little-endian: version, flags, step, zoom, cut, two
rectangles of four int32).

  match W H TW TH       stdin: the W x H image, then the TW x TH pattern
                        (bytes, rows top-down). Line 1: OpenCV's best
                        x y r; line 2: scikit-image's best x y r; then one
                        line per row of scikit-image's map of r.
  peaks W H TW TH CUT   stdin as for match: the positions x y of OpenCV's
                        map above CUT that are the largest of their
                        (TW // 4 * 2 + 1) x (TH // 4 * 2 + 1) neighbourhood,
                        one line each, by descending r
  write PATH VERSION FLAGS STEP ZOOM CUT L T R B L T R B [SIZE]
                        writes an option file (cut to SIZE bytes)
  read PATH             the fields of an option file on one line
"""
import struct
import sys

FORMAT = "<IIidd8i"


def images(width, height, tw, th):
    import numpy as np

    data = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8)
    image = data[: width * height].reshape(height, width)
    pattern = data[width * height : width * height + tw * th].reshape(th, tw)
    return image, pattern


def best(r):
    import numpy as np

    y, x = np.unravel_index(int(np.argmax(r)), r.shape)
    return "%d %d %r" % (x, y, float(r[y, x]))


def match(width, height, tw, th):
    import cv2
    from skimage.feature import match_template

    image, pattern = images(width, height, tw, th)
    print(best(cv2.matchTemplate(image, pattern, cv2.TM_CCOEFF_NORMED)))
    r = match_template(image, pattern)
    print(best(r))
    for row in r:
        print(" ".join(repr(float(v)) for v in row))


def peaks(width, height, tw, th, cut):
    import cv2
    import numpy as np
    from scipy.ndimage import maximum_filter

    image, pattern = images(width, height, tw, th)
    r = cv2.matchTemplate(image, pattern, cv2.TM_CCOEFF_NORMED)
    size = (th // 4 * 2 + 1, tw // 4 * 2 + 1)
    keep = (r > cut) & (r >= maximum_filter(r, size=size, mode="constant", cval=-2.0))
    ys, xs = np.nonzero(keep)
    for i in np.argsort(-r[ys, xs], kind="stable"):
        print(xs[i], ys[i])


def write(path, version, flags, step, zoom, cut, *rest):
    rects = [int(v) for v in rest[:8]]
    data = struct.pack(FORMAT, int(version), int(flags), int(step), float(zoom), float(cut), *rects)
    if len(rest) > 8:
        data = data[: int(rest[8])]
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) == struct.calcsize(FORMAT), len(data)
    print(" ".join(repr(v) for v in struct.unpack(FORMAT, data)))


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "match":
        match(*map(int, args))
    elif mode == "peaks":
        peaks(*map(int, args[:4]), float(args[4]))
    elif mode == "write":
        write(*args)
    else:
        read(*args)
