#pragma once
// Walks over an extremum map (255 maximum, 0 minimum, 127 other) and small
// value comparisons shared by the peak finders and the flank placement.

#include <cstdint>

namespace pfw {

inline constexpr double kTiny = 1e-30;
inline constexpr uint8_t kMaximum = 255;
inline constexpr uint8_t kMinimum = 0;

// The mark of a peak of kind 1 (maximum) or 0 (minimum), and the opposite.
inline uint8_t markOf(int kind) { return kind != 0 ? kMaximum : kMinimum; }
inline uint8_t oppositeOf(int kind) { return kind != 0 ? kMinimum : kMaximum; }

// First i in [from, to] with map[i] == mark, or -1.
int nextMark(const uint8_t* map, uint8_t mark, int from, int to);
// First i from `from` down to `downTo` with map[i] == mark, or -1.
int prevMark(const uint8_t* map, uint8_t mark, int from, int downTo);

// a is beyond b by more than 1e-30 in the direction of the kind (higher for
// maxima, lower for minima).
inline bool moreExtreme(int kind, double a, double b)
{
    return kind != 0 ? a > b + kTiny : a < b - kTiny;
}

}  // namespace pfw
