#!/usr/bin/python3
"""Diagram files ("ZYL4") written and read from the layout table alone,
independently of the library.

    diagram_files.py write-v4 FILE     a version 4 file: 3 sets of 4 points,
                                       three text objects, point colours
    diagram_files.py write-v1 FILE     a version 1 file: 2 sets of 3 points
    diagram_files.py write-bare FILE   version 4 without text objects or colours
    diagram_files.py compare IN OUT    checks every byte of IN that the library
                                       keeps against OUT, which it saved
    diagram_files.py corpus FOLDER     seeds for the fuzz target
"""
import struct
import sys

SETTINGS = "<HH16d10H"  # 152 bytes
# Offsets of the screen copy's x/y origin and interval: the drawing
# recomputes them from the automatic ticks when the file is shown.
SCREEN_TICKS = range(68, 100)


def settings(points, chart_type=3, colour_axis=3):
    doubles = [250.0, 200.0, 1000.0, 600.0,   # plot left, bottom, width, height
               -5.0, 40.0, 0.0, points - 1.0,  # y min, y max, x min, x max
               0.0, 1.0, 0.0, 1.0,             # screen origins and intervals
               0.5, -2.5, 0.25, 5.0]           # print origins and intervals
    words = [1, 2, 129, colour_axis, 3, 0, 513, 15, 3, 110]
    return struct.pack(SETTINGS, chart_type, 5, *doubles, *words)


def objects():
    records = [(1, 750.0, 910.0, 1, 150, 18, "Spectrum \u00e4"),
               (2, 750.0, 125.0, 1, 130, 10, "Energy (keV)"),
               (3, 250.0, 865.0, 2, 130, 18, "")]
    data = b""
    for ident, x, y, font, size, align, text in records:
        raw = text.encode("cp1252")
        data += struct.pack("<HHddHHHH", ident, 1, x, y, font, size, align, len(raw)) + raw
    return len(records), data


def version4(sets=3, points=4, with_objects=True, with_colours=True):
    amplitudes = [s * 10.0 + p * 1.25 for s in range(sets) for p in range(points)]
    xs = [p * 0.5 + 1.0 for s in range(sets) for p in range(points)]
    count, records = objects() if with_objects else (0, b"")
    data = b"ZYL4" + struct.pack("<4H", 4, sets, points, count)
    data += struct.pack("<%dd" % len(amplitudes), *amplitudes) + struct.pack("<%dd" % len(xs), *xs)
    data += settings(points) + records
    if with_colours:
        data += struct.pack("<%dH" % points, *[(3 * p + 1) % 16 for p in range(points)])
    return data


def version1(sets=2, points=3):
    amplitudes = [s + p * 2.0 for s in range(sets) for p in range(points)]
    return b"ZYL4" + struct.pack("<3H", 1, sets, points) + struct.pack("<%dd" % len(amplitudes), *amplitudes)


def parse(data):
    """The parts of a version 4 file."""
    magic, (version, sets, points, count) = data[:4], struct.unpack_from("<4H", data, 4)
    at = 12 + 2 * sets * points * 8
    rows = data[12:at]
    block = data[at:at + 152]
    at += 152
    records = []
    for _ in range(count):
        head = struct.unpack_from("<HHddHHHH", data, at)
        text = data[at + 28:at + 28 + head[7]]
        records.append(data[at:at + 28 + head[7]])
        at += 28 + head[7]
    return dict(magic=magic, version=version, sets=sets, points=points, count=count, rows=rows, block=block,
                records=records, rest=data[at:])


def compare(original, saved):
    a, b = parse(original), parse(saved)
    problems = []
    for key in ("magic", "version", "sets", "points", "count", "rows", "records"):
        if a[key] != b[key]:
            problems.append(key)
    # A file without point colours gets the base colour (2) for every point.
    colours = a["rest"] if a["rest"] else struct.pack("<%dH" % a["points"], *[2] * a["points"])
    if b["rest"] != colours:
        problems.append("colours")
    for offset in range(152):
        if offset not in SCREEN_TICKS and a["block"][offset] != b["block"][offset]:
            problems.append("settings byte %d" % offset)
    return problems


def compare_v1(original, saved):
    version, sets, points = struct.unpack_from("<3H", original, 4)
    b = parse(saved)
    problems = []
    if (b["version"], b["sets"], b["points"], b["count"]) != (4, sets, points, 0):
        problems.append("header")
    if b["rows"][:sets * points * 8] != original[10:10 + sets * points * 8]:
        problems.append("amplitudes")
    xs = struct.unpack_from("<%dd" % (sets * points), b["rows"], sets * points * 8)
    if list(xs) != [float(p) for s in range(sets) for p in range(points)]:
        problems.append("x values")
    block = struct.unpack(SETTINGS, b["block"])
    if block[0] != 3 or block[8:10] != (0.0, points - 1.0) or block[6:8] != (0.0, 1.0):
        problems.append("default settings")
    return problems


def corpus(folder):
    import os
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "v4_full": version4(),
        "v4_bare": version4(2, 3, False, False),
        "v4_one_point": version4(1, 1),
        "v1": version1(),
        "v4_truncated": version4()[:150],
        "v2": b"ZYL4" + struct.pack("<4H", 2, 1, 1, 0),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name + ".dgm"), "wb") as f:
            f.write(data)


def main(argv):
    command = argv[1]
    if command == "corpus":
        corpus(argv[2])
        return 0
    if command.startswith("write"):
        data = {"write-v4": version4, "write-v1": version1,
                "write-bare": lambda: version4(2, 5, False, False)}[command]()
        with open(argv[2], "wb") as f:
            f.write(data)
        return 0
    original, saved = (open(p, "rb").read() for p in argv[2:4])
    problems = compare_v1(original, saved) if original[4] == 1 else compare(original, saved)
    print("same" if not problems else "differ: " + ", ".join(problems))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
