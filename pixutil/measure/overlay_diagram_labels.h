#pragma once
// The overlay diagram's label texts and rectangle tests.
#include <windows.h>

#include <cstddef>

namespace pixutil::diagram {

// LabelDecimals' answer for labels written in the general format.
inline constexpr int kGeneralFormat = 2147483647;
// Label texts are formatted into buffers of this many characters.
inline constexpr size_t kLabelSize = 260;

// The index of the first tick a walk along an axis looks at: two steps
// before the minimum's own (toward zero). Ticks lie at index × step.
long long FirstTickIndex(double minimum, double step);

// The decimals that labels at multiples of `step` need: the fewest that
// write step exactly, at most the step's leading zeros plus `extraDigits`
// (or `extraDigits` for steps of 1 and more), or kGeneralFormat for steps
// that are not positive, below 1e-4 or from 1e5 on.
int LabelDecimals(double step, int extraDigits);

// The label of `value` with `decimals` decimals ("%0.5lg" for
// kGeneralFormat) into `buffer` of kLabelSize characters.
void FormatLabel(char* buffer, double value, int decimals);

// Whether (x, y) lies in `rect`, all four edges included.
bool PointInRect(const RECT& rect, LONG x, LONG y);

// Whether none of the corners of `candidate` lies in `stored`.
bool NoCornerInRect(const RECT& stored, const RECT& candidate);

}  // namespace pixutil::diagram
