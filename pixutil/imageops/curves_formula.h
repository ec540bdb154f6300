#pragma once
// The pixel operation of the curves adjustment: four curve tables
// (intensity, red, green, blue) turned into lookup tables and applied to
// rows of blue-green-red pixels.
#include <windows.h>

#include <array>
#include <vector>

#include "curve.h"

namespace pixutil {

// A curve's table: entry i the curve's point at x = the first entry's x + i.
struct CurveTable {
    const CurvePoint* entries;
    unsigned count;
};

// Whether a curve table changes anything: it is unchanged only when it holds
// 256 entries, each with y = x.
bool curveTableChanged(CurveTable table);

// The curve's value for every input 0..255: the entry of the table at x =
// the input clamped to the table's first and last x (the index also kept
// within the table), its y kept within 0..255; the identity for an empty
// table.
std::array<BYTE, 256> curveLookup(CurveTable table);

class CurvesFormula {
public:
    // The tables in the order intensity, red, green, blue.
    explicit CurvesFormula(const std::array<CurveTable, 4>& tables);

    // False when all four curves are unchanged.
    bool changesAnything() const { return m_changes; }

    // Applies the curves to `count` pixels of a blue-green-red row: the
    // intensity I = (B + G + R) div 3 is mapped to I' by the intensity
    // curve; when I' differs, black becomes grey I' and any other pixel has
    // each channel c scaled to min(c × I' div I, 255); then each channel
    // goes through its own curve.
    void applyToRow(BYTE* pixels, int count) const;

private:
    // For each intensity I (row) and channel value c (column): the channel's
    // final value.
    std::vector<BYTE> m_blue, m_green, m_red;
    bool m_changes = false;
};

}  // namespace pixutil
