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

std::vector<BYTE> channelTable(const std::array<BYTE, 256>& intensity, const std::array<BYTE, 256>& channel)
{
    std::vector<BYTE> table(kLevels * kLevels);
    for (int i = 0; i < kLevels; ++i)
        for (int c = 0; c < kLevels; ++c)
            table[i * kLevels + c] = channel[scaledChannel(c, i, intensity[i])];
    return table;
}

}  // namespace

bool curveTableChanged(const CurvePoints& table)
{
    if (table.count != CurvePoints::kCapacity)
        return true;
    for (unsigned i = 0; i < table.count; ++i)
        if (table.at[i].x != table.at[i].y)
            return true;
    return false;
}

std::array<BYTE, 256> curveLookup(const CurvePoints& table)
{
    std::array<BYTE, 256> lookup{};
    const unsigned count = std::min(table.count, CurvePoints::kCapacity);
    if (count == 0) {
        for (int v = 0; v < kLevels; ++v)
            lookup[v] = BYTE(v);
        return lookup;
    }
    const long first = table.at[0].x;
    const long last = std::max<long>(table.at[count - 1].x, first);
    for (int v = 0; v < kLevels; ++v) {
        const long index = std::clamp<long>(std::clamp<long>(v, first, last) - first, 0, count - 1);
        lookup[v] = BYTE(std::clamp<LONG>(table.at[index].y, 0, 255));
    }
    return lookup;
}

CurvesFormula::CurvesFormula(const std::array<const CurvePoints*, 4>& tables)
{
    for (const CurvePoints* table : tables)
        m_changes = m_changes || curveTableChanged(*table);
    const auto intensity = curveLookup(*tables[0]);
    m_red = channelTable(intensity, curveLookup(*tables[1]));
    m_green = channelTable(intensity, curveLookup(*tables[2]));
    m_blue = channelTable(intensity, curveLookup(*tables[3]));
}

inline void CurvesFormula::applyToPixel(BYTE* pixel) const
{
    const int row = (pixel[0] + pixel[1] + pixel[2]) / 3 * kLevels;
    pixel[0] = m_blue[row + pixel[0]];
    pixel[1] = m_green[row + pixel[1]];
    pixel[2] = m_red[row + pixel[2]];
}

void CurvesFormula::applyToRow(BYTE* pixels, int count) const
{
    for (int i = 0; i < count; ++i)
        applyToPixel(pixels + 3 * i);
}

void CurvesFormula::applyToRow(BYTE* pixels, int count, const BYTE* mask, int maskCount, bool inverted) const
{
    const int masked = std::min(count, maskCount);
    for (int i = 0; i < masked; ++i)
        if ((mask[i] != 0) != inverted)
            applyToPixel(pixels + 3 * i);
}

}  // namespace pixutil
