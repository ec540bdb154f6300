/*
 * Places the flanks that bound a width. chooseFlanks turns the width mode and line number into two
 * choices of peak, side and threshold percentage; measureFlank takes one choice and fills one
 * record of points from that peak's top and foot. With the edge-line method the points lie on a
 * straight line carried to the base level, otherwise the edge is interpolated on the profile
 * itself. Indices stay relative to the window here, and callers apply shiftPoints afterwards to
 * reach indices of the full profile.
 */
#include "flank.h"

#include "extrema.h"
#include "settings.h"

#include <cmath>
#include <cstdlib>

namespace pfw {

// Peaks count from 0 and lines from 1: with e = 2 and l = 2 the period mode takes peaks 2 and 3,
// the gap mode peaks 3 and 4. A negative threshold moves its flank to the other side of the same
// peak.
uint16_t chooseFlanks(const PFW_MEASUREPARAM& param, int count, FlankChoice& first,
                      FlankChoice& second)
{
    long long e = param.peaksPerPeriod;
    long long l = param.lineNumber;
    bool firstLeft = param.leftThreshold >= 0;
    bool lastRight = param.rightThreshold >= 0;
    long long a = 0;
    long long b = 0;
    bool aLeft = true;
    bool bLeft = true;
    switch (param.widthMode) {
    case PFW_WIDTH_PERIOD:
        a = e * (l - 1), aLeft = firstLeft, b = e * l - 1, bLeft = !lastRight;
        break;
    case PFW_WIDTH_PITCH_FIRST:
        a = e * (l - 1), aLeft = firstLeft, b = e * l, bLeft = aLeft;
        break;
    case PFW_WIDTH_PITCH_LAST:
        a = e * l - 1, aLeft = !lastRight, b = e * (l + 1) - 1, bLeft = aLeft;
        break;
    case PFW_WIDTH_GAP:
        a = e * l - 1, aLeft = !lastRight, b = e * l, bLeft = firstLeft;
        break;
    case PFW_WIDTH_TWO_PERIODS:
        a = e * (l - 1), aLeft = firstLeft, b = e * (l + 1) - 1, bLeft = !lastRight;
        break;
    default:
        return PFW_STATUS_NO_FLANK;
    }
    // Line number 0 ends here as well, since it makes a negative, for example -1 in gap mode.
    if (a < 0 || b < 0 || a >= count || b >= count)
        return PFW_STATUS_NO_FLANK;
    // The percentage follows the side the flank ended up on: leftThreshold -30 with rightThreshold
    // 50 puts the first flank of a period on the right side at 50 percent.
    auto threshold = [&](bool left) {
        return std::abs(left ? param.leftThreshold : param.rightThreshold);
    };
    first = FlankChoice{int(a), aLeft, threshold(aLeft)};
    second = FlankChoice{int(b), bLeft, threshold(bLeft)};
    return PFW_STATUS_OK;
}

namespace {

PFW_POINT pointAt(const Window& w, int i)
{
    return PFW_POINT{i, w.x[i], w.y[i]};
}

// The point keeps the exact x and y it was given; the index is merely the sample nearest to x.
PFW_POINT pointNear(const Window& w, double x, double y)
{
    return PFW_POINT{int32_t(pfwGetNearest(w.x, uint32_t(w.m), x)), x, y};
}

// Least-squares line y = a + b x through the monotone run of samples from
// i1 towards i0 (i0 excluded) whose values lie between the two fractions of
// the flank height.
bool fitEdgeLine(const Window& w, int i0, int i1, double lowFraction, double highFraction,
                 double& a, double& b)
{
    double y0 = w.y[i0];
    double height = w.y[i1] - y0;
    double bandLow = y0 + lowFraction * height;
    double bandHigh = y0 + highFraction * height;
    // The height is negative when i0 is the higher end: y0 = 100, a foot at 0 and fractions 0.1
    // and 0.9 give 90 and 10 before the swap.
    if (bandLow > bandHigh)
        std::swap(bandLow, bandHigh);
    bool towardsHigher = y0 > w.y[i1];
    int step = i0 > i1 ? 1 : -1;
    // Starting at the value of i1 keeps that sample out of the fit, and each later one must pass
    // the last accepted value: rising from 0, the values 20, 15, 50 contribute 20 and 50.
    double last = w.y[i1];
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int k = i1; k != i0; k += step) {
        double v = w.y[k];
        bool inBand = v >= bandLow && v <= bandHigh;
        bool onward = towardsHigher ? v > last : v < last;
        if (!inBand || !onward)
            continue;
        last = v;
        n += 1;
        sx += w.x[k];
        sy += v;
        sxx += w.x[k] * w.x[k];
        sxy += w.x[k] * v;
    }
    double det = n * sxx - sx * sx;
    if (n < 2 || std::fabs(det) < kTiny)
        return false;
    b = (n * sxy - sx * sy) / det;
    a = (sy - b * sx) / n;
    // The caller divides by b to find x for a given y, so a flat line counts as a failed fit.
    return std::fabs(b) >= kTiny;
}

// Method 3: the base level beside the flank and the edge line from the top
// down to that level.
uint16_t edgeLinePoints(const Window& w, const PFW_PEAK* peaks, int lastPeak,
                        const FlankChoice& flank, int top, int foot, PFW_POINTS& out)
{
    const PFW_PEAK& peak = peaks[flank.peak];
    int a = 0;
    int b = 0;
    if (flank.left) {
        a = flank.peak == 0 ? 0 : peaks[flank.peak - 1].rightFoot;
        b = peak.leftFoot;
    } else {
        a = peak.rightFoot;
        b = flank.peak == lastPeak ? w.last() : peaks[flank.peak + 1].leftFoot;
    }
    double base = 0.0;
    // The feet are read from the peak records, where -1 means not found, so a missing foot on
    // either end of the base stretch ends the method.
    if (a < 0 || b < 0 || a > w.last() || b > w.last() || !levelMean(w, a, b, base))
        return PFW_STATUS_NO_FLANK;
    int outer = flank.left ? std::min(a, b) : std::max(a, b);
    out.base = pointNear(w, w.x[outer], base);

    double x0 = w.x[top];
    double y0 = w.y[top];
    if (simpleRegression()) {
        double rise = w.y[foot] - y0;
        if (std::fabs(rise) < kTiny)
            return PFW_STATUS_NO_FLANK;
        out.top = pointAt(w, top);
        // Slides the foot along the straight line through top and foot to the base level: top (10,
        // 100), foot (20, 0) and base 5 give x = 19.5.
        out.foot = pointNear(w, x0 + (w.x[foot] - x0) * (base - y0) / rise, base);
        return PFW_STATUS_OK;
    }
    double lineA = 0.0;
    double lineB = 0.0;
    // The middle of the flank is tried first; when it has too few usable samples or no slope, the
    // full height gets a second attempt.
    if (!fitEdgeLine(w, top, foot, 0.1, 0.9, lineA, lineB) &&
        !fitEdgeLine(w, top, foot, 0.0, 1.0, lineA, lineB))
        return PFW_STATUS_NO_FLANK;
    out.top = pointNear(w, (y0 - lineA) / lineB, y0);
    out.foot = pointNear(w, (base - lineA) / lineB, base);
    return PFW_STATUS_OK;
}

// Walks from the foot towards the top, from one rise to the next, until the
// profile reaches the threshold level; the edge lies between the two samples.
PFW_POINT edgeAlongProfile(const Window& w, int top, int foot, int threshold)
{
    if (threshold == 100)
        return pointAt(w, foot);
    if (threshold == 0 || top == foot)
        return pointAt(w, top);
    // The percentage counts from the top: top 100, foot 0 and threshold 30 give level 70.
    double level = w.y[top] + threshold * 0.01 * (w.y[foot] - w.y[top]);
    bool higherTop = w.y[top] > w.y[foot];
    int step = top > foot ? 1 : -1;
    auto beyond = [&](double a, double b) { return higherTop ? a > b + kTiny : a < b - kTiny; };
    int c = foot;
    while (c != top) {
        int d = c + step;
        while (d != top && !beyond(w.y[d], w.y[c]))
            d += step;
        // Moves c to the end of a plateau, so that the interpolation starts where the profile
        // leaves it.
        while (c + step != d && std::fabs(w.y[c + step] - w.y[c]) <= kTiny)
            c += step;
        bool reached = higherTop ? w.y[d] >= level : w.y[d] <= level;
        if (reached) {
            if (std::fabs(w.y[c] - w.y[d]) <= kTiny)
                return PFW_POINT{c, w.x[c], level};
            // Samples 0, 20, 10, 60 at x = 0 to 3 with level 50: the dip to 10 is skipped, c is
            // the 20 and d the 60, and x becomes 2.5.
            double x = w.x[d] + (w.x[c] - w.x[d]) * (level - w.y[d]) / (w.y[c] - w.y[d]);
            return pointNear(w, x, level);
        }
        c = d;
    }
    return pointAt(w, top);
}

}  // namespace

