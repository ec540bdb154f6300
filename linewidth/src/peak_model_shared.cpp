/*
 * Creates the peak array and supplies the steps that place tops and feet in it. newPeaks must run
 * first, since the others read each peak's kind and write into the array it sized. Tops come from
 * ranking extrema or from flank searches built on crossing, onBackground and climbTop.
 * derivativeFeet works outward from finished tops, so it has to follow them.
 */
#include "extrema.h"
#include "peak_model.h"

#include <cmath>

namespace pfw {

namespace {

// Periods allocated while the count is open: with E = 2 the array starts at 256 peaks, and
// keepCompletePeriods cuts it down. flankSearched derives its last peak from the same number.
constexpr int kOpenPeriods = 128;

// Exchange sort: every later entry for which `before` holds is swapped into
// the place being filled.
template <typename Before>
void exchangeSort(std::vector<int>& list, Before before)
{
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (before(list[j], list[i]))
                std::swap(list[i], list[j]);
}

// The `count` most extreme extrema of one kind, in position order; false
// when there are fewer.
bool mostExtreme(const Window& w, int kind, size_t count, std::vector<int>& chosen)
{
    chosen.clear();
    for (int i = 0; i < w.m; ++i)
        if (w.map[i] == markOf(kind))
            chosen.push_back(i);
    // Most extreme first, so that the resize keeps the right ones. Maxima of height 7, 5, 9 at
    // samples 10, 20, 30 with count 2 sort to 30, 10, 20, are cut to 30, 10 and return as 10, 30.
    exchangeSort(chosen, [&](int a, int b) { return kind != 0 ? w.y[a] > w.y[b] : w.y[a] < w.y[b]; });
    if (chosen.size() < count)
        return false;
    chosen.resize(count);
    exchangeSort(chosen, [](int a, int b) { return a < b; });
    return true;
}

}  // namespace

uint16_t newPeaks(const PFW_MEASUREPARAM& param, bool openCount, int32_t unset,
                  std::vector<PFW_PEAK>& peaks)
{
    int e = param.peaksPerPeriod;
    int p = param.periods;
    // The limit of 32 keeps the shift of edgePattern below at 31 or less.
    if (e < 1 || e > 32 || !(p >= 1 || (openCount && p == -1)))
        return PFW_STATUS_NO_FLANK;
    if (p == -1)
        p = kOpenPeriods;
    peaks.assign(size_t(p) * size_t(e), PFW_PEAK{});
    for (size_t i = 0; i < peaks.size(); ++i) {
        PFW_PEAK& peak = peaks[i];
        // Bit j gives the kind of peak j in each period: E = 3 with bits 0 and 2 set gives 1, 0,
        // 1, 1, 0, 1 over two periods.
        peak.kind = int32_t((param.edgePattern >> (i % size_t(e))) & 1u);
        for (int32_t* field : {&peak.leftTop, &peak.leftCross, &peak.leftHalf, &peak.leftFoot,
                               &peak.leftSteep, &peak.rightTop, &peak.rightCross, &peak.rightHalf,
                               &peak.rightFoot, &peak.rightSteep})
            *field = unset;
    }
    return PFW_STATUS_OK;
}

uint16_t rankTops(const PFW_MEASUREPARAM& param, const Window& w, std::vector<PFW_PEAK>& peaks,
                  int& complete)
{
    int32_t perMaxima = 0;
    int32_t perMinima = 0;
    pfwGetMinMaxCount(&param, &perMaxima, &perMinima);
    size_t periods = size_t(param.periods);
    std::vector<int> maxima;
    std::vector<int> minima;
    // The counts match the kinds newPeaks laid out, so the two running indices below stay inside
    // their lists. P = -1 wraps to a huge count and ends here.
    if (!mostExtreme(w, 1, periods * size_t(perMaxima), maxima) ||
        !mostExtreme(w, 0, periods * size_t(perMinima), minima))
        return PFW_STATUS_NO_FLANK;
    size_t nextMaximum = 0;
    size_t nextMinimum = 0;
    complete = 0;
    for (PFW_PEAK& peak : peaks) {
        int top = peak.kind != 0 ? maxima[nextMaximum++] : minima[nextMinimum++];
        // Maxima 10, 50 and minima 5, 30 for a maximum-minimum pattern place 10, then meet 5 and
        // stop with complete = 1. The status is still OK, so the caller must check `complete`.
        if (complete > 0 && top < peaks[size_t(complete - 1)].leftTop)
            break;
        peak.leftTop = top;
        peak.rightTop = top;
        ++complete;
    }
    return PFW_STATUS_OK;
}

int crossing(const Window& w, int from, double level, bool upward)
{
    for (int s = from < 0 ? 0 : from; s < w.last(); ++s) {
        // The level belongs to the arriving sample, so a touch counts once: for 1, 3, 5 and level
        // 3 upwards, s = 0 matches and s = 1 does not.
        if (upward ? (w.y[s] < level && level <= w.y[s + 1])
                   : (w.y[s] > level && level >= w.y[s + 1]))
            return s;
    }
    return -1;
}

bool onBackground(const PFW_MEASUREPARAM& param, const Window& w, int at, bool left, int kind)
{
    double width = left ? param.leftBkgWidth : param.rightBkgWidth;
    int32_t percent = left ? param.leftBkgPercent : param.rightBkgPercent;
    int32_t rising = left ? kind : 1 - kind;
    // A width of practically zero switches the background test off for this side.
    if (std::fabs(width) <= kTiny)
        return false;
    return pfwCheckBkg(w.x, w.y, uint32_t(w.m), uint32_t(at), width, percent, rising, w.minimum,
                       w.maximum) == 1;
}

int climbTop(const Window& w, int kind, int top, int step, int bound)
{
    for (;;) {
        int next = step > 0 ? nextMark(w.map, markOf(kind), top + 1, bound)
                            : prevMark(w.map, markOf(kind), top - 1, bound);
        // A less extreme neighbour ends the climb even if a better one lies behind it: from 5
        // through 7, 6, 9 the top stays at 7.
        if (next < 0 || !moreExtreme(kind, w.y[next], w.y[top]))
            return top;
        top = next;
    }
}

namespace {

// The foot of one flank of method 2: the lowest (kind 1) or highest sample
// between the top and the mirror of the top about the steepest point.
int mirroredFoot(const Window& w, int kind, int top, int steep, int step)
{
    int bound = step > 0 ? w.last() : 0;
    // Twice the distance from top to steepest point; kTiny keeps rounding from adding a sample.
    // With the top at x = 10 and the steepest point at 7, the walk ends at x = 4 or the first
    // sample past it.
    double reach = 2.0 * std::fabs(w.x[steep] - w.x[top]) - kTiny;
    int q = top;
    while (q != bound && std::fabs(w.x[top] - w.x[q]) < reach)
        q += step;
    int foot = top;
    for (int s = top; ; s += step) {
        if (moreExtreme(1 - kind, w.y[s], w.y[foot]))
            foot = s;
        if (s == q)
            break;
    }
    return foot;
}

}  // namespace

bool flankSearched(const PFW_MEASUREPARAM& param, uint32_t flags, size_t peak, bool left)
{
    if (left)
        return !(peak == 0 && (flags & PFW_FLAG_NO_FIRST_LEFT) != 0);
    size_t periods = param.periods == -1 ? size_t(kOpenPeriods) : size_t(param.periods);
    size_t lastPeak = periods * size_t(param.peaksPerPeriod) - 1;
    return !(peak == lastPeak && (flags & PFW_FLAG_NO_LAST_RIGHT) != 0);
}

uint16_t derivativeFeet(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                        std::vector<PFW_PEAK>& peaks)
{
    for (size_t i = 0; i < peaks.size(); ++i) {
        PFW_PEAK& peak = peaks[i];
        int kind = peak.kind;
        bool left = flankSearched(param, flags, i, true);
        bool right = flankSearched(param, flags, i, false);
        if (left && peak.leftTop >= 0) {
            // Steepest rise before a maximum: a derivative maximum.
            int steep = prevMark(w.derivativeMap, markOf(kind), peak.leftTop, 0);
            if (steep < 0)
                return PFW_STATUS_NO_FLANK;
            peak.leftSteep = steep;
            peak.leftFoot = mirroredFoot(w, kind, peak.leftTop, steep, -1);
        }
        if (right && peak.rightTop >= 0) {
            // The right flank of a maximum falls, so its steepest point is a derivative minimum,
            // hence the opposite mark.
            int steep = nextMark(w.derivativeMap, oppositeOf(kind), peak.rightTop, w.last());
            if (steep < 0)
                return PFW_STATUS_NO_FLANK;
            peak.rightSteep = steep;
            peak.rightFoot = mirroredFoot(w, kind, peak.rightTop, steep, +1);
        }
    }
    return PFW_STATUS_OK;
}

uint16_t keepCompletePeriods(const PFW_MEASUREPARAM& param, int completePeaks,
                             std::vector<PFW_PEAK>& peaks)
{
    int e = param.peaksPerPeriod;
    // The division drops a partial period: 7 peaks with E = 3 make 2 periods, and an open count
    // keeps 6 peaks.
    int periods = completePeaks / e;
    if (param.periods == -1) {
        if (periods == 0)
            return PFW_STATUS_NO_FLANK;
        peaks.resize(size_t(periods) * size_t(e));
        return PFW_STATUS_OK;
    }
    return periods == param.periods ? PFW_STATUS_OK : PFW_STATUS_NO_FLANK;
}

}  // namespace pfw
