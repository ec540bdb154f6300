#!/usr/bin/python3
"""Draws the insert tools' cursors beside this script, 32 x 32 monochrome:
place.cur (1022, a cross with a small frame at its lower right: a component
is placed by a click or drawn by a drag) and place_group.cur (1017, a cross
with a record's two rows: a record or field goes where the click is). The
cursor file writer is the spectrum module's."""
import importlib.util
from pathlib import Path

HERE = Path(__file__).parent
_spec = importlib.util.spec_from_file_location("spectrum_buttons",
                                               HERE.parents[1] / "spectra" / "res" / "make_buttons.py")
_buttons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_buttons)


def cross(ink):
    for i in range(2, 21):
        ink[11][i] = ink[i][11] = True


def place(ink):
    cross(ink)
    for i in range(16, 29):
        ink[16][i] = ink[28][i] = ink[i][16] = ink[i][28] = True


def place_group(ink):
    place(ink)
    for i in range(18, 27):
        ink[20][i] = ink[24][i] = True


def main():
    _buttons.cursor(HERE / "place.cur", place, (11, 11))
    _buttons.cursor(HERE / "place_group.cur", place_group, (11, 11))


if __name__ == "__main__":
    main()
