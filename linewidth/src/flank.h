#pragma once
// Flank choice by width mode, flank points and edge placement.

#include "window.h"

#include "pfw/pfw.h"

#include <cstdint>

namespace pfw {

struct FlankChoice {
    int peak = 0;
    bool left = true;
    int threshold = 0;  // percent, 0 to 100 for the usual thresholds
};

// The two flanks that bound the width: peaks and sides by the width mode and
// line number, thresholds of their sides. Status 3 for a width mode outside
// 1..5 or a peak outside the `count` peaks of the model.
uint16_t chooseFlanks(const PFW_MEASUREPARAM& param, int count, FlankChoice& first,
                      FlankChoice& second);

// Places top, foot (and base) of the flank and then its edge; indices
// relative to the window. `lastPeak` is the index of the model's last peak.
uint16_t measureFlank(const PFW_MEASUREPARAM& param, const Window& w, const PFW_PEAK* peaks,
                      int lastPeak, const FlankChoice& flank, PFW_POINTS& out);

// Adds `offset` to the indices of the record's points (the base only when
// it was placed: the edge-line method).
void shiftPoints(PFW_POINTS& points, int offset, bool withBase);

}  // namespace pfw
