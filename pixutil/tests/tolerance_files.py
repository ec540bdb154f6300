#!/usr/bin/python3
"""Tolerance files of the measurement result tables, read and written with
Python's struct module, and reference statistics with numpy.

  read PATH                 prints "version kind count", then per record
                            "flags title unit type lower standard upper"
  write PATH VERSION KIND COUNT [FLAGS TITLE UNIT TYPE LOWER STANDARD UPPER]...
                            writes the header and the records given (the
                            count need not match them)
  stats VALUE...            count, mean, min, max, range, sample standard
                            deviation and three times it
"""
import struct
import sys

import numpy

HEADER = struct.Struct("<III")
RECORD = struct.Struct("<II32sIddd")
assert RECORD.size == 68


def read(path):
    data = open(path, "rb").read()
    version, kind, count = HEADER.unpack_from(data, 0)
    assert len(data) == HEADER.size + RECORD.size * count, len(data)
    print(version, kind, count)
    for i in range(count):
        flags, title, unit, kind_, lower, standard, upper = RECORD.unpack_from(data, HEADER.size + RECORD.size * i)
        text = unit.split(b"\0", 1)[0].decode("utf-8") or "-"
        print(flags, title, text, kind_, repr(lower), repr(standard), repr(upper))


def write(path, version, kind, count, fields):
    out = HEADER.pack(int(version), int(kind), int(count))
    for i in range(0, len(fields), 7):
        flags, title, unit, kind_, lower, standard, upper = fields[i:i + 7]
        unit = b"" if unit == "-" else unit.encode("utf-8")
        out += RECORD.pack(int(flags), int(title), unit, int(kind_), float(lower), float(standard), float(upper))
    open(path, "wb").write(out)


def stats(values):
    v = numpy.array([float(x) for x in values])
    sd = v.std(ddof=1) if len(v) > 1 else 0.0
    print(len(v), repr(v.mean()), repr(v.min()), repr(v.max()), repr(v.max() - v.min()), repr(sd), repr(3 * sd))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "read":
        read(sys.argv[2])
    elif command == "write":
        write(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6:])
    elif command == "stats":
        stats(sys.argv[2:])
    else:
        sys.exit("unknown command " + command)
