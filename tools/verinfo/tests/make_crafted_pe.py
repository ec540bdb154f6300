#!/usr/bin/python3
"""Writes damaged copies of a PE file with a version resource.

    make_crafted_pe.py <good.dll> <folder>

Each copy is named after its damage. pefile only finds where the structures
are; the damage itself is written byte by byte.
"""
import struct
import sys
from pathlib import Path

import pefile


def put(data, offset, fmt, *values):
    copy = bytearray(data)
    struct.pack_into(fmt, copy, offset, *values)
    return bytes(copy)


def main():
    good = Path(sys.argv[1]).read_bytes()
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    pe = pefile.PE(data=good)

    root = pe.DIRECTORY_ENTRY_RESOURCE
    root_offset = root.struct.get_file_offset()
    type_entry = root.entries[0]
    name_dir = type_entry.directory
    language_dir = name_dir.entries[0].directory
    data_entry = language_dir.entries[0].data.struct
    block = pe.get_offset_from_rva(data_entry.OffsetToData)
    resource_dir = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]]
    rsrc_section = next(s for s in pe.sections if s.Name.startswith(b".rsrc"))
    # StringFileInfo follows the root's key and fixed record.
    string_file_info = block + 6 + 2 * len("VS_VERSION_INFO\0") + 2 + 52

    cases = {
        "pe-offset-past-end": put(good, 0x3C, "<I", 0xFFFFFFF0),
        "pe-offset-at-end": put(good, 0x3C, "<I", len(good) - 4),
        "sections-count-huge": put(good, pe.FILE_HEADER.get_file_offset() + 2, "<H", 0xFFFF),
        "resource-directory-past-end": put(good, resource_dir.get_file_offset(), "<I", 0x7FFFFFF0),
        "rsrc-section-past-end": put(good, rsrc_section.get_file_offset() + 20, "<I", 0x7FFFFFF0),
        "root-entry-count-huge": put(good, root_offset + 14, "<H", 0xFFFF),
        "root-loops-to-itself": put(good, type_entry.struct.get_file_offset() + 4, "<I", 0x80000000),
        "name-directory-loops-back": put(
            good, name_dir.entries[0].struct.get_file_offset() + 4, "<I",
            0x80000000 | (name_dir.struct.get_file_offset() - root_offset)),
        "directory-offset-past-end": put(good, type_entry.struct.get_file_offset() + 4, "<I", 0xFFFFFFF0),
        "data-entry-past-end": put(good, name_dir.entries[0].struct.get_file_offset() + 4, "<I", 0x7FFFFFF0),
        "data-past-end": put(good, data_entry.get_file_offset(), "<I", 0x7FFFFF00),
        "data-size-huge": put(good, data_entry.get_file_offset() + 4, "<I", 0xFFFFFFF0),
        "data-size-past-end": put(good, data_entry.get_file_offset() + 4, "<I", data_entry.Size + len(good)),
        "block-length-huge": put(good, block, "<H", 0xFFFF),
        "block-length-tiny": put(good, block, "<H", 4),
        "block-child-length-zero": put(good, string_file_info, "<H", 0),
        "block-child-length-huge": put(good, string_file_info, "<H", 0xFFF0),
        "empty": b"",
        "mz-only": good[:2],
        "cut-in-dos-header": good[:0x30],
        "cut-in-pe-header": good[:pe.FILE_HEADER.get_file_offset() + 10],
        "cut-in-section-table": good[:rsrc_section.get_file_offset() + 10],
        "cut-in-resource-directory": good[:root_offset + 20],
        "cut-in-version-block": good[:block + 40],
    }
    for name, data in cases.items():
        (out / (name + ".dll")).write_bytes(data)


if __name__ == "__main__":
    main()
