// pfwLineWidthVaro: the second line-width method.

#include "flank.h"
#include "measure_common.h"
#include "peak_model.h"

#include "pfw/pfw.h"

#include <cstdlib>
#include <vector>

namespace pfw {

namespace {

// Thresholds by the flank's place in the width, whichever side of its peak
// a negative threshold moved it to.
void thresholdsByPlace(const PFW_MEASUREPARAM& param, FlankChoice& first, FlankChoice& second)
{
    // Replaces the percentages chooseFlanks assigned by side. With leftThreshold -30 and
    // rightThreshold 50 in period mode, the first flank lies on the right of its peak and got 50
    // there; here it gets 30. The sign has already chosen the side, so the size is enough.
    int left = std::abs(param.leftThreshold);
    int right = std::abs(param.rightThreshold);
    switch (param.widthMode) {
    case PFW_WIDTH_PITCH_FIRST:
        first.threshold = left, second.threshold = left;
        break;
    case PFW_WIDTH_PITCH_LAST:
        first.threshold = right, second.threshold = right;
        break;
    // A gap begins at the right flank of one line and ends at the left flank of the next, hence
    // the reversed pair.
    case PFW_WIDTH_GAP:
        first.threshold = right, second.threshold = left;
        break;
    // Covers the one-period and two-period widths; chooseFlanks has refused unknown modes before
    // this runs.
    default:
        first.threshold = left, second.threshold = right;
        break;
    }
}

uint16_t measureVaro(const PFW_MEASUREPARAM& param, const double* x, double* y, uint32_t n,
                     PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK** peaksOut,
                     uint32_t* countOut)
{
    Prepared prepared;
    if (uint16_t status = prepare(param, x, y, n, false, prepared))
        return status;
    const Window& w = prepared.window;
    // Comes before the method check, so an installed hook also serves method numbers the built-in
    // evaluation refuses.
    if (installedHook() != nullptr) {
        callHook(param, x, n, w, first, second);
        return PFW_STATUS_OK;
    }
    if (param.method < PFW_METHOD_CROSSING || param.method > PFW_METHOD_LEVEL_FOOT)
        return PFW_STATUS_NO_FLANK;
    std::vector<PFW_PEAK> peaks;
    if (uint16_t status = buildPeakModelVaro(param, w, peaks))
        return status;
    int count = int(peaks.size());
    FlankChoice flanks[2];
    if (uint16_t status = chooseFlanks(param, count, flanks[0], flanks[1]))
        return status;
    // Must follow chooseFlanks, which overwrites the whole choice including the threshold.
    thresholdsByPlace(param, flanks[0], flanks[1]);
    PFW_POINTS measured[2] = {};
    for (int f = 0; f < 2; ++f) {
        if (uint16_t status = measureFlank(param, w, peaks.data(), count - 1, flanks[f], measured[f]))
            return status;
        // Each record moves to full-profile indices; the base index moves along just for the
        // method that placed a base.
        shiftPoints(measured[f], w.start, param.method == PFW_METHOD_EDGE_LINE);
    }
    if (first != nullptr)
        *first = measured[0];
    if (second != nullptr)
        *second = measured[1];
    // The peaks keep their window-relative indices.
    if (peaksOut != nullptr) {
        *peaksOut = handOut(peaks);
        if (*peaksOut == nullptr)
            return PFW_STATUS_NO_MEMORY;
    }
    if (countOut != nullptr)
        *countOut = uint32_t(count);
    return PFW_STATUS_OK;
}

}  // namespace

}  // namespace pfw

extern "C" uint16_t pfwLineWidthVaro(const PFW_MEASUREPARAM* param, const double* x, double* y,
                                     uint32_t n, PFW_POINTS* first, PFW_POINTS* second,
                                     PFW_PEAK** peaksOut, uint32_t* countOut)
{
    // runMeasurement checks the arguments before the lambda dereferences param, and clears the
    // outputs again when measureVaro fails.
    return pfw::runMeasurement(param, x, y, n, first, second, peaksOut, countOut, [&] {
        return pfw::measureVaro(*param, x, y, n, first, second, peaksOut, countOut);
    });
}
