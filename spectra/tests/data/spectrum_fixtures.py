#!/usr/bin/python3
"""Writes spectrum files from the layout tables of the formats, with Python's
struct module alone, into the folder given as the first argument, and prints
what the files hold as key=value lines for the test to compare with:

  native.ovs     current native file with every section (an unknown block,
                 each known block widened, a zoomed log-y view, labels,
                 markers, history)
  earlier.ovs    the earlier revision (806-byte header, no history)
  older.ovo      older native file (8-bit texts, the info list's storage block)
  stamped.ovt    stamped file, binary
  stamped_text.ovt  stamped file, text form
  dated.dtx      dated text file with an acquisition time
"""
import datetime
import math
import struct
import sys
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
facts = {}


def wide(text, units):
    data = text.encode("utf-16-le")
    assert len(data) < units * 2
    return data + b"\0" * (units * 2 - len(data))


def narrow(text, size):
    data = text.encode("cp1252")
    assert len(data) < size
    return data + b"\0" * (size - len(data))


# ---- the known information blocks in memory and widened for the file
EFTEM = ("EnergyFilterInfo", [("t", 0, 80, "Spectrometer"), ("t", 80, 128, "slit 5 eV"),
                              ("t", 208, 128, "remark"), ("n", 336, 56, [200.0, 5000.0, 1.5, 293.0, 2.5, 3.5, 0.1])])
MICRO = ("MicroscopeInfo", [("t", 0, 64, "Microscope A"), ("t", 64, 64, "Field emission"), ("t", 128, 64, "CCD"),
                            ("n", 192, 104, [float(i) for i in range(13)]), ("w", 296, 10, [1, 0, 1, 0, 1]),
                            ("t", 306, 40, "Serial")])
STAGE = ("StageInfo", [("n", 0, 40, [1.0, 2.0, 3.0, 4.5, 5.5])])
MAS = ("EmsaMasInfo", [("n", 0, 48, [200.0, 1.0, 2.0, 3.0, 4.0, 5.0]), ("t", 48, 10, "IMAGE"),
                       ("n", 58, 72, [float(i) for i in range(9)]), ("t", 130, 10, "SERIAL"),
                       ("n", 140, 112, [float(i) / 2 for i in range(14)]), ("t", 252, 10, "SIUTW")])
MASOPT = ("EmsaMasOptional", [("t", 0, 200, "OWNERNOTE: kept\r\n")])
TAD = ("AcquisitionInfo", [("w", 0, 4, [2, 0]), ("t", 4, 512, "long comment"), ("t", 516, 100, "x label"),
                           ("t", 616, 100, "y label"), ("n", 716, 72, [float(i) for i in range(9)]),
                           ("t", 788, 100, "detector"), ("n", 888, 68, None), ("t", 956, 100, "operator"),
                           ("n", 1056, 16, [0.5, 0.25]), ("t", 1072, 100, "text"), ("n", 1172, 8, None)])
SIZES = {"EnergyFilterInfo": (392, 728), "MicroscopeInfo": (346, 578), "StageInfo": (40, 40),
         "EmsaMasInfo": (262, 292), "EmsaMasOptional": (200, 400), "AcquisitionInfo": (1180, 2192)}


