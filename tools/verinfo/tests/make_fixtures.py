#!/usr/bin/python3
"""Writes the tool-file and virtual-device-driver fixtures of the verinfo tests.

    make_fixtures.py <folder>

tool7.zxt     tool file, header version 7, version 3.1.0.116
tool6.zxt     the same header with header version 6 (not a valid tool file)
driver.vxd    LE driver with a 16-bit version resource (type 5, device id 0x27)
driver32.vxd  the same with a 32-bit version resource
NOVERSION.VXD LE driver without a version resource
noroot.vxd    version resource whose root holds no fixed record
notrans.vxd   version resource with an empty translation table
neutral.vxd   first translation language neutral and Unicode, no strings for it
"""
import struct
import sys
from pathlib import Path


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def node(key, value=b"", text=False, children=(), narrow=False):
    """One node of a version resource: length, value length, [type,] key, value, children.

    The wide layout of 32-bit files has a type word and UTF-16 text; the
    narrow one of 16-bit files (drivers) has neither, its text is Windows-1252.
    """
    encoding = "cp1252" if narrow else "utf-16-le"
    header = 4 if narrow else 6
    body = pad4(b"\0" * header + (key + "\0").encode(encoding))
    body = pad4(body + value)
    for child in children:
        body = pad4(body + child)
    value_length = len(value) // 2 if text and not narrow else len(value)
    fields = struct.pack("<HH", len(body), value_length)
    if not narrow:
        fields += struct.pack("<H", 1 if text else 0)
    return fields + body[header:]


def text_value(key, value, narrow):
    return node(key, (value + "\0").encode("cp1252" if narrow else "utf-16-le"), text=True, narrow=narrow)


def fixed_info(file_os, file_type, file_subtype):
    return struct.pack("<13I", 0xFEEF04BD, 0x00010000, 0x00040003, 0x0002000A,
                       0x00040003, 0x0002000A, 0x3F, 0x0, file_os, file_type,
                       file_subtype, 0, 0)


def version_block(fixed=True, translations=((0x0409, 1252),), narrow=False):
    strings = node("StringFileInfo", narrow=narrow, children=[node("040904E4", narrow=narrow, children=[
        text_value("CompanyName", "Gerätebau Müller", narrow),
        text_value("FileDescription", "Stage controller", narrow),
        text_value("InternalName", "STAGE", narrow),
        text_value("LegalCopyright", "© 2026", narrow),
        text_value("ProductName", "Orvantix", narrow),
        text_value("FileVersion", "4.3.2.10", narrow),
        text_value("Comments", "é" * 250, narrow),  # longer than the 198 characters shown
    ])])
    table = b"".join(struct.pack("<HH", lang, cp) for lang, cp in translations)
    var = node("VarFileInfo", narrow=narrow, children=[node("Translation", table, narrow=narrow)])
    root_value = fixed_info(0x00010004, 5, 0x27) if fixed else b""
    return node("VS_VERSION_INFO", root_value, children=[strings, var], narrow=narrow)


def vxd(resource):
    """An MZ stub pointing at an LE header; the version resource follows it."""
    le_offset = 0x80
    mz = bytearray(le_offset)
    mz[0:2] = b"MZ"
    struct.pack_into("<I", mz, 0x3C, le_offset)
    le = bytearray(0xC4)
    le[0:4] = b"LE\0\0"
    resource_offset = le_offset + len(le)
    if resource is not None:
        record = struct.pack("<HHHHI", 0xFF, 16, 1, 0x30, len(resource)) + resource
        struct.pack_into("<II", le, 0xB8, resource_offset, len(record))
    else:
        record = b""
    return bytes(mz) + bytes(le) + record


def tool_file(header_version):
    header = bytearray(44)
    header[0:2] = b"\x01\x00"
    header[2:6] = b"ZYL\xff"
    struct.pack_into("<H", header, 6, header_version)
    struct.pack_into("<II", header, 32, (3 << 16) | 1, (0 << 16) | 116)
    return bytes(header) + b"tool body"


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "tool7.zxt": tool_file(7),
        "tool6.zxt": tool_file(6),
        "driver.vxd": vxd(version_block(narrow=True)),
        "driver32.vxd": vxd(version_block()),
        "NOVERSION.VXD": vxd(None),
        "noroot.vxd": vxd(version_block(fixed=False)),
        "notrans.vxd": vxd(version_block(translations=())),
        "neutral.vxd": vxd(version_block(translations=((0, 1200), (0x0409, 1252), (0x0411, 932)))),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
