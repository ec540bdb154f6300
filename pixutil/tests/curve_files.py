"""Curve and curve-set files for the curve control's tests, read and written
with struct: little-endian 32-bit fields, one record per curve: version,
grid x, grid y, four range values, x maximum, y maximum, default type,
flags (version 101 only), n, n (x, y) table entries, m, m (x, y) control
points.

  read FILE      one line per record: "version gx gy r1 r2 r3 r4 xmax ymax
                 type flags n m | table x y ... | points x y ..." (flags
                 "-" in version 100); "short" when the file ends inside a
                 record
  write FOLDER   the test files named in FILES, each a set of records
"""
import os
import struct
import sys


def record(version=101, grid=(32, 32), ranges=(0, 255, 0, 255), maximum=(255, 255), kind=0, flags=0,
           table=None, points=((0, 0), (255, 255)), n=None, m=None, cut=None):
    if table is None:
        table = [(x, x) for x in range(256)]
    fields = [version, *grid, *ranges, *maximum, kind]
    if version != 100:
        fields.append(flags)
    fields.append(len(table) if n is None else n)
    for x, y in table:
        fields += [x, y]
    fields.append(len(points) if m is None else m)
    for x, y in points:
        fields += [x, y]
    data = struct.pack("<%di" % len(fields), *fields)
    return data if cut is None else data[:cut]


VALLEY = ((0, 255), (127, 0), (255, 255))
FILES = {
    "v100.crv": record(version=100, grid=(16, 8), ranges=(1, 2, 3, 4), kind=3, points=VALLEY,
                       table=[(x, 255 - x) for x in range(256)]),
    "v101-linear.crv": record(kind=4, flags=1, points=VALLEY, table=[(0, 255), (1, 253)]),
    "v102.crv": record(version=102),
    "count-257.crv": record(n=257, table=[(0, 0)] * 257),
    "count-huge.crv": record(n=0x7FFFFFFF, table=[]),
    "count-negative.crv": record(n=-1, table=[]),
    "table-beyond-file.crv": record(n=200, table=[(x, x) for x in range(10)]),
    "points-beyond-file.crv": record(m=3),
    "points-257.crv": record(m=257),
    "one-point.crv": record(points=((0, 0),)),
    "short-header.crv": record(cut=20),
    "empty.crv": b"",
    "grid-zero.crv": record(grid=(0, 32)),
    "x-maximum-256.crv": record(maximum=(256, 255)),
    "y-maximum-0.crv": record(maximum=(255, 0)),
    "unsorted-points.crv": record(points=((0, 0), (80, 10), (80, 90), (255, 255))),
    "point-outside.crv": record(points=((0, 0), (255, 300))),
    "table-outside.crv": record(table=[(0, 0), (1, -5)]),
    "pair.crs": record(kind=4, flags=1, points=VALLEY) + record(version=100, kind=5,
                                                                 points=((10, 0), (100, 200), (250, 30))),
    "pair-second-102.crs": record(kind=2, points=((0, 0), (255, 0))) + record(version=102),
}


def read(path):
    data = open(path, "rb").read()
    at = 0
    lines = []

    def fields(count):
        nonlocal at
        if at + 4 * count > len(data):
            raise EOFError
        values = struct.unpack_from("<%di" % count, data, at)
        at += 4 * count
        return list(values)

    try:
        while at < len(data):
            head = fields(1)
            head += fields(9)
            flags = fields(1)[0] if head[0] != 100 else "-"
            n = fields(1)[0]
            table = fields(2 * n)
            m = fields(1)[0]
            points = fields(2 * m)
            lines.append(" ".join(str(v) for v in head + [flags, n, m]) + " | " + " ".join(map(str, table)) +
                         " | " + " ".join(map(str, points)))
    except EOFError:
        lines.append("short")
    print("\n".join(lines))


def main():
    if sys.argv[1] == "read":
        read(sys.argv[2])
    elif sys.argv[1] == "write":
        for name, data in FILES.items():
            with open(os.path.join(sys.argv[2], name), "wb") as f:
                f.write(data)
    else:
        sys.exit("unknown command " + sys.argv[1])


main()
