#pragma once
// KPX averages of rows, columns and lines of an image's current frame.
#include "kpx/types.h"

extern "C" {

// Column by column mean over `rows` rows centred on `row` (rows row-(rows-1)/2
// to row+rows/2, cut at the image's edges): one value per column into
// `values` (width values). RGB pixels count as the mean of their channels.
// Returns the number of values, or -1 on failure.
int bmpGetRowAverage(WORD buffer, int row, int rows, double* values);
// The same along a column: one value per row (height values).
int bmpGetColAverage(WORD buffer, int column, int columns, double* values);

// Profile along the digital line from (x0, y0) to (x1, y1), both inside the
// image: one sample per pixel step, max(|dx|, |dy|) + 1 samples. Each sample
// is the mean over `lines` parallel lines centred on the line (offset across
// its main direction; pixels outside the image are left out). `mode` bit 1:
// write the values; bit 2: write each sample's pixel position. Returns the
// number of samples, 0 on failure.
int bmpGetLinesAverage(WORD buffer, int x0, int y0, int x1, int y1, int lines, int mode,
                       double* values, POINT* positions);

// `count` samples evenly spaced from `start` to `end` (both ends included;
// one sample at the start for a count of 1), each the mean over `lines`
// parallel lines one pixel apart, centred on the line and offset at right
// angles to it, of the bilinearly interpolated image (points outside the
// image are left out; a sample without any is 0). `mode` bit 1: write the
// values. The number of samples, 0 on failure (no image, null pointers,
// count or lines below 1, start equal to end with more than one sample).
int bmpGetInterpolatedLinesAverage(WORD buffer, const POINT* start, const POINT* end, int lines, int mode,
                                   double* values, int count);

// Averages across a rectangle given by its four corners in order (its
// first side from corner 0 to corner 1, corners 2 and 3 at its width). The
// positions lie one pixel apart on its centre line, from the middle of side
// 3-0 towards the middle of side 1-2; their number is that line's length
// rounded, plus one.
int bmpGetRectAverageSize(const POINT* rect);
// One value per position: the mean of `lines` points one pixel apart at
// right angles to the centre line, centred on it, of the bilinearly
// interpolated image (points outside the image are left out; a position
// without any is 0). `lines` -1 takes the rectangle's width (side 0-3)
// rounded, plus one. At most `capacity` values, and the positions rounded
// to pixels when `positions` is not null; `count` (may be null) and the
// result are the number written, -1 on failure (no image, no rectangle or
// values, capacity or lines below 1 other than -1). `flags` are accepted
// for the callers' sake.
int bmpGetRectAverage(WORD buffer, DWORD flags, int lines, const POINT* rect, POINT* positions, double* values,
                      int capacity, int* count);

// The `count` pixel positions of the digital line from (x0, y0) to (x1, y1)
// as bmpGetLinesAverage steps it (count = max(|dx|, |dy|) + 1; fewer are cut).
// The number written.
int matGetLine(int x0, int y0, int x1, int y1, POINT* points, int count);

}  // extern "C"
