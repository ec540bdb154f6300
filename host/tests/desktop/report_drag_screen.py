"""Finds the patches of one colour in a screenshot within an area.

usage: report_drag_screen.py PNG X Y WIDTH HEIGHT R G B

Prints, for each run of neighbouring columns that hold the colour, its left
and right column and the top and bottom row of the colour in it, when both
span more than 24 pixels; nothing when the colour is not there.
"""
import sys

from PIL import Image


def main():
    png = sys.argv[1]
    x0, y0, w, h = map(int, sys.argv[2:6])
    colour = tuple(map(int, sys.argv[6:9]))
    im = Image.open(png).convert('RGB')
    px = im.load()

    def near(x, y):
        return all(abs(c - v) < 24 for c, v in zip(px[x, y], colour))

    columns = {}
    for x in range(x0, x0 + w):
        rows = [y for y in range(y0, y0 + h) if near(x, y)]
        if len(rows) > 2:
            columns[x] = (min(rows), max(rows))
    runs = []
    for x in sorted(columns):
        if runs and x == runs[-1][1] + 1:
            runs[-1][1] = x
            runs[-1][2] = min(runs[-1][2], columns[x][0])
            runs[-1][3] = max(runs[-1][3], columns[x][1])
        else:
            runs.append([x, x, columns[x][0], columns[x][1]])
    for run in runs:
        # Icons of the bars are smaller than the page's rectangles.
        if run[1] - run[0] > 24 and run[3] - run[2] > 24:
            print(*run)


main()
