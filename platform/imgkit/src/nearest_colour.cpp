// The candidates of the cells of the colour cube for the nearest palette
// entry of a colour.
#include "nearest_colour.h"

#include <algorithm>

namespace imgkit {

namespace {

// The squared distances from a channel value to the nearest and to the
// farthest level of the cell's range [low, low + levels - 1].
int nearestInRange(int value, int low, int levels)
{
    int d = std::max(std::max(low - value, value - (low + levels - 1)), 0);
    return d * d;
}

int farthestInRange(int value, int low, int levels)
{
    int d = std::max(value - low, low + levels - 1 - value);
    return d * d;
}

}  // namespace

NearestColour::NearestColour(const std::vector<RGBQUAD>& palette)
    : nearest_(palette.size()), cells_(size_t(1) << (3 * kCellBits))
{
    for (const RGBQUAD& e : palette) {
        reds_.push_back(e.rgbRed);
        greens_.push_back(e.rgbGreen);
        blues_.push_back(e.rgbBlue);
    }
}

// Every colour of the cell has an entry within the smallest farthest
// distance of any entry; an entry whose nearest distance to the cell
// exceeds that is never nearest, nor equally near, to a colour inside it.
void NearestColour::fill(Cell& cell, int red, int green, int blue)
{
    constexpr int levels = 1 << kCellShift;
    const int r0 = red & ~(levels - 1), g0 = green & ~(levels - 1), b0 = blue & ~(levels - 1);
    const size_t entries = reds_.size();
    int bound = 1 << 30;
    for (size_t i = 0; i < entries; ++i) {
        nearest_[i] = nearestInRange(reds_[i], r0, levels) + nearestInRange(greens_[i], g0, levels) +
                      nearestInRange(blues_[i], b0, levels);
        bound = std::min(bound, farthestInRange(reds_[i], r0, levels) + farthestInRange(greens_[i], g0, levels) +
                                    farthestInRange(blues_[i], b0, levels));
    }
    cell.first = uint32_t(candidates_.size());
    for (size_t i = 0; i < entries; ++i)
        if (nearest_[i] <= bound)
            candidates_.push_back({int16_t(reds_[i]), int16_t(greens_[i]), int16_t(blues_[i]), uint16_t(i)});
    cell.count = uint32_t(candidates_.size()) - cell.first;
}

}  // namespace imgkit
