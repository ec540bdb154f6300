#pragma once
// The curves adjustment's settings file: the version 100, then one record
// per curve (intensity, red, green, blue): version 100, the table count n,
// n (x, y) table entries, the control-point count m, m (x, y) control
// points; every field a little-endian 32-bit integer.
#include "curves_formula.h"

namespace pixutil {

// One curve as the file holds it.
struct CurveRecord {
    CurvePoints table;
    CurvePoints controls;
};

constexpr int kCurvesFileVersion = 100;
constexpr int kCurveRecordVersion = 100;

// Reads the file from the start of the open file-layer handle into the four
// records, in order. The bytes read (4 + Σ (12 + 8n + 8m)), or the first
// failure: −2 for a file or curve record of another version, a count above
// 256, or control points the editor cannot hold (fewer than two, x not
// strictly increasing, a coordinate outside 0..255); −1 for a file that
// ends early or whose count reaches beyond its end. Counts are checked
// before their points are read; a curve read before the failure keeps its
// new values, the failing one and those after it stay as they were.
int ReadCurvesFile(int file, const std::array<CurveRecord*, 4>& curves);

// Writes the four records; the bytes written, or −1 when a write fell
// short.
int WriteCurvesFile(int file, const std::array<const CurveRecord*, 4>& curves);

}  // namespace pixutil
