#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets bar_file and menu_template
into corpus/bar_file/ and corpus/menu_template/ beside this script: bar
files as the workbench writes them (a docked bar, rows, floating bars, a
reserved id named by its key, the document types' section) with damaged
variants, and menu templates (nested pop-ups, separators, UTF-16 texts)
with cut and damaged variants."""
import struct
from pathlib import Path

HERE = Path(__file__).parent


def section(name, lines):
    return "[%s]\n" % name + "".join("%s=%s\n" % kv for kv in lines)


def docked(bar, dock, bars):
    first = section("%s-Bar0" % bar, [("BarID", bar), ("XPos", 0), ("YPos", 0), ("Docking", 1),
                                        ("MRUDockID", dock), ("MRUDockLeftPos", 0), ("MRUDockTopPos", 0),
                                        ("MRUDockRightPos", 90), ("MRUDockBottomPos", 30), ("MRUFloatStyle", 8192),
                                        ("MRUFloatXPos", -2147483648), ("MRUFloatYPos", 0),
                                        ("SectionCount", 2), ("BarTitle", "Bar %s" % bar)])
    listed = [("BarID", dock), ("Bars", len(bars))] + [("Bar#%d" % i, b) for i, b in enumerate(bars)]
    return first + section("%s-Bar1" % bar, listed)


def floating(bar, x, y):
    place = [("Horz", 1), ("Floating", 1), ("XPos", x), ("YPos", y)]
    return (section("%s-Bar0" % bar, [("BarID", bar)] + place + [("SectionCount", 2)])
            + section("%s-Bar1" % bar, [("BarID", 59423)] + place + [("Bars", 3), ("Bar#0", 0), ("Bar#1", bar),
                                                                      ("Bar#2", 0)]))


BAR_FILES = {
    "one_bar.bar": docked(7301, 59419, [0, 7301, 0]),
    "rows.bar": docked(7301, 59419, [0, 7301, 7302, 0, 7306, 0]) + docked(7302, 59419, [0, 7301, 7302, 0, 7306, 0]),
    "sides.bar": docked(7303, 59422, [0, 7303, 0]) + docked(7304, 59420, [0, 7304, 5, 0])
    + section("7304-Bar1", [("BarID", 59420), ("Bars", 4), ("Bar#0", 0), ("Bar#1", 7304), ("Bar#2", 5),
                            ("Bar#3", 0), ("BarIDKey#5", "Report_edit_bar")]),
    "floating.bar": section("7306-Bar0", [("BarID", 7306), ("Horz", 1), ("Floating", 1), ("XPos", 300),
                                          ("YPos", 200), ("SectionCount", 2)])
    + section("7306-Bar1", [("BarID", 59423), ("Horz", 1), ("Floating", 1), ("XPos", 300), ("YPos", 200),
                            ("Bars", 3), ("Bar#0", 0), ("Bar#1", 7306), ("Bar#2", 0)])
    + section("7301-Bar1", [("BarID", 59419), ("Bars", 4), ("Bar#0", 0), ("Bar#1", 7301),
                            ("Bar#2", 7306 + 0x10000), ("Bar#3", 0)]),
    "hidden_and_documents.bar": section("7305-Bar0", [("BarID", 7305), ("Visible", 0), ("SectionCount", 1)])
    + section("MDI-Bar-States", [("7400", 0), ("StatusBarOfMdiType1", 1)]) + section("ProfileTest", [("ProfileTest", 1)]),
    "damaged_counts.bar": section("7301-Bar0", [("BarID", 7301), ("SectionCount", 2), ("XPos", "abc"),
                                                ("YPos", 99999999999)])
    + section("7301-Bar1", [("BarID", 59419), ("Bars", 1000000), ("Bar#0", 0), ("Bar#1", 7301), ("Bar#2", 424242),
                            ("Bar#3", 3), ("BarIDKey#3", "nobody")])
    + section("7302-Bar0", [("BarID", 7302), ("SectionCount", 4)])
    + section("7303-Bar0", [("BarID", 0), ("SectionCount", 1)]),
    "far_away.bar": section("7306-Bar0", [("BarID", 7306), ("Floating", 1), ("XPos", -900000), ("YPos", 800000),
                                          ("Docking", 1), ("MRUDockLeftPos", -2147483648),
                                          ("MRUDockRightPos", 2147483647), ("SectionCount", 1)]),
    # Replayed right after far_away.bar (name order): docked bars placed
    # beside a bar whose remembered dock rectangle that file made huge.
    "far_away_rows.bar": docked(7301, 59419, [0, 7301, 7302, 0, 7306, 0])
    + docked(7302, 59419, [0, 7301, 7302, 0, 7306, 0]),
    # Every bar floating in a frame of its own; the bar-file tests load it
    # ten times into one frame, and each load replaces the one before.
    "floating_bars.bar": "".join(floating(bar, 100 + 40 * i, 80 + 30 * i)
                                 for i, bar in enumerate(range(7301, 7307))),
    "key_case.bar": "[7301-bar0]\nbarid=7301\nsectioncount=1\nVISIBLE=0\n[Unknown section]\nAnything=at all\n",
}


def words(*values):
    return b"".join(struct.pack("<H", v) for v in values)


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


def item(option, ident, label):
    return words(option, ident) + text(label)


def popup(option, label):
    return words(option | 0x10) + text(label)


MENUS = {
    "flat.menu": words(0, 0) + item(0, 101, "&Open") + item(0, 0, "") + item(0x80, 102, "E&xit"),
    "nested.menu": words(0, 0) + item(0, 501, "&Öffnen") + popup(0, "Größe") + item(0, 502, "Vergrößern")
    + item(0, 0, "") + popup(0x80, "Tiefer") + item(0x81, 503, "Ebene drei") + item(0x80, 504, "日本語のメニュー"),
    "offset.menu": words(0, 4) + b"\0\0\0\0" + item(0x88, 7, "checked"),
    "surrogates.menu": words(0, 0) + words(0x80, 9, 0xD83D, 0xDE00, 0xD800, ord("x"), 0),
    "long_text.menu": words(0, 0) + item(0x80, 10, "é" * 90),
}
MENUS["cut.menu"] = MENUS["nested.menu"][:-7]
MENUS["no_end.menu"] = words(0, 0) + item(0, 1, "a") + item(0, 2, "b")
MENUS["deep.menu"] = words(0, 0) + b"".join(popup(0, "p%d" % i) for i in range(40)) + item(0x80, 1, "leaf")


def main():
    for name, content in BAR_FILES.items():
        (HERE / "corpus" / "bar_file" / name).write_text(content, encoding="utf-8")
    for name, content in MENUS.items():
        (HERE / "corpus" / "menu_template" / name).write_bytes(content)


if __name__ == "__main__":
    main()
