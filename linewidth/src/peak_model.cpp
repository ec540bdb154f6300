// The first peak finder: flanks found at level crossings (level mode 1) or
// by their height (level mode 2) and fixed at their half-height points, or
// the most extreme extrema (level mode 0).

#include "extrema.h"
#include "peak_model.h"

#include <cmath>

namespace pfw {

namespace {

// Fills the prepared peak records in one pass from left to right. For each peak leftFlank and then
// rightFlank take candidates from position_ on, reject those that are too low, too close, too
// narrow or on the background, and store the first that passes. Sides the request does not need
// are skipped.
class HalfHeightFinder {
public:
    HalfHeightFinder(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                     std::vector<PFW_PEAK>& peaks)
        : p_(param), w_(w), flags_(flags), peaks_(peaks),
          method4_(param.method == PFW_METHOD_LEVEL_FOOT)
    {
        // With minimum 50, range 200 and lowerPercent 20 the level is 90, an absolute profile
        // value; the height below is 40, a difference between top and foot.
        lower_ = w.minimum + w.range() * param.lowerPercent * 0.01;
        upper_ = w.minimum + w.range() * param.upperPercent * 0.01;
        // Level mode 2 reads the same two percentages as flank heights.
        leftHeight_ = w.range() * param.lowerPercent * 0.01;
        rightHeight_ = w.range() * param.upperPercent * 0.01;
    }

    // Walks the window once; returns the number of peaks completed before the
    // first failing search.
    int run()
    {
        int complete = 0;
        for (size_t i = 0; i < peaks_.size(); ++i) {
            // Whether the left side was searched is passed on, because rightFlank may use the left
            // results just when they were set.
            bool left = flankSearched(p_, flags_, i, true);
            if (left && !leftFlank(i))
                break;
            if (flankSearched(p_, flags_, i, false) && !rightFlank(i, left))
                break;
            complete = int(i) + 1;
        }
        return complete;
    }

private:
    bool absoluteLevels() const { return p_.levelMode == 1; }

    // From the top outward past ever lower maxima (higher minima), then the
    // first opposite extremum; the old foot when there is none.
    int refindFoot(int kind, int top, int foot, int step, int bound) const
    {
        int c = top;
        for (;;) {
            int next = step > 0 ? nextMark(w_.map, markOf(kind), c + 1, bound)
                                : prevMark(w_.map, markOf(kind), c - 1, bound);
            // For a maximum with further maxima 60, 40 and 70 outward from a top of 100, the walk
            // stops at 40, since 70 rises again. The foot is then the first minimum beyond the 40.
            if (next < 0 || !moreExtreme(1 - kind, w_.y[next], w_.y[c]))
                break;
            c = next;
        }
        int found = step > 0 ? nextMark(w_.map, oppositeOf(kind), c, bound)
                             : prevMark(w_.map, oppositeOf(kind), c, bound);
        return found >= 0 ? found : foot;
    }

    // Distance of a new peak from the previous one: the gap within a period
    // or between periods, between half-height points.
    bool farEnough(size_t i, int half) const
    {
        // The first peak has no predecessor, and a predecessor whose right side was not searched
        // has no half-height point to measure from.
        if (i == 0 || peaks_[i - 1].rightHalf < 0)
            return true;
        // With two peaks per period, peak 1 must keep minPeakGap from peak 0, while peak 2 opens a
        // new period and must keep minPeriodGap from peak 1.
        bool samePeriod = i % size_t(p_.peaksPerPeriod) != 0;
        double least = samePeriod ? p_.minPeakGap : p_.minPeriodGap;
        return w_.x[half] - w_.x[peaks_[i - 1].rightHalf] > least - kTiny;
    }

