// Valleys of profiles for the thread search and the tracing.
#include "thread_valleys.h"

#include <pfw/pfw.h>
#include <zylmath/zylmath.h>

#include <algorithm>

namespace pixutil {
namespace {

// Smooths a raw profile, marks its extrema in a map of the same length, and measures from both how
// far the curve rises around one sample. The depth walk indexes values and map alike, so the two
// must stay equally long, as smoothProfile builds them.
constexpr uint8_t kProfileMaximum = 255;

}  // namespace

SmoothedProfile smoothProfile(const std::vector<double>& raw)
{
    SmoothedProfile profile{std::vector<double>(raw.size()), std::vector<uint8_t>(raw.size(), 127)};
    if (raw.empty())
        return profile;
    const auto n = uint32_t(raw.size());
    matSavitzkyGolay(raw.data(), n, profile.values.data(), 3, 0, 0);
    pfwFindMinMaxValues(profile.values.data(), profile.map.data(), n);
    return profile;
}

double valleyDepth(const SmoothedProfile& profile, int at, int limit)
{
    const int n = int(profile.values.size());
    double lowest = profile.values[size_t(at)], highest = lowest;
    for (int direction : {1, -1}) {
        for (int i = at + direction, steps = 1; i >= 0 && i < n && (limit < 0 || steps <= limit);
             i += direction, ++steps) {
            lowest = std::min(lowest, profile.values[size_t(i)]);
            highest = std::max(highest, profile.values[size_t(i)]);
            // The maximum itself is counted before the walk stops: values 5, 2, 7 with maxima at
            // both ends and at = 1 give 7 - 2 = 5.
            if (profile.map[size_t(i)] == kProfileMaximum)
                break;
        }
    }
    return highest - lowest;
}

}  // namespace pixutil