uint16_t measureFlank(const PFW_MEASUREPARAM& param, const Window& w, const PFW_PEAK* peaks,
                      int lastPeak, const FlankChoice& flank, PFW_POINTS& out)
{
    const PFW_PEAK& peak = peaks[flank.peak];
    int top = flank.left ? peak.leftTop : peak.rightTop;
    int foot = flank.left ? peak.leftFoot : peak.rightFoot;
    // Without a foot the flank is taken to run to the window's border; a missing top has no such
    // substitute.
    if (foot < 0)
        foot = flank.left ? 0 : w.last();
    if (top < 0 || top > w.last() || foot > w.last())
        return PFW_STATUS_NO_FLANK;
    out = PFW_POINTS{};
    if (param.method == PFW_METHOD_EDGE_LINE) {
        if (uint16_t status = edgeLinePoints(w, peaks, lastPeak, flank, top, foot, out))
            return status;
        double t = flank.threshold * 0.01;
        out.edge = pointNear(w, out.top.x + t * (out.foot.x - out.top.x),
                             out.top.y + t * (out.foot.y - out.top.y));
        return PFW_STATUS_OK;
    }
    out.top = pointAt(w, top);
    out.foot = pointAt(w, foot);
    out.edge = edgeAlongProfile(w, top, foot, flank.threshold);
    return PFW_STATUS_OK;
}

void shiftPoints(PFW_POINTS& points, int offset, bool withBase)
{
    points.top.index += offset;
    points.edge.index += offset;
    points.foot.index += offset;
    if (withBase)
        points.base.index += offset;
}

}  // namespace pfw
