// Repair of a curve with gaps: outliers become gaps, gaps are bridged by
// straight lines, and the curve is smoothed.

#include "extrema.h"

#include "pfw/pfw.h"

#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

struct Curve {
    double* values;
    const double* positions;
    int n;
    double gap;

    bool isGap(int i) const { return std::fabs(values[i] - gap) < pfw::kTiny; }
    int previousSample(int i) const
    {
        for (int k = i - 1; k >= 0; --k)
            if (!isGap(k))
                return k;
        return -1;
    }
    int nextSample(int i) const
    {
        for (int k = i + 1; k < n; ++k)
            if (!isGap(k))
                return k;
        return -1;
    }
};

// Least-squares line value = a + b * position over `window` samples from
// `first` (cut at the curve's end), leaving out samples whose position or
// value is the gap value.
bool fitLine(const Curve& c, int first, int window, double& a, double& b)
{
    double count = 0, sp = 0, sv = 0, spp = 0, spv = 0;
    for (int k = first; k < first + window && k < c.n; ++k) {
        double p = c.positions[k];
        double v = c.values[k];
        if (p == c.gap || v == c.gap)
            continue;
        count += 1;
        sp += p;
        sv += v;
        spp += p * p;
        spv += p * v;
    }
    double det = count * spp - sp * sp;
    if (count < 2 || std::fabs(det) < 1e-15)
        return false;
    b = (count * spv - sp * sv) / det;
    a = (sv - b * sp) / count;
    return true;
}

void markOutliers(Curve& c, int window, double jump, double distance)
{
    for (int i = 0; i < c.n; ++i) {
        if (c.isGap(i))
            continue;
        int before = c.previousSample(i);
        int after = c.nextSample(i);
        bool jumps = (before >= 0 && std::fabs(c.values[before] - c.values[i]) > jump) ||
                     (after >= 0 && std::fabs(c.values[after] - c.values[i]) > jump);
        double a = 0, b = 0;
        if (!jumps || !fitLine(c, std::max(0, i - window / 2), window, a, b))
            continue;
        VEC4 p0{a, 0.0, 0.0, 1.0};
        VEC4 p1{a + 100.0 * b, 100.0, 0.0, 1.0};
        VEC4 q{c.values[i], c.positions[i], 0.0, 1.0};
        if (matCalcDistanceToLine2D(&p0, &p1, &q, 0, nullptr, nullptr) > distance)
            c.values[i] = c.gap;
    }
}

void bridgeGaps(Curve& c)
{
    for (int k = 0; k < c.n; ++k) {
        if (!c.isGap(k))
            continue;
        int p = c.previousSample(k);
        int q = c.nextSample(k);
        if (p >= 0 && q >= 0)
            c.values[k] = c.values[p] + (c.values[q] - c.values[p]) * (k - p) / double(q - p);
    }
}

// Smooths the span from the first to the last sample that is not a gap.
// Failures of the mathematics library leave the span as it is.
void smoothSpan(Curve& c, int envelope)
{
    int first = 0;
    while (first < c.n && c.isGap(first))
        ++first;
    int last = c.n - 1;
    while (last >= first && c.isGap(last))
        --last;
    if (first > last)
        return;
    uint32_t length = uint32_t(last - first + 1);
    double* span = c.values + first;
    std::vector<double> result(length);
    if (matSavitzkyGolay(span, length, result.data(), 3, 0, 0, nullptr, nullptr, nullptr) != MAT_OK)
        return;
    std::copy(result.begin(), result.end(), span);
    if (envelope != 0 && matMeanEnvelope(span, length, result.data(), 3, envelope, nullptr,
                                         nullptr, nullptr) == MAT_OK)
        std::copy(result.begin(), result.end(), span);
}

}  // namespace

extern "C" int32_t pfwModelVerticalCurve(double* values, const double* positions, uint32_t n,
                                         int32_t window, double jump, double distance, double gap,
                                         int32_t fill, int32_t /*unused*/, int32_t envelope)
{
    if (values == nullptr || positions == nullptr || n == 0)
        return 0;
    Curve curve{values, positions, int(n), gap};
    markOutliers(curve, window, jump, distance);
    if (fill == 0)
        return 0;
    bridgeGaps(curve);
    try {
        smoothSpan(curve, envelope);
    } catch (const std::bad_alloc&) {
        // The result is always 0; an unsmoothed curve is what the caller gets.
    }
    return 0;
}
