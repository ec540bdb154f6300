/*
 * Offers threshold objects with one channel through plain values, mostly by passing a channel
 * count of 1 to the cthr functions, which do the checking. thrFitPhaseRange has logic of its own:
 * it first clamps a range to the limits, then moves its ends off the other active phases.
 */
#include "threshold_internal.h"

#include <zylutil/messages.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

extern "C" BOOL thrGetCount(HTHRESHOLD h, UINT* phases)
{
    UINT channels = 0;
    UINT n = 0;
    BOOL ok = cthrGetInfo(h, &n, nullptr, nullptr, 0, &channels, nullptr);
    // The count is handed out even when the result is FALSE, as it is for an object with several
    // channels.
    if (phases != nullptr)
        *phases = n;
    return ok && channels == 1 ? TRUE : FALSE;
}

extern "C" HTHRESHOLD thrCreate(double low, double high)
{
    HTHRESHOLD h = cthrCreate(1, 1);
    // cthrDestroy sets h to null, so a failure here also returns null.
    if (h != nullptr && !cthrSetPhase(h, 0, &low, &high, 1, 255, nullptr))
        cthrDestroy(&h);
    return h;
}

extern "C" void thrDestroy(HTHRESHOLD* h)
{
    cthrDestroy(h);
}

extern "C" BOOL thrSetCount(HTHRESHOLD h, UINT phases)
{
    return cthrSetCount(h, phases);
}

extern "C" UINT thrLockPhaseCount(HTHRESHOLD h, UINT lock)
{
    return cthrLockPhaseCount(h, lock);
}

extern "C" HTHRESHOLD thrDuplicate(HTHRESHOLD h)
{
    return cthrDuplicate(h, -1, 0);
}

extern "C" BOOL thrGetPhase(HTHRESHOLD h, UINT phase, double* low, double* high, COLORREF* colour, char* name,
                            UINT nameSize)
{
    return cthrGetPhase(h, phase, low, high, 1, colour, name, nameSize);
}

extern "C" BOOL thrSetPhase(HTHRESHOLD h, UINT phase, double low, double high, int colour, const char* name)
{
    // Minus infinity or NaN means "keep this bound": it becomes a null pointer, which cthrSetPhase
    // skips.
    auto given = [](double v) { return v > -HUGE_VAL && !std::isnan(v); };
    return cthrSetPhase(h, phase, given(low) ? &low : nullptr, given(high) ? &high : nullptr, 1, colour, name);
}

extern "C" BOOL thrGetDefaultName(char* buffer, UINT size, UINT phase)
{
    if (buffer == nullptr || size == 0)
        return FALSE;
    char format[41] = "";
    if (imgproc::loadLanguageString(1002, format, sizeof format) <= 0)
        return FALSE;
    // The format is ours, with one integer placeholder.
    int n = std::snprintf(buffer, size, format, int(phase + 1));
    // snprintf returns the full length even when it cuts the text, so a shortened name still
    // counts as success.
    return n > 0 && size > 1 ? TRUE : FALSE;
}

namespace imgproc {

// ok is cleared here but not set, so the caller must set it before the call. A negative phase
// skips the comparison with other phases.
int thrFitPhaseRange(HTHRESHOLD h, THR_RANGE* range, int phase, double minimum, double maximum, int mode)
{
    double low = range->low;
    double high = range->high;
    // Mode 4 just tests and moves nothing. Mode 3 shifts the range and keeps its width: 10 to 30
    // with a minimum of 15 becomes 15 to 35.
    if (mode != 4) {
        double w = high - low;
        if (low < minimum) {
            low = minimum;
            if (mode == 3)
                high = minimum + w;
        }
        if (high > maximum) {
            high = maximum;
            if (mode == 3)
                low = maximum - w;
        }
        if (low > maximum)
            low = maximum;
        if (high < minimum)
            high = minimum;
        // When the ends have crossed, mode 2 pulls the lower one down and the other modes push the
        // upper one up.
        if (high < low) {
            if (mode == 2)
                low = high;
            else
                high = low;
        }
    }
    bool overlap = false;
    if (phase >= 0) {
        std::vector<std::pair<double, double>> others;
        try {
            UINT n = 0;
            thrGetCount(h, &n);
            for (UINT p = 0; p < n; ++p) {
                UINT type = 0;
                double l = 0.0, u = 0.0;
                if (int(p) == phase || !cthrGetPhaseType(h, p, &type) || (type & THR_PHASE_ACTIVE) == 0 ||
                    !cthrGetPhase(h, p, &l, &u, 1, nullptr, nullptr, 0))
                    continue;
                others.emplace_back(l, u);
            }
        } catch (const std::bad_alloc&) {
            OutOfMemoryError();
            range->ok = 0;
            return 0;
        }
        // Ascending order matters because a lower end pushed up past one phase is then tested
        // against the next. With others at 10 to 30 and 50 to 70, a range of 20 to 60 first
        // becomes 31 to 60, then 31 to 49.
        std::sort(others.begin(), others.end());
        for (const auto& [l, u] : others) {
            if (low >= l && low <= u) {
                if (mode == 4)
                    range->ok = 0;
                else
                    low = u + 1.0;
                overlap = true;
            } else if (low < l && l <= high) {
                if (mode == 4)
                    range->ok = 0;
                else
                    high = l - 1.0;
                overlap = true;
            }
            if (high < low)
                high = low;
        }
    }
    // When the phases have pushed the range past the maximum, the caller's bounds stay as they
    // were.
    if (low > maximum) {
        range->ok = 0;
    } else {
        range->low = low;
        range->high = high;
    }
    return overlap ? 0 : 1;
}

}  // namespace imgproc