def block(known, widened):
    name, fields = known
    memory, file = SIZES[name]
    data = bytearray(file if widened else memory)
    at = 0
    for kind, offset, length, value in fields:
        if kind == "t":
            piece = wide(value, length) if widened else narrow(value, length)
        elif kind == "w":
            piece = struct.pack("<%dH" % (length // 2), *value)
        elif value is None:
            piece = bytes(range(length))
        else:
            piece = struct.pack("<%dd" % (length // 8), *value)
        place = at if widened else offset
        data[place:place + len(piece)] = piece
        at += len(piece)
    assert not widened or at == file
    return bytes(data)


# ---- the current native file
def native(earlier):
    channels = 64
    values = [100 + 50 * math.sin(i / 5) + i for i in range(channels)]
    comment = "" if earlier else "a thin area"
    labels = [] if earlier else [(3, "peak A"), (7, "peak B"), (9, "edge")]
    history = "" if earlier else "smooth(5);\r\nderive(1);\r\n"
    infos = [] if earlier else [("OtherModule", b"\x01\x02\x03\x04\x05\x06\x07")] + [
        (known[0], block(known, True)) for known in (EFTEM, MICRO, STAGE, MAS, MASOPT, TAD)]
    markers = [] if earlier else [(37, 118.5, 2.0, 10, 20), (60, 130.0, 5.0, 30, 40)]
    header_size = 806 if earlier else 812
    sections = b""
    position = header_size

    def place(data):
        nonlocal sections, position
        offset = position if data else 0
        sections += data
        position += len(data)
        return offset

    comment_offset = place((comment.encode("utf-16-le") + b"\0\0") if comment else b"")
    label_data = b""
    for anchor, text in labels:
        label_data += struct.pack("<5i4IHI", 0, 0, 0, 1000, anchor, 0, 0, 0, 0, 0x6, 0) + wide(text, 100)
    labels_offset = place(label_data)
    history_units = len(history.encode("utf-16-le")) // 2 + 1 if history else 0
    history_offset = place((history.encode("utf-16-le") + b"\0\0") if history else b"")
    info_data = b"".join(struct.pack("<I", len(data)) + narrow(name, 32) + data for name, data in infos)
    info_offset = place(info_data)
    marker_data = b"".join(struct.pack("<iddii", *marker) for marker in markers)
    markers_offset = place(marker_data)
    values_offset = place(struct.pack("<%dd" % channels, *values))
    x_start, x_step = 100.0, 0.5
    x_end = x_start + (channels - 1) * x_step
    head = struct.pack("<4sI6d2I", b"ZYL\x13", 0x17052000 if earlier else 0x23102000, min(values), max(values),
                       x_start, x_end, x_step, x_end - x_start, channels, 0x03000000)
    for text, units in (("eV", 20), ("counts", 20), ("Boron K edge", 40), ("01.02.2024", 16), ("10:20:30", 16),
                        ("operator text", 128), ("EELS", 20), ("Energy loss", 40), ("Intensity", 40)):
        head += wide(text, units)
    first, last = 8, 39
    head += struct.pack("<iiIddHH", first, last, last - first + 1, 90.0, 250.0, 2, 2)
    head += struct.pack("<IHIHIIIHI", comment_offset, len(comment) + 1 if comment else 0, labels_offset, len(labels),
                        info_offset, len(infos), markers_offset, len(markers), values_offset)
    if not earlier:
        head += struct.pack("<IH", history_offset, history_units)
    assert len(head) == header_size
    name = "earlier.ovs" if earlier else "native.ovs"
    (out / name).write_bytes(head + sections)
    prefix = name.split(".")[0]
    facts[prefix + ".channels"] = channels
    facts[prefix + ".first"] = first
    facts[prefix + ".last"] = last
    facts[prefix + ".value20"] = repr(values[20])


native(False)
native(True)

# ---- the older native file
values = [float(i * i) for i in range(20)]
comment = "old comment"
labels = struct.pack("<iiidii16sH", 0, 5, 0, 0.0, 700, 5, b"", 0x44) + narrow("relative", 100)
labels += struct.pack("<iiidii16sH", 12000, 0, -50, 0.0, 0, 0, b"", 0x3) + narrow("absolute", 100)
labels += struct.pack("<iiidii16sH", 0, 3, 0, 0.0, 0, 3, b"", 0x44) + narrow("", 100)
element = struct.pack("<I", 4) + narrow("OtherModule", 32) + b"abcd"
storage = element + struct.pack("<I", 346) + narrow("MicroscopeInfo", 32) + block(MICRO, False)
head = struct.pack("<I6d2I", 0x16101998, 0.0, 361.0, 10.0, 29.0, 1.0, 19.0, 20, 0x02010005)
for text, size in (("eV", 20), ("counts", 20), ("Old spectrum \xb5", 40), ("01.01.99", 16), ("12:00:00", 16),
                   ("", 128), ("", 20), ("", 40), ("", 40)):
    head += narrow(text, size)
head += struct.pack("<H", 1)
comment_offset = 426
labels_offset = comment_offset + len(comment) + 1
info_offset = labels_offset + len(labels)
values_offset = info_offset + len(storage)
head += struct.pack("<IHIHIII", comment_offset, len(comment) + 1, labels_offset, 3, info_offset, len(storage),
                    values_offset)
assert len(head) == 426
(out / "older.ovo").write_bytes(head + comment.encode() + b"\0" + labels + storage +
                                struct.pack("<20d", *values))
facts["older.title"] = "Old spectrum \xb5"
facts["older.labels"] = 2

# ---- the stamped file, binary
values = [float(i) + 0.25 for i in range(32)]
head = bytearray(952)
struct.pack_into("<I6dHIH", head, 0, 0x30081993, 0.25, 31.25, 5.0, 20.5, 0.5, 15.5, 32, 0x03000001, 1)
head[60:76] = narrow("02.03.2004", 16)
head[76:204] = narrow("stamped text", 128)
head[204:224] = narrow("EELS", 20)
head[224:352] = narrow("slit", 128)
struct.pack_into("<2d", head, 480, 200.0, 1500.0)
struct.pack_into("<5d", head, 502, 1.0, 2.0, 3.0, 4.0, 5.0)
head[558:622] = narrow("Microscope B", 64)
head[928:948] = narrow("Stamped", 20)
note = b"stamp note\0"
struct.pack_into("<IH", head, 496, 952, len(note))
struct.pack_into("<I", head, 948, 952 + len(note))
(out / "stamped.ovt").write_bytes(bytes(head) + note + struct.pack("<32d", *values))

# ---- the stamped file, text form: two spectra and a label pair of kind 3
text = ("7 200 1.5 2.5\r\nslit 10\r\ntext comment\r\n01.01.01\r\n"
        "0 2 1 1\r\nskipped line\r\n40 5 3\r\nlabelled\r\n"
        "20 26 0 2 0\r\n1\r\n2\r\n3\r\n4\r\n"
        "0 4 0 1 0\r\n9\r\n8\r\n7\r\n6\r\n5\r\n")
(out / "stamped_text.ovt").write_bytes(text.encode())

# ---- the dated text file
seconds = 3029529600 + 3600 * 13 + 61
text = ("DtxVersion i 1\r\n2\r\nDtxKind i 1\r\n0\r\nDtxComment s 9\r\nline one\r\nDtxXLabel s 99\r\nEnergy\r\n"
        "DtxChannelOffset i 4\r\n-40\r\nDtxXStep f 8\r\n0.25\r\nDtxLevel i 2\r\n-1\r\n"
        "DtxAcquired U 10\r\n%d\r\nDtxData f 6\r\n1 2 3 4 5 6\r\n" % seconds)
(out / "dated.dtx").write_bytes(text.encode())
moment = datetime.datetime(1904, 1, 1) + datetime.timedelta(seconds=seconds)
facts["dated.date"] = moment.strftime("%d.%m.%Y")
facts["dated.time"] = moment.strftime("%H:%M:%S")

for key, value in facts.items():
    print("%s=%s" % (key, value))
