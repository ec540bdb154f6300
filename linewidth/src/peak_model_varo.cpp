// The second peak finder: flanks found at level crossings (level mode 1) or
// by their height (level mode 2) and fixed at the extremum tops; every peak
// must be found. Feet are placed after the model.

#include "extrema.h"
#include "peak_model.h"

#include <cmath>

namespace pfw {

namespace {

// Places tops and crossings peak by peak, writing straight into the caller's array. Within a peak
// the left flank must come first, because the right search starts at leftTop and measures the
// width from it. Between peaks position_ carries the search on, so one peak's right flank decides
// where the next one's left flank may begin. The first flank that cannot be found ends the whole
// run.
class TopFinder {
public:
    TopFinder(const PFW_MEASUREPARAM& param, const Window& w, std::vector<PFW_PEAK>& peaks)
        : p_(param), w_(w), peaks_(peaks), method4_(param.method == PFW_METHOD_LEVEL_FOOT)
    {
        // Level mode 1 uses the percentages as absolute levels, mode 2 as flank heights. For a
        // window from 10 to 110 with 20 and 70 percent, the levels are 30 and 80, the heights 20
        // and 70.
        lower_ = w.minimum + w.range() * param.lowerPercent * 0.01;
        upper_ = w.minimum + w.range() * param.upperPercent * 0.01;
        leftHeight_ = w.range() * param.lowerPercent * 0.01;
        rightHeight_ = w.range() * param.upperPercent * 0.01;
    }

    bool run()
    {
        for (size_t i = 0; i < peaks_.size(); ++i) {
            bool found = p_.levelMode == 1 ? crossingLeft(i) && crossingRight(i)
                                           : heightLeft(i) && heightRight(i);
            if (!found)
                return false;
        }
        return true;
    }

private:
    // Distance of a new top from the previous peak's right top: the gap
    // within a period or between periods.
    bool farEnough(size_t i, int top) const
    {
        if (i == 0)
            return true;
        // The first peak of a period is measured against the last peak of the period before: with
        // E = 2, peak 1 uses minPeakGap and peak 2 uses minPeriodGap.
        bool samePeriod = i % size_t(p_.peaksPerPeriod) != 0;
        double least = samePeriod ? p_.minPeakGap : p_.minPeriodGap;
        // Subtracting kTiny lets a gap equal to the minimum pass despite rounding.
        return w_.x[top] - w_.x[peaks_[i - 1].rightTop] > least - kTiny;
    }

    bool wideEnough(const PFW_PEAK& peak, int top) const
    {
        // A peak whose two tops are the same sample has width 0 and passes only when minPeakWidth
        // is practically zero.
        return w_.x[top] - w_.x[peak.leftTop] > p_.minPeakWidth - kTiny;
    }

    bool crossingLeft(size_t i)
    {
        PFW_PEAK& peak = peaks_[i];
        int kind = peak.kind;
        int begin = position_;
        for (;;) {
            // Both flanks of a maximum are taken at the lower level, both flanks of a minimum at
            // the upper one.
            int cross = kind != 0 ? crossing(w_, begin, lower_, true)
                                  : crossing(w_, begin, upper_, false);
            if (cross < 0)
                return false;
            int top = nextMark(w_.map, markOf(kind), cross, w_.last());
            if (top < 0)
                return false;
            if (method4_)
                top = climbTop(w_, kind, top, +1, w_.last());
            // The crossing is tested, but a rejection resumes from the top, so the profile has to
            // cross the level again before another candidate arises.
            if (onBackground(p_, w_, cross, true, kind)) {
                begin = top;
                continue;
            }
            if (!farEnough(i, top)) {
                begin = top + 1;
                continue;
            }
            peak.leftCross = cross;
            peak.leftTop = top;
            return true;
        }
    }

