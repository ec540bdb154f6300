// The measuring functions of the first method: pfwLineWidth, pfwFindFlank,
// pfwMeasureStructure and pfwProcessCurve, and the measurement hook.

#include "flank.h"
#include "measure_common.h"
#include "peak_model.h"

#include "pfw/pfw.h"

#include <new>
#include <vector>

namespace pfw {

namespace {

// What a call of the shared pipeline asks for.
struct Request {
    bool bothFlanks = true;  // pfwLineWidth; else one flank (pfwFindFlank)
    uint32_t peak = 0;       // pfwFindFlank's peak and side
    bool left = true;
    uint32_t flags = 0;
};

// Steps after the checks: prepare, hook, model, flanks, records out.
uint16_t measure(const PFW_MEASUREPARAM& param, const double* x, double* y, uint32_t n,
                 const Request& request, PFW_POINTS* first, PFW_POINTS* second,
                 PFW_PEAK** peaksOut, uint32_t* countOut)
{
    Prepared prepared;
    bool wholeRange = (request.flags & PFW_FLAG_WHOLE_RANGE) != 0;
    if (uint16_t status = prepare(param, x, y, n, wholeRange, prepared))
        return status;
    const Window& w = prepared.window;
    // The hook replaces the whole evaluation of a two-flank call. Peak array and count then stay
    // null and 0 as cleared before, and the status is OK whatever the hook answered. A
    // single-flank call goes on without it.
    if (request.bothFlanks && installedHook() != nullptr) {
        callHook(param, x, n, w, first, second);
        return PFW_STATUS_OK;
    }
    std::vector<PFW_PEAK> peaks;
    if (uint16_t status = buildPeakModel(param, w, request.flags, peaks))
        return status;
    int count = int(peaks.size());
    FlankChoice flanks[2];
    PFW_POINTS* records[2] = {first, second};
    int flankCount = 2;
    if (request.bothFlanks) {
        if (uint16_t status = chooseFlanks(param, count, flanks[0], flanks[1]))
            return status;
    } else {
        // A peak past the model's end leaves the record empty; the peak
        // just past it is an index out of range.
        if (request.peak == uint32_t(count))
            return PFW_STATUS_NO_FLANK;
        // Compared as unsigned, so a huge peak number cannot turn negative. With 3 peaks, number 2
        // is measured, 3 ends with no flank, and 4 succeeds with a zero record while the peaks are
        // still handed out.
        flankCount = request.peak > uint32_t(count) ? 0 : 1;
        int threshold = request.left ? param.leftThreshold : param.rightThreshold;
        // The side comes from the request here, so the sign of the threshold has no say and just
        // its size is used.
        flanks[0] = FlankChoice{int(request.peak), request.left, threshold < 0 ? -threshold : threshold};
    }
    // Results are gathered locally, so that a failure on the second flank does not leave the first
    // one already written.
    PFW_POINTS measured[2] = {};
    for (int f = 0; f < flankCount; ++f) {
        if (uint16_t status = measureFlank(param, w, peaks.data(), count - 1, flanks[f], measured[f]))
            return status;
        shiftPoints(measured[f], w.start, param.method == PFW_METHOD_EDGE_LINE);
    }
    for (int f = 0; f < flankCount; ++f)
        if (records[f] != nullptr)
            *records[f] = measured[f];
    // The peaks move to full-profile indices after the flanks are measured, because measureFlank
    // reads them relative to the window.
    if (peaksOut != nullptr) {
        for (PFW_PEAK& peak : peaks)
            shiftSetIndices(peak, w.start);
        *peaksOut = handOut(peaks);
        // The records are already written at this point; runMeasurement clears them again on this
        // status.
        if (*peaksOut == nullptr)
            return PFW_STATUS_NO_MEMORY;
    }
    if (countOut != nullptr)
        *countOut = uint32_t(count);
    return PFW_STATUS_OK;
}

}  // namespace

}  // namespace pfw

using namespace pfw;

// Returns the hook that was installed before, so a caller can put it back later. Null switches
// back to the built-in evaluation.
extern "C" PFW_HOOK pfwSetCallBack(PFW_HOOK hook)
{
    return installHook(hook);
}

