// Peak and point record arithmetic and the small numeric routines.

#include "pfw/pfw.h"

#include <cmath>

namespace {

int32_t* indexFields(PFW_PEAK* peak)
{
    return &peak->leftTop;  // the ten index fields follow `kind` in order
}

}  // namespace

extern "C" int32_t pfwShiftPeak(PFW_PEAK* peak, int32_t offset)
{
    if (peak == nullptr)
        return 0;
    int32_t* fields = indexFields(peak);
    for (int i = 0; i < 10; ++i)
        fields[i] += offset;
    return 1;
}

extern "C" int32_t pfwShiftPoint(PFW_POINTS* points, int32_t offset)
{
    if (points == nullptr)
        return 0;
    points->top.index += offset;
    points->edge.index += offset;
    points->foot.index += offset;
    points->base.index += offset;
    return 1;
}

// Left and right swap; each index i becomes mirror - i (an unset -1 becomes
// mirror + 1).
extern "C" int32_t pfwMirrorPeak(PFW_PEAK* peak, int32_t mirror)
{
    if (peak == nullptr)
        return 0;
    int32_t* fields = indexFields(peak);
    for (int i = 0; i < 5; ++i) {
        int32_t left = fields[i];
        fields[i] = mirror - fields[i + 5];
        fields[i + 5] = mirror - left;
    }
    return 1;
}

extern "C" int32_t pfwGetMinMaxCount(const PFW_MEASUREPARAM* param, int32_t* maxima,
                                     int32_t* minima)
{
    int32_t set = 0;
    int32_t clear = 0;
    for (int32_t j = 0; j < param->peaksPerPeriod && j < 32; ++j) {
        if ((param->edgePattern >> j) & 1u)
            ++set;
        else
            ++clear;
    }
    if (maxima != nullptr)
        *maxima = set;
    if (minima != nullptr)
        *minima = clear;
    return 1;
}

extern "C" uint32_t pfwGetNearest(const double* x, uint32_t n, double position)
{
    uint32_t best = 0;
    if (n <= 1)
        return best;  // x is not read: it may be empty
    double bestDistance = std::fabs(x[0] - position);
    for (uint32_t i = 1; i < n; ++i) {
        double distance = std::fabs(x[i] - position);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Rounds up to the step grid by walking from `step` itself, so the border is
// the sum of steps a caller would get by counting them. A step that is not
// positive (or a value out of the grid's reach) has no border.
extern "C" void pfwGetLowBorder(double value, double step, double* border)
{
    constexpr double kMaxSteps = 1e7;
    if (border == nullptr || !(step > 0.0) || !std::isfinite(value) ||
        std::fabs(value / step) > kMaxSteps)
        return;
    double b = step;
    if (step > value) {
        while (b > value)
            b -= step;
        b += step;
    } else {
        while (b < value)
            b += step;
    }
    *border = b;
}