    bool crossingRight(size_t i)
    {
        PFW_PEAK& peak = peaks_[i];
        int kind = peak.kind;
        int begin = peak.leftTop;
        for (;;) {
            int cross = kind != 0 ? crossing(w_, begin, lower_, false)
                                  : crossing(w_, begin, upper_, true);
            if (cross < 0)
                return false;
            // Looking back from the crossing gives the last extremum of the peak, while leftTop is
            // near its first; a peak with two humps thus gets one top on each.
            int top = prevMark(w_.map, markOf(kind), cross, peak.leftCross);
            if (top < 0)
                return false;
            if (method4_)
                top = climbTop(w_, kind, top, -1, peak.leftTop);
            // Rejection moves on to the next crossing and widens the peak over the dip. With humps
            // at x = 10 and 14, a dip through the level between them and minPeakWidth 3, the first
            // crossing gives width 0 and the second gives 4.
            if (onBackground(p_, w_, cross, false, kind) || !wideEnough(peak, top)) {
                begin = cross + 1;
                continue;
            }
            peak.rightCross = cross;
            peak.rightTop = top;
            // The next search may start on this very sample, so with equal levels a following
            // minimum can share the crossing.
            position_ = cross;
            return true;
        }
    }

    bool heightLeft(size_t i)
    {
        PFW_PEAK& peak = peaks_[i];
        int kind = peak.kind;
        int begin = position_;
        for (;;) {
            int top = nextMark(w_.map, markOf(kind), begin, w_.last());
            if (top < 0)
                return false;
            // The foot is not sought before `begin`; without an opposite extremum there, `begin`
            // itself serves as the foot.
            int foot = prevMark(w_.map, oppositeOf(kind), top, begin);
            if (foot < 0)
                foot = begin;
            if (foot != top && std::fabs(w_.y[top] - w_.y[foot]) >= leftHeight_) {
                // The middle index stands in for a crossing: top 40 and foot 31 give 35. It is
                // taken before the climb, so it stays on the flank just measured.
                int cross = (top + foot) / 2;
                if (method4_)
                    top = climbTop(w_, kind, top, +1, w_.last());
                if (!onBackground(p_, w_, cross, true, kind) && farEnough(i, top)) {
                    peak.leftTop = top;
                    peak.leftCross = cross;
                    peak.leftFoot = -1;
                    return true;
                }
            }
            // Small rises are not added up. From foot 0 over top 4 and dip 3 to top 8, a required
            // height of 6 rejects 4 and then 8 - 3 = 5.
            begin = top + 1;
        }
    }

    bool heightRight(size_t i)
    {
        PFW_PEAK& peak = peaks_[i];
        int kind = peak.kind;
        int begin = peak.leftTop;
        for (;;) {
            int top = nextMark(w_.map, markOf(kind), begin, w_.last());
            if (top < 0)
                return false;
            int foot = nextMark(w_.map, oppositeOf(kind), top + 1, w_.last());
            if (foot < 0)
                foot = w_.last();
            if (std::fabs(w_.y[top] - w_.y[foot]) >= rightHeight_) {
                int cross = (top + foot) / 2;
                if (method4_)
                    top = climbTop(w_, kind, top, -1, peak.leftTop);
                if (!onBackground(p_, w_, cross, false, kind) && wideEnough(peak, top)) {
                    peak.rightTop = top;
                    peak.rightCross = cross;
                    peak.rightFoot = -1;
                    // The next left flank is measured from this foot onwards.
                    position_ = foot;
                    return true;
                }
            }
            // A fall that is too small or rejected counts as part of the peak, and the next
            // extremum of the kind beyond it is tried as right top.
            begin = foot;
        }
    }