    bool leftFlank(size_t i)
    {
        PFW_PEAK& peak = peaks_[i];
        int kind = peak.kind;
        // A local start, advanced past each rejected candidate; position_ changes once a flank is
        // accepted.
        int begin = position_;
        for (;;) {
            int cross = -1;
            int top = -1;
            int foot = -1;
            if (absoluteLevels()) {
                // A maximum is entered through the lower level and a minimum through the upper
                // one. Top and foot are then the nearest fitting extrema on either side of the
                // crossing.
                cross = kind != 0 ? crossing(w_, begin, lower_, true)
                                  : crossing(w_, begin, upper_, false);
                if (cross < 0)
                    return false;
                top = nextMark(w_.map, markOf(kind), cross, w_.last());
                foot = prevMark(w_.map, oppositeOf(kind), cross, begin);
            } else {
                top = nextMark(w_.map, markOf(kind), begin, w_.last());
                if (top >= 0)
                    foot = prevMark(w_.map, oppositeOf(kind), top, begin);
            }
            if (top < 0)
                return false;
            bool footIsExtremum = foot >= 0;
            // The search start stands in for a missing foot. It need not be an extremum, so method
            // 4 does not refine it.
            if (!footIsExtremum)
                foot = begin;
            if (method4_) {
                top = climbTop(w_, kind, top, +1, w_.last());
                // Keeps the refined foot from passing the right foot of the previous peak, or the
                // search start when there is none.
                int bound = i > 0 && peaks_[i - 1].rightFoot >= 0 ? peaks_[i - 1].rightFoot : begin;
                if (footIsExtremum)
                    foot = refindFoot(kind, top, foot, -1, bound);
            }
            // The left height must be exceeded, whereas rightFlank also accepts a height equal to
            // its limit. A foot that coincides with the top has no height at all.
            if (!absoluteLevels() &&
                (foot == top || std::fabs(w_.y[foot] - w_.y[top]) <= leftHeight_)) {
                begin = top + 1;
                continue;
            }
            int half = halfHeightSample(w_, foot, top);
            if (onBackground(p_, w_, half, true, kind) || !farEnough(i, half)) {
                begin = top + 1;
                continue;
            }
            peak.leftTop = top;
            peak.leftFoot = foot;
            peak.leftHalf = half;
            // Level mode 2 has no crossing, so the half-height sample takes its place for later
            // readers such as levelFeet.
            peak.leftCross = absoluteLevels() ? cross : half;
            // The right flank is searched from this top onward.
            position_ = top;
            return true;
        }
    }

    bool rightFlank(size_t i, bool leftSearched)
    {
        PFW_PEAK& peak = peaks_[i];
        int kind = peak.kind;
        int begin = position_;
        for (;;) {
            int cross = -1;
            int top = -1;
            int foot = -1;
            if (absoluteLevels()) {
                cross = kind != 0 ? crossing(w_, begin, lower_, false)
                                  : crossing(w_, begin, upper_, true);
                if (cross < 0)
                    return false;
                // Looks back from the crossing for the last top, no further than the left
                // crossing. A peak with several extrema can so have different left and right tops.
                top = prevMark(w_.map, markOf(kind), cross, leftSearched ? peak.leftCross : 0);
                foot = nextMark(w_.map, oppositeOf(kind), cross, w_.last());
            } else {
                top = nextMark(w_.map, markOf(kind), begin, w_.last());
                if (top >= 0)
                    foot = nextMark(w_.map, oppositeOf(kind), top + 1, w_.last());
            }
            if (top < 0)
                return false;
            bool footIsExtremum = foot >= 0;
            if (!footIsExtremum)
                foot = w_.last();
            if (method4_) {
                // The right top is moved inward, but not past the left top when that one exists.
                top = climbTop(w_, kind, top, -1, leftSearched ? peak.leftTop : 0);
                if (footIsExtremum)
                    foot = refindFoot(kind, top, foot, +1, w_.last());
            }
            if (!absoluteLevels() && std::fabs(w_.y[top] - w_.y[foot]) < rightHeight_) {
                // Going on behind the rejected foot lets the peak extend to a later flank; its
                // left side stays as found.
                begin = foot + 1;
                continue;
            }
            int half = halfHeightSample(w_, foot, top);
            // The width runs between the two half-height points and can be tested just when the
            // left one was found.
            bool tooNarrow = leftSearched &&
                             w_.x[half] - w_.x[peak.leftHalf] <= p_.minPeakWidth - kTiny;
            if (onBackground(p_, w_, half, false, kind) || tooNarrow) {
                begin = foot + 1;
                continue;
            }
            peak.rightTop = top;
            peak.rightFoot = foot;
            peak.rightHalf = half;
            peak.rightCross = absoluteLevels() ? cross : half;
            // The next peak starts its search on this foot, so two neighbours of the same kind can
            // share it.
            position_ = foot;
            return true;
        }
    }