// Runs the conditioning step alone on the caller's samples, without x values or a peak search. The
// pointer and length checks must precede checkZeroLine, which is given the samples, and bad_alloc
// is turned into a status so that it does not leave the C interface.
extern "C" uint16_t pfwProcessCurve(const PFW_MEASUREPARAM* param, double* y, uint32_t n)
{
    finish(PFW_STATUS_OK);
    if (n == 0 || param == nullptr || y == nullptr)
        return finish(PFW_STATUS_BAD_INPUT);
    if (uint16_t status = checkZeroLine(y, n))
        return finish(status);
    try {
        return finish(condition(*param, y, n));
    } catch (const std::bad_alloc&) {
        return finish(PFW_STATUS_NO_MEMORY);
    }
}

extern "C" uint16_t pfwLineWidth(const PFW_MEASUREPARAM* param, const double* x, double* y,
                                 uint32_t n, PFW_POINTS* first, PFW_POINTS* second,
                                 PFW_PEAK** peaksOut, uint32_t* countOut)
{
    // The parameter block is dereferenced inside the lambda, which runMeasurement calls after
    // checkInput has accepted the arguments. The default Request asks for both flanks with no
    // flags.
    return runMeasurement(param, x, y, n, first, second, peaksOut, countOut, [&] {
        return measure(*param, x, y, n, Request{}, first, second, peaksOut, countOut);
    });
}

extern "C" uint16_t pfwFindFlank(const PFW_MEASUREPARAM* param, uint32_t peak, int32_t side,
                                 const double* x, double* y, uint32_t n, PFW_POINTS* points,
                                 PFW_PEAK** peaksOut, uint32_t* countOut, uint32_t flags)
{
    // Any non-zero side means left. The flags travel on to the preparation and to the peak model.
    Request request{false, peak, side != 0, flags};
    return runMeasurement(param, x, y, n, points, nullptr, peaksOut, countOut, [&] {
        return measure(*param, x, y, n, request, points, nullptr, peaksOut, countOut);
    });
}

// Both flanks on the caller's peak model, on the profile as it is.
extern "C" uint16_t pfwMeasureStructure(const PFW_MEASUREPARAM* param, const double* x,
                                        const double* y, uint32_t n, PFW_POINTS* first,
                                        PFW_POINTS* second, PFW_PEAK* peaks, uint32_t count)
{
    // The status word starts as bad input, and each return below replaces it through finish.
    finish(PFW_STATUS_BAD_INPUT);
    if (uint16_t status = checkInput(param, x, y, n))
        return finish(status);
    clearOutputs(first, second, nullptr, nullptr);
    if (uint16_t status = checkZeroLine(y, n))
        return finish(status);
    if (peaks == nullptr || count == 0)
        return finish(PFW_STATUS_BAD_INPUT);
    try {
        // Extrema are marked over the full profile and the window then points into that map, so
        // the map has to outlive the measurements below.
        std::vector<uint8_t> map(n);
        pfwFindMinMaxValues(y, map.data(), n);
        int start = int(pfwGetNearest(x, n, param->startX));
        int end = int(pfwGetNearest(x, n, param->endX));
        if (end < start)
            return finish(PFW_STATUS_NO_FLANK);
        // The window borrows the caller's samples from start to end inclusive: start 10 and end 19
        // make m = 10. Its range is taken once pointers and length are set.
        Window w;
        w.x = x + start;
        w.y = y + start;
        w.map = map.data() + start;
        w.start = start;
        w.m = end - start + 1;
        w.takeRange();
        FlankChoice flanks[2];
        if (uint16_t status = chooseFlanks(*param, int(count), flanks[0], flanks[1]))
            return finish(status);
        // The caller's peaks carry full-profile indices while measureFlank expects window-relative
        // ones. Shifting a copy leaves the caller's array unchanged.
        std::vector<PFW_PEAK> local(peaks, peaks + count);
        for (PFW_PEAK& peak : local)
            shiftSetIndices(peak, -start);
        PFW_POINTS measured[2] = {};
        for (int f = 0; f < 2; ++f) {
            if (uint16_t status = measureFlank(*param, w, local.data(), int(count) - 1, flanks[f],
                                               measured[f]))
                return finish(status);
            shiftPoints(measured[f], start, param->method == PFW_METHOD_EDGE_LINE);
        }
        // Written after both flanks succeeded, so a failure leaves both records at the zeros set
        // above.
        if (first != nullptr)
            *first = measured[0];
        if (second != nullptr)
            *second = measured[1];
    } catch (const std::bad_alloc&) {
        return finish(PFW_STATUS_NO_MEMORY);
    }
    return finish(PFW_STATUS_OK);
}