    const PFW_MEASUREPARAM& p_;
    const Window& w_;
    std::vector<PFW_PEAK>& peaks_;
    // With method 4, tops climb to more extreme neighbours before the gap and width tests see
    // them.
    bool method4_;
    double lower_ = 0.0;
    double upper_ = 0.0;
    double leftHeight_ = 0.0;
    double rightHeight_ = 0.0;
    // Sample where the next left search starts: the last right crossing in level mode 1, the last
    // right foot in mode 2.
    int position_ = 0;
};

// Methods 1 and 3: the nearest opposite extremum on each side of the tops.
void nearestFeet(const Window& w, std::vector<PFW_PEAK>& peaks)
{
    for (PFW_PEAK& peak : peaks) {
        // A side without an opposite extremum gets a negative foot; this method reports no failure
        // for it.
        peak.leftFoot = prevMark(w.map, oppositeOf(peak.kind), peak.leftTop, 0);
        peak.rightFoot = nextMark(w.map, oppositeOf(peak.kind), peak.rightTop, w.last());
        peak.leftSteep = -1;
        peak.rightSteep = -1;
    }
}

// Method 4: walking out from the top to the window's end, the first opposite
// extremum beyond the level; else the last one seen when it is at least as
// extreme as the end sample; else the end sample.
int footBeyondLevel(const Window& w, int kind, int top, int step, double level)
{
    int end = step > 0 ? w.last() : 0;
    int lastSeen = -1;
    // The bound end + step lets the end sample itself be examined.
    for (int s = top; s != end + step; s += step) {
        if (w.map[s] != oppositeOf(kind))
            continue;
        if (kind != 0 ? w.y[s] < level : w.y[s] > level)
            return s;
        lastSeen = s;
    }
    // For a maximum with level 2 and minima 5 then 3 on the way out, an end sample of 4 gives the
    // minimum at 3, an end sample of 1 gives the end.
    if (lastSeen >= 0 && (kind != 0 ? w.y[lastSeen] <= w.y[end] : w.y[lastSeen] >= w.y[end]))
        return lastSeen;
    return end;
}

uint16_t levelFeet(const Window& w, std::vector<PFW_PEAK>& peaks)
{
    int count = int(peaks.size());
    for (int i = 0; i < count; ++i) {
        PFW_PEAK& peak = peaks[size_t(i)];
        // Each level is taken between neighbouring crossings, so all crossings must be final
        // first. Crossings 100/140 and 200/240 in a window ending at 300 give 0..100, 140..200 and
        // 240..300, the middle stretch serving both peaks.
        int left = i > 0 ? peaks[size_t(i - 1)].rightCross : 0;
        int right = i + 1 < count ? peaks[size_t(i + 1)].leftCross : w.last();
        double leftLevel = 0.0;
        double rightLevel = 0.0;
        if (!levelMean(w, left, peak.leftCross, leftLevel) ||
            !levelMean(w, peak.rightCross, right, rightLevel))
            return PFW_STATUS_NO_FLANK;
        peak.leftFoot = footBeyondLevel(w, peak.kind, peak.leftTop, -1, leftLevel);
        peak.rightFoot = footBeyondLevel(w, peak.kind, peak.rightTop, +1, rightLevel);
        peak.leftSteep = -1;
        peak.rightSteep = -1;
    }
    return PFW_STATUS_OK;
}

}  // namespace

uint16_t buildPeakModelVaro(const PFW_MEASUREPARAM& param, const Window& w,
                            std::vector<PFW_PEAK>& peaks)
{
    // An open period count is refused here, since each peak of the array must be found.
    if (uint16_t status = newPeaks(param, false, 0, peaks))
        return status;
    switch (param.levelMode) {
    case 0: {
        // Ranking gives no crossings to bound method 4's level windows.
        if (param.method == PFW_METHOD_LEVEL_FOOT)
            return PFW_STATUS_NO_FLANK;
        int complete = 0;
        if (uint16_t status = rankTops(param, w, peaks, complete))
            return status;
        // rankTops also returns OK for a broken order, so a partly filled array is caught here.
        if (complete != int(peaks.size()))
            return PFW_STATUS_NO_FLANK;
        // The fields were preset to 0, which is a valid sample index; -1 marks them as having no
        // crossing.
        for (PFW_PEAK& peak : peaks)
            peak.leftCross = peak.rightCross = -1;
        break;
    }
    case 1:
    case 2:
        if (!TopFinder(param, w, peaks).run())
            return PFW_STATUS_NO_FLANK;
        break;
    default:
        return PFW_STATUS_NO_FLANK;
    }
    switch (param.method) {
    case PFW_METHOD_DERIVATIVE_FOOT:
        // Flags of 0 leave no flank out, so one without a steepest point fails the model.
        return derivativeFeet(param, w, 0, peaks);
    case PFW_METHOD_LEVEL_FOOT:
        return levelFeet(w, peaks);
    default:
        nearestFeet(w, peaks);
        return PFW_STATUS_OK;
    }
}

}  // namespace pfw
