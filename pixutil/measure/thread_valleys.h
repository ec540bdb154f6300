#pragma once
// Valleys of a profile: the profile smoothed with its extremum map, and the
// depth of a valley at a minimum of that map.
#include <cstdint>
#include <vector>

namespace pixutil {

struct SmoothedProfile {
    std::vector<double> values;  // smoothed (Savitzky-Golay, half-width 3)
    std::vector<uint8_t> map;    // 255 maxima, 0 minima, 127 the rest
};

inline constexpr uint8_t kProfileMinimum = 0;

SmoothedProfile smoothProfile(const std::vector<double>& raw);

// The rise round the minimum `at`: walking from it to either side up to and
// including the first maximum of the map (or `limit` samples; -1: no
// limit), the largest value met minus the smallest.
double valleyDepth(const SmoothedProfile& profile, int at, int limit);

}  // namespace pixutil
