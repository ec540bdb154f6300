#pragma once
// Automatic arrangement of a diagram's axes and plot area.
#include "record.h"

namespace dgm {

// The most labels an axis may have: x 8, y 6 on the screen, twice as many
// printed.
int labelLimit(int axis, bool printCopy);
// The tick list of one axis and copy as interval mode 1 makes it: the
// probability ticks on a probability axis, else the automatic ticks.
void computeAutomaticTicks(Record& record, int axis, Copy copy, int limit);
// The tick lists whose pending bits are set (step 12 of drawing).
void computeTickLists(Record& record);

}  // namespace dgm
