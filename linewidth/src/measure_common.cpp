/*
 * Keeps the one installed measurement hook and carries a window and its parameters to it. The
 * measuring functions test installedHook first and then let callHook fill the records in place of
 * their own evaluation. clearOutputs gives the outputs a defined empty state before a measurement
 * and after a failed one.
 */
#include "measure_common.h"

namespace pfw {

namespace {
PFW_HOOK hook = nullptr;
}

PFW_HOOK installedHook()
{
    return hook;
}

PFW_HOOK installHook(PFW_HOOK newHook)
{
    PFW_HOOK previous = hook;
    hook = newHook;
    return previous;
}

// Requires an installed hook, since the pointer is called without a test.
void callHook(const PFW_MEASUREPARAM& param, const double* x, uint32_t n, const Window& w,
              PFW_POINTS* first, PFW_POINTS* second)
{
    PFW_HOOKDATA data{};
    data.edgePattern = param.edgePattern;
    data.peaksPerPeriod = param.peaksPerPeriod;
    data.periods = param.periods;
    data.lineNumber = param.lineNumber;
    data.leftThreshold = param.leftThreshold;
    data.rightThreshold = param.rightThreshold;
    data.widthMode = param.widthMode;
    if (hook(w.x, w.y, w.map, uint32_t(w.m), &data) == 0)
        return;
    auto point = [&](const PFW_HOOKPOINT& p) {
        // Searched in the full x array, so these indices need no shift by the window start.
        return PFW_POINT{int32_t(pfwGetNearest(x, n, p.x)), p.x, p.y};
    };
    PFW_POINTS* records[2] = {first, second};
    for (int r = 0; r < 2; ++r) {
        if (records[r] == nullptr)
            continue;
        // Points 0 to 2 belong to the first record, 3 to 5 to the second.
        const PFW_HOOKPOINT* p = data.points + 3 * r;
        *records[r] = PFW_POINTS{point(p[0]), point(p[1]), point(p[2]), point(p[2])};
    }
}

void clearOutputs(PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK** peaksOut,
                  uint32_t* countOut)
{
    if (first != nullptr)
        *first = PFW_POINTS{};
    if (second != nullptr)
        *second = PFW_POINTS{};
    if (peaksOut != nullptr)
        *peaksOut = nullptr;
    if (countOut != nullptr)
        *countOut = 0;
}

}  // namespace pfw
