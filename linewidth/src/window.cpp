/*
 * Turns a raw profile into the window that the line-width methods measure, and gives them small
 * helpers for it. prepare conditions the caller's y in place, maps the extrema of the result and
 * then points a Window at the samples between startX and endX. That Window owns nothing: it
 * borrows x, y and the map vectors in Prepared, so these must outlive it and must not be resized.
 * Indices inside it count from its first sample, and shiftSetIndices adds an offset to those of a
 * peak.
 */
#include "window.h"

#include "extrema.h"
#include "status.h"

#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>

namespace pfw {

void Window::takeRange()
{
    matGetRange(y, uint32_t(m), &minimum, &maximum, nullptr);
}

uint16_t checkInput(const PFW_MEASUREPARAM* param, const double* x, const double* y, uint32_t n)
{
    if (n == 0 || param == nullptr || x == nullptr || y == nullptr)
        return PFW_STATUS_BAD_INPUT;
    return PFW_STATUS_OK;
}

uint16_t checkZeroLine(const double* y, uint32_t n)
{
    return pfwIsZeroLine(y, n) != 0 ? PFW_STATUS_ZERO_LINE : PFW_STATUS_OK;
}

uint16_t condition(const PFW_MEASUREPARAM& param, double* y, uint32_t n)
{
    std::vector<double> work(n);
    if (param.envelope != 0) {
        uint16_t result = matMeanEnvelope(y, n, work.data(), 3, param.envelope, nullptr, nullptr,
                                          nullptr);
        if (result != MAT_OK)
            return fromMath(result);
        // Copied back so that the smoothing below works on the envelope, not on the raw values.
        std::copy(work.begin(), work.end(), y);
    }
    if (param.smoothing >= 0) {
        // Clamped because the cast would wrap and turn 65536 into 0. Zero still smooths; a
        // negative value skips the step.
        uint16_t order = uint16_t(std::min(param.smoothing, 0xFFFF));
        uint16_t result = matSavitzkyGolay(y, n, work.data(), 3, order, 0, nullptr, nullptr,
                                           nullptr);
        if (result != MAT_OK)
            return fromMath(result);
        std::copy(work.begin(), work.end(), y);
    }
    return PFW_STATUS_OK;
}

uint16_t prepare(const PFW_MEASUREPARAM& param, const double* x, double* y, uint32_t n,
                 bool wholeRange, Prepared& out)
{
    if (uint16_t status = condition(param, y, n))
        return status;
    if (param.method == PFW_METHOD_DERIVATIVE_FOOT) {
        // Smoothing 0 gives order 1 and smoothing 1 gives order 2; all other values, negative ones
        // included, give 1.
        uint16_t order = (param.smoothing == 0 || param.smoothing == 1)
                             ? uint16_t(param.smoothing + 1) : uint16_t(1);
        out.derivative.resize(n);
        uint16_t result = matSavitzkyGolay(y, n, out.derivative.data(), 3, order, 0, nullptr,
                                           nullptr, nullptr);
        if (result != MAT_OK)
            return fromMath(result);
        out.derivativeMap.resize(n);
        pfwFindMinMaxValues(out.derivative.data(), out.derivativeMap.data(), n);
    }
    out.map.resize(n);
    pfwFindMinMaxValues(y, out.map.data(), n);

    int start = int(pfwGetNearest(x, n, param.startX));
    int end = int(pfwGetNearest(x, n, param.endX));
    if (end <= start)
        return PFW_STATUS_NO_FLANK;
    Window& w = out.window;
    w.x = x + start;
    w.y = y + start;
    w.map = out.map.data() + start;
    w.derivativeMap = out.derivativeMap.empty() ? nullptr : out.derivativeMap.data() + start;
    w.start = start;
    // Both ends count: start 140 and end 150 make 11 samples.
    w.m = end - start + 1;
    if (wholeRange)
        matGetRange(y, n, &w.minimum, &w.maximum, nullptr);
    else
        w.takeRange();
    return PFW_STATUS_OK;
}

bool levelMean(const Window& w, int a, int b, double& level)
{
    if (a > b)
        std::swap(a, b);
    // Samples 10 to 19 in a longer window give a cut of 2, so 12 to 17 are averaged. Samples 0 to
    // 9 keep their left end and leave 0 to 7.
    int cut = (b - a + 1) / 5;
    if (a != 0)
        a += cut;
    if (b != w.last())
        b -= cut;
    if (b < a)
        return false;
    double sum = 0.0;
    for (int k = a; k <= b; ++k)
        sum += w.y[k];
    level = sum / (b - a + 1);
    return true;
}

int halfHeightSample(const Window& w, int foot, int top)
{
    double half = 0.5 * std::fabs(w.y[top] - w.y[foot]);
    int step = top >= foot ? 1 : -1;
    // From foot to top through 10, 14, 21, 30 the half height is 10, and the walk stops at 21.
    for (int s = foot; s != top; s += step)
        if (std::fabs(w.y[s] - w.y[foot]) >= half)
            return s;
    return top;
}

void shiftSetIndices(PFW_PEAK& peak, int offset)
{
    // Unset entries must stay -1; an offset of 140 would otherwise turn them into 139, which looks
    // like a real sample.
    for (int32_t* field : {&peak.leftTop, &peak.leftCross, &peak.leftHalf, &peak.leftFoot,
                           &peak.leftSteep, &peak.rightTop, &peak.rightCross, &peak.rightHalf,
                           &peak.rightFoot, &peak.rightSteep})
        if (*field >= 0)
            *field += offset;
}

}  // namespace pfw
