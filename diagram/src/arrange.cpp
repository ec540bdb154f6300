// Automatic arrangement: ranges from the data, tick intervals and counts,
// grids and the plot area.
#include "arrange.h"

#include <algorithm>

#include "axis_functions.h"
#include "ticks.h"

namespace dgm {

// Fits the selected diagram's axes to its data and gives the plot area default proportions of the
// page, each part switched by a bit of the mask. Data ranges are settled first, because intervals
// and tick lists are worked out from the ranges in the settings. Tick lists exist per axis and
// copy, so one run fills both the screen and the print list. The results stay in the record's
// settings and labels; nothing is drawn here.
int labelLimit(int axis, bool printCopy) { return (axis == kX ? 8 : 6) * (printCopy ? 2 : 1); }

void computeAutomaticTicks(Record& r, int axis, Copy copy, int limit) {
    std::vector<double>& list = r.labels[copy][axis];
    if (r.function[axis] == kFunctionProbability) {
        list = probabilityTicks(copy == kPrint);
        return;
    }
    Settings& s = r.settings;
    const double lo = axis == kX ? s.xMin : s.yMin, hi = axis == kX ? s.xMax : s.yMax;
    const Ticks t = automaticTicks(lo, hi, limit, s.multipliers);
    // A negative count keeps the old list, interval and origin.
    if (t.count < 0) return;
    list = t.values;
    double& interval = axis == kX ? (copy == kPrint ? s.xIntervalPrint : s.xIntervalScreen)
                                  : (copy == kPrint ? s.yIntervalPrint : s.yIntervalScreen);
    double& origin = axis == kX ? (copy == kPrint ? s.xOriginPrint : s.xOriginScreen)
                                : (copy == kPrint ? s.yOriginPrint : s.yOriginScreen);
    interval = t.step;
    origin = t.first;
}

}  // namespace dgm

namespace dgm {
extern "C" {

int dgmAutoArrange(int mask) {
    Record* r = selectedRecord();
    if (!r) return 0;
    Settings& s = r->settings;
    const Shared& options = shared();
    if (mask & 1) {
        s.xMin = dgmGetDistMin(0);
        s.xMax = dgmGetDistMax(0);
        if (s.xMax <= s.xMin) s.xMax = s.xMin + 1;
    }
    if (mask & 2) {
        s.yMin = dgmGetMin(0);
        s.yMax = dgmGetMax(0);
        // A flat row gets a range of 1 before zero is taken in: amplitudes that are all 5 give
        // 5..6, then 0..6.
        if (s.yMax <= s.yMin) s.yMax = s.yMin + 1;
        s.yMin = std::min(s.yMin, 0.0);
        s.yMax = std::max(s.yMax, 0.0);
    }
    if (mask & (4 | 8)) s.gridScreen = options.gridFlags;
    const Copy current = r->copy(), other = current == kPrint ? kScreen : kPrint;
    for (int axis : {kX, kY}) {
        if (!(mask & (axis == kX ? 4 : 8))) continue;
        const double lo = axis == kX ? s.xMin : s.yMin, hi = axis == kX ? s.xMax : s.yMax;
        const double range = hi - lo > 0 ? hi - lo : 1.0;
        if (axis == kX) {
            // One interval across the whole range is the fallback. It stands when
            // computeAutomaticTicks returns without setting interval and origin, as it does on a
            // probability axis.
            s.xOriginScreen = s.xOriginPrint = lo;
            s.xIntervalScreen = s.xIntervalPrint = range;
            s.gridPrint &= WORD(~0x7);
            s.xTicksScreen = options.xTickCount;
            s.xTicksPrint = 1;
        } else {
            s.yOriginScreen = s.yOriginPrint = lo;
            s.yIntervalScreen = s.yIntervalPrint = range;
            s.gridPrint &= WORD(~0x380);
            s.yTicksScreen = options.yTickCount;
            s.yTicksPrint = 1;
        }
        // The limit follows the current copy and serves both lists.
        const int limit = labelLimit(axis, current == kPrint);
        computeAutomaticTicks(*r, axis, other, limit);
        computeAutomaticTicks(*r, axis, current, limit);
    }
    if (mask & 16) s.plotLeft = r->pageWidth / 6;
    if (mask & 32) s.plotBottom = r->pageHeight * 0.2;
    if (mask & 64) s.plotWidth = r->pageWidth * 2 / 3;
    if (mask & 128) s.plotHeight = r->pageHeight * 0.6;
    if (mask == 255) r->dataHidden = 0;
    return 1;
}

}  // extern "C"
}  // namespace dgm
