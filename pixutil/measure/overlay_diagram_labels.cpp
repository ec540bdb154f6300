// The overlay diagram's label texts and rectangle tests.
#include "overlay_diagram_labels.h"

#include <zylmath/zylmath.h>

#include <cmath>
#include <cstdio>

namespace pixutil::diagram {

namespace {

// Supplies the number formatting and rectangle tests for drawing the diagram. A step is turned
// into a number of decimals once, and the labels of an axis are then formatted with it so that
// they match. The tolerance here absorbs rounding errors in logarithms and scaled steps.
constexpr double kEpsilon = 1e-7;

}  // namespace

long long FirstTickIndex(double minimum, double step)
{
    // The cast rounds negative quotients up, so the margin keeps the start before the minimum: -7
    // / 5 gives -1, then -3, which is -15.
    return static_cast<long long>(minimum / step) - 2;
}

int LabelDecimals(double step, int extraDigits)
{
    // Written as a negation so that NaN is caught too.
    if (!(step >= kEpsilon) || !std::isfinite(step))
        return kGeneralFormat;
    const double exponent = std::log10(step);
    int limit = extraDigits;
    if (exponent >= -kEpsilon) {
        if (exponent >= 4.9999999)
            return kGeneralFormat;
    } else {
        // 0.002 gives -2; 0.01 gives -1, as the tolerance lifts -2 just above itself.
        const int leading = int(exponent + kEpsilon);  // toward zero
        if (leading < -3)
            return kGeneralFormat;
        limit = -leading + extraDigits - 1;
    }
    for (int decimals = 0; decimals < limit; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - matRoundD(scaled)) < kEpsilon)
            return decimals;
    }
    return limit;
}

void FormatLabel(char* buffer, double value, int decimals)
{
    if (decimals == kGeneralFormat)
        std::snprintf(buffer, kLabelSize, "%0.5lg", value);
    else
        std::snprintf(buffer, kLabelSize, "%0.*lf", decimals, value);
}

bool PointInRect(const RECT& rect, LONG x, LONG y)
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

bool NoCornerInRect(const RECT& stored, const RECT& candidate)
{
    return !PointInRect(stored, candidate.left, candidate.top) &&
           !PointInRect(stored, candidate.left, candidate.bottom) &&
           !PointInRect(stored, candidate.right, candidate.bottom) &&
           !PointInRect(stored, candidate.right, candidate.top);
}

}  // namespace pixutil::diagram
