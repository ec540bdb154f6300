#!/usr/bin/python3
"""Reads the version resource of a PE file with pefile, independently of verinfo.

    pe_reference.py <file>

Prints one value a line:
    version <file version ms> <file version ls>
    os <file OS>
    type <file type>
    subtype <file subtype>
    translation <language id> <code page>      (each, in table order)
    string <name> <hex>                        (values of the first translation)
The hex of a string value is its text as the console shows it: the 29
characters that Windows-1252 and code page 850 share are written with their
code page 850 byte, every other character stays UTF-8.
"""
import struct
import sys

import pefile

CONSOLE_CHARS = "©®°²µÄÉÖÜßàáâäçèéêìíîòóôöùúûü"


def console_bytes(text):
    return b"".join(c.encode("cp850") if c in CONSOLE_CHARS else c.encode("utf-8") for c in text)


def translations(pe):
    """All entries of the translation table (pefile keeps only the last)."""
    for info in pe.FileInfo[0]:
        if info.Key != b"VarFileInfo":
            continue
        for var in info.Var:
            offset = var.get_file_offset()
            # Header (6 bytes), "Translation" with its terminator in UTF-16, aligned to 4.
            start = offset + (6 + 2 * len("Translation\0") + 3) // 4 * 4
            table = pe.__data__[start:start + var.ValueLength]
            return [struct.unpack_from("<HH", table, i) for i in range(0, len(table) - 3, 4)]
    return []


def main():
    pe = pefile.PE(sys.argv[1], fast_load=False)
    fixed = pe.VS_FIXEDFILEINFO[0]
    print("version", fixed.FileVersionMS, fixed.FileVersionLS)
    print("os", fixed.FileOS)
    print("type", fixed.FileType)
    print("subtype", fixed.FileSubtype)
    table = translations(pe)
    for language, code_page in table:
        print("translation", language, code_page)
    first = "%04x%04x" % table[0]
    for info in pe.FileInfo[0]:
        if info.Key != b"StringFileInfo":
            continue
        for strings in info.StringTable:
            if strings.LangID.decode().lower() != first:
                continue
            for name, value in strings.entries.items():
                print("string", name.decode(), console_bytes(value.decode("utf-8")).hex())


if __name__ == "__main__":
    main()
