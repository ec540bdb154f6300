// The curves adjustment's pixel operation, computed once per run into one
// table per channel indexed by intensity and channel value.
#include "curves_formula.h"

#include <algorithm>

namespace pixutil {
namespace {

constexpr int kLevels = 256;

// The intensity scaling of one channel value c for intensity I mapped to I'.
int scaledChannel(int c, int intensity, int mapped)
{
    if (mapped == intensity)
        return c;
    if (intensity == 0)
        return mapped;
    return std::min(c * mapped / intensity, 255);
}


}  // namespace

bool curveTableChanged(CurveTable table)
{
    if (table.count != CBmpxCurve::kCapacity)
        return true;
    for (unsigned i = 0; i < table.count; ++i)
        if (table.entries[i].x != table.entries[i].y)
            return true;
    return false;
}

std::array<BYTE, 256> curveLookup(CurveTable table)
{
    std::array<BYTE, 256> lookup{};
    const unsigned count = std::min(table.count, CBmpxCurve::kCapacity);
    if (count == 0) {
        for (int v = 0; v < kLevels; ++v)
            lookup[v] = BYTE(v);
        return lookup;
    }
    const long first = table.entries[0].x;
    const long last = std::max<long>(table.entries[count - 1].x, first);
    for (int v = 0; v < kLevels; ++v) {
        const long index = std::clamp<long>(std::clamp<long>(v, first, last) - first, 0, count - 1);
        lookup[v] = BYTE(std::clamp(table.entries[index].y, 0, 255));
    }
    return lookup;
}

CurvesFormula::CurvesFormula(const std::array<CurveTable, 4>& tables)
{
    for (const CurveTable& table : tables)
        m_changes = m_changes || curveTableChanged(table);
    const auto intensity = curveLookup(tables[0]);
    const auto red = curveLookup(tables[1]), green = curveLookup(tables[2]), blue = curveLookup(tables[3]);
    m_red.resize(kLevels * kLevels);
    m_green.resize(kLevels * kLevels);
    m_blue.resize(kLevels * kLevels);
    for (int i = 0; i < kLevels; ++i)
        for (int c = 0; c < kLevels; ++c) {
            const int scaled = scaledChannel(c, i, intensity[i]);
            m_red[i * kLevels + c] = red[scaled];
            m_green[i * kLevels + c] = green[scaled];
            m_blue[i * kLevels + c] = blue[scaled];
        }
}

void CurvesFormula::applyToRow(BYTE* pixels, int count) const
{
    const BYTE* blue = m_blue.data();
    const BYTE* green = m_green.data();
    const BYTE* red = m_red.data();
    for (BYTE* pixel = pixels; pixel < pixels + 3 * count; pixel += 3) {
        // Read before written: the stores may alias the tables for the compiler.
        const int b = pixel[0], g = pixel[1], r = pixel[2];
        const int row = (b + g + r) / 3 * kLevels;
        pixel[0] = blue[row + b];
        pixel[1] = green[row + g];
        pixel[2] = red[row + r];
    }
}

}  // namespace pixutil
