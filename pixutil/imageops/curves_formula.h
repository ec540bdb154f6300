#pragma once
// The pixel operation of the curves adjustment: four curve tables
// (intensity, red, green, blue) turned into lookup tables and applied to
// rows of blue-green-red pixels.
#include <windows.h>

#include <array>
#include <vector>

namespace pixutil {

// Up to 256 curve points (x, y), in curve units 0..255.
struct CurvePoints {
    static constexpr unsigned kCapacity = 256;
    POINT at[kCapacity]{};
    unsigned count = 0;
};

// Whether a curve table changes anything: it is unchanged only when it holds
// 256 entries, each with y = x.
bool curveTableChanged(const CurvePoints& table);

// The curve's value for every input 0..255: the entry of the table at x =
// the input clamped to the table's first and last x (the index also kept
// within the table), its y kept within 0..255; the identity for an empty
// table.
std::array<BYTE, 256> curveLookup(const CurvePoints& table);

class CurvesFormula {
public:
    // The tables in the order intensity, red, green, blue.
    explicit CurvesFormula(const std::array<const CurvePoints*, 4>& tables);

    // False when all four curves are unchanged.
    bool changesAnything() const { return m_changes; }

    // Applies the curves to `count` pixels of a blue-green-red row: the
    // intensity I = (B + G + R) div 3 is mapped to I' by the intensity
    // curve; when I' differs, black becomes grey I' and any other pixel has
    // each channel c scaled to min(c × I' div I, 255); then each channel
    // goes through its own curve.
    void applyToRow(BYTE* pixels, int count) const;
    // The same where the mask allows it: pixel i is changed only when i <
    // maskCount and (mask[i] ≠ 0) differs from `inverted`.
    void applyToRow(BYTE* pixels, int count, const BYTE* mask, int maskCount, bool inverted) const;

private:
    void applyToPixel(BYTE* pixel) const;

    // For each intensity I (row) and channel value c (column): the channel's
    // final value.
    std::vector<BYTE> m_blue, m_green, m_red;
    bool m_changes = false;
};

}  // namespace pixutil