    const PFW_MEASUREPARAM& p_;
    const Window& w_;
    uint32_t flags_;
    // Sized by the caller before run; the finder writes into the records and does not add or
    // remove any.
    std::vector<PFW_PEAK>& peaks_;
    bool method4_;
    double lower_ = 0.0;
    double upper_ = 0.0;
    double leftHeight_ = 0.0;
    double rightHeight_ = 0.0;
    // Window index where the next flank search begins: the left top after a left flank, the right
    // foot after a right one.
    int position_ = 0;
};

// Method 4: each foot placed again at the first opposite extremum (walking
// out from the top, not beyond the foot found so far) that lies beyond the
// base level of its side.
uint16_t levelFeet(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                   std::vector<PFW_PEAK>& peaks)
{
    int count = int(peaks.size());
    for (int i = 0; i < count; ++i) {
        PFW_PEAK& peak = peaks[size_t(i)];
        int kind = peak.kind;
        // For a maximum this asks for a minimum below the level. With level 12 and minima 30, 15
        // and 8 met on the way out, the foot goes to the 8; if none qualifies before the old foot,
        // the old foot stays.
        auto beyond = [&](int s, double level) {
            return w.map[s] == oppositeOf(kind) &&
                   (kind != 0 ? w.y[s] < level + kTiny : w.y[s] > level - kTiny);
        };
        double level = 0.0;
        if (flankSearched(param, flags, size_t(i), true) && peak.leftTop >= 0) {
            // The level is averaged from the previous peak's right half-height point, or the
            // window start, to this peak's left one. Feet play no part in it, so feet already
            // moved for earlier peaks do not influence later ones.
            int a = i > 0 && peaks[size_t(i - 1)].rightHalf >= 0 ? peaks[size_t(i - 1)].rightHalf : 0;
            if (!levelMean(w, a, peak.leftHalf, level))
                return PFW_STATUS_NO_FLANK;
            for (int s = peak.leftTop; s >= 0 && s >= peak.leftFoot; --s) {
                if (beyond(s, level)) {
                    peak.leftFoot = s;
                    break;
                }
            }
        }
        if (flankSearched(param, flags, size_t(i), false) && peak.rightTop >= 0) {
            // The mirror case runs from the right crossing to the next peak's left half-height
            // point, or to the window's end.
            int b = i + 1 < count && peaks[size_t(i + 1)].leftHalf >= 0 ? peaks[size_t(i + 1)].leftHalf
                                                                         : w.last();
            if (!levelMean(w, peak.rightCross, b, level))
                return PFW_STATUS_NO_FLANK;
            for (int s = peak.rightTop; s <= w.last() && s <= peak.rightFoot; ++s) {
                if (beyond(s, level)) {
                    peak.rightFoot = s;
                    break;
                }
            }
        }
    }
    return PFW_STATUS_OK;
}

// Level mode 0: tops by rank, feet at the nearest opposite extrema.
uint16_t rankedModel(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                     std::vector<PFW_PEAK>& peaks, int& complete)
{
    if (uint16_t status = rankTops(param, w, peaks, complete))
        return status;
    // A foot stays -1 when no opposite extremum lies on that side; measureFlank later puts the
    // window border in its place for the methods that work on the profile.
    for (int i = 0; i < complete; ++i) {
        PFW_PEAK& peak = peaks[size_t(i)];
        if (flankSearched(param, flags, size_t(i), true))
            peak.leftFoot = prevMark(w.map, oppositeOf(peak.kind), peak.leftTop, 0);
        if (flankSearched(param, flags, size_t(i), false))
            peak.rightFoot = nextMark(w.map, oppositeOf(peak.kind), peak.rightTop, w.last());
    }
    return PFW_STATUS_OK;
}

}  // namespace

uint16_t buildPeakModel(const PFW_MEASUREPARAM& param, const Window& w, uint32_t flags,
                        std::vector<PFW_PEAK>& peaks)
{
    // The records must exist before the search, because the finder loops over their number.
    if (uint16_t status = newPeaks(param, true, -1, peaks))
        return status;
    int complete = 0;
    switch (param.levelMode) {
    case 0:
        // Ranking needs a fixed period count; method 4's level windows need
        // the half-height points that ranking does not give.
        if (param.periods == -1 || param.method == PFW_METHOD_LEVEL_FOOT)
            return PFW_STATUS_NO_FLANK;
        if (uint16_t status = rankedModel(param, w, flags, peaks, complete))
            return status;
        break;
    case 1:
    case 2:
        complete = HalfHeightFinder(param, w, flags, peaks).run();
        break;
    default:
        return PFW_STATUS_NO_FLANK;
    }
    // Peaks of an unfinished search are dealt with before the feet are refined, so the steps below
    // work on the final set of neighbours.
    if (uint16_t status = keepCompletePeriods(param, complete, peaks))
        return status;
    if (param.method == PFW_METHOD_DERIVATIVE_FOOT)
        return derivativeFeet(param, w, flags, peaks);
    if (param.method == PFW_METHOD_LEVEL_FOOT)
        return levelFeet(param, w, flags, peaks);
    // The remaining methods use the feet exactly as the search left them.
    return PFW_STATUS_OK;
}

}  // namespace pfw
