#pragma once
// The curves adjustment's settings file: the version 100, then one record
// per curve (intensity, red, green, blue): version 100, the table count n,
// n (x, y) table entries, the control-point count m, m (x, y) control
// points; every field a little-endian 32-bit integer.
#include <array>

#include "curve.h"

namespace pixutil {

// Reads the file from the start of the open file-layer handle into the four
// curves, in order. The bytes read (4 + Σ (12 + 8n + 8m)), or the first
// failure: −2 for a file or curve record of another version, a count above
// 256 or points the curve cannot hold; −1 for a file that ends early or
// whose count reaches beyond its end. Counts are checked before their
// points are read; a curve read before the failure keeps its new values,
// the failing one and those after it stay as they were.
int ReadCurvesFile(int file, const std::array<CBmpxCurve*, 4>& curves);

// Writes the four curves' tables and control points; the bytes written, or
// −1 when a write fell short.
int WriteCurvesFile(int file, const std::array<const CBmpxCurve*, 4>& curves);

}  // namespace pixutil
