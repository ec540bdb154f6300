#pragma once
// The peak models: the periodic structure of the window as an array of
// peaks, `peaksPerPeriod` peaks a period, indices relative to the window.

#include "window.h"

#include "pfw/pfw.h"

#include <cstdint>
#include <vector>

namespace pfw {

// First finder (half-height points), for pfwLineWidth and pfwFindFlank.
// `flags`: PFW_FLAG_NO_FIRST_LEFT, PFW_FLAG_NO_LAST_RIGHT.
uint16_t buildPeakModel(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                        std::vector<PFW_PEAK>& peaks);

// Second finder (level crossings and extremum tops), for pfwLineWidthVaro.
uint16_t buildPeakModelVaro(const PFW_MEASUREPARAM& param, const Window& w,
                            std::vector<PFW_PEAK>& peaks);

// ---- pieces shared by the two finders ----

// P·E peaks, kind from the edge pattern, every index set to `unset`.
// Fails (status 3) for a peak count per period outside 1..32 or a period
// count that is neither -1 (when `openCount`) nor at least 1.
uint16_t newPeaks(const PFW_MEASUREPARAM& param, bool openCount, int32_t unset,
                  std::vector<PFW_PEAK>& peaks);

// Level mode 0: the P·b lowest minima and P·a highest maxima of the window
// in position order become the tops (left and right) of the peaks in turn.
// `complete` receives the number of peaks placed before the order broke.
uint16_t rankTops(const PFW_MEASUREPARAM& param, const Window& w, std::vector<PFW_PEAK>& peaks,
                  int& complete);

// First s >= from (before the window's last sample) where the profile
// crosses `level` upwards (y[s] < level <= y[s+1]) or downwards
// (y[s] > level >= y[s+1]); -1 when there is none.
int crossing(const Window& w, int from, double level, bool upward);

// Whether the background test rejects the flank through sample `at`; `left`
// chooses the record's left or right settings, the direction follows the
// flank (a left flank of a maximum rises).
bool onBackground(const PFW_MEASUREPARAM& param, const Window& w, int at, bool left, int kind);

// Moves a top along successive extrema of its kind (step +1 towards the
// window end, -1 backwards, not beyond `bound`) while each is more extreme.
int climbTop(const Window& w, int kind, int top, int step, int bound);

// Method 2: each flank's foot from the steepest point of the derivative
// (the mirror of the top about it); status 3 when a flank has no steepest
// point. Flanks that `flags` leave out keep their feet.
uint16_t derivativeFeet(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                        std::vector<PFW_PEAK>& peaks);

// Whether the flags leave the peak's flank to be searched: not the left flank
// of the first peak with PFW_FLAG_NO_FIRST_LEFT, not the right flank of the
// last peak (P·E - 1) with PFW_FLAG_NO_LAST_RIGHT.
bool flankSearched(const PFW_MEASUREPARAM& param, uint32_t flags, size_t peak, bool left);

// Keeps the complete periods: with P = -1 as many as were found (none:
// status 3), else exactly P of them (status 3 otherwise).
uint16_t keepCompletePeriods(const PFW_MEASUREPARAM& param, int completePeaks,
                             std::vector<PFW_PEAK>& peaks);

}  // namespace pfw
