// What is derived from a slot's values and view: data and display ranges,
// axis ticks, overlay geometry and the graph's logical coordinates.
#include <algorithm>
#include <cmath>

#include "module.h"
#include "slots.h"
#include "zylmath/zylmath.h"
#include "zylutil/messages.h"

namespace spectra_slot_ranges {

// The floor used for logarithmic display: the low end when it is above 0,
// else half of each smaller positive value, starting from the high end.
double positiveFloor(const std::vector<double>& values, double low, double high) {
    if (low > 0) return low;
    double floor = high;
    // Each hit halves, so the result depends on the order yet never exceeds a positive value: with
    // high 10, the values 4, 3 give 2, because 3 is no longer below 2.
    for (double v : values)
        if (v > 0 && v < floor) floor = v / 2;
    return floor;
}


}  // namespace spectra_slot_ranges

LONG vurTruncate(double v) {
    if (!std::isfinite(v)) return 0;
    // Casting a double outside the LONG range is undefined, so the clamp must come before the
    // cast. Both bounds are exact as doubles.
    return static_cast<LONG>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Derives the y display range from all values, not just the displayed channels. Bit 1 of flags
// also renews the data range in the header; without it, yBase and yFullRange build on the data
// range stored earlier.
BOOL vurUpdateRanges(tagSPCSLOT& slot, DWORD flags) {
    if (slot.values.empty()) {
        OutOfMemoryError();
        return FALSE;
    }
    const DWORD n = static_cast<DWORD>(slot.values.size());
    const double low = vurArrayMin(slot.values.data(), n, nullptr);
    const double high = vurArrayMax(slot.values.data(), n, nullptr);
    if (flags & 1) {
        // The header keeps the true data maximum; only the display range is
        // widened below when the values give it no height.
        slot.header.dataMinimum = low;
        slot.header.dataMaximum = high;
        slot.dataFloor = spectra_slot_ranges::positiveFloor(slot.values, low, high);
    }
    slot.yMinimum = low;
    slot.yMaximum = high;
    slot.yFloor = std::min(1.0, spectra_slot_ranges::positiveFloor(slot.values, low, high));
    // Gives the range a height for both kinds of axis. The values 0 and 1 make yFloor 1, equal to
    // the maximum, and log10(1) = 0 would leave a log axis no length; the maximum becomes 2.
    if (slot.yMaximum == slot.yMinimum || slot.yMaximum == slot.yFloor) slot.yMaximum += 1.0;
    slot.yBase = slot.header.dataMinimum < 0 ? slot.header.dataMinimum : 0;
    slot.yFullRange = std::max(slot.header.dataMaximum, slot.yMaximum) - slot.yBase;
    // The visible share of the full range in thousandths, at least 1. If all values are 5, the
    // range is 5 to 6, yBase 0 and yFullRange 6, so the page is 166.
    slot.yPage = std::max<LONG>(1, vurTruncate((slot.yMaximum - slot.yMinimum) / slot.yFullRange * 1000));
    vurRebindCursorInfo();
    return TRUE;
}

// Rounds a quarter of the span to 1, 2, 5 or 10 times a power of ten. A span of 100 gives d = 25,
// p = 10 and r = 2.5, hence a distance of 20.
double vurTickDistance(double span) {
    double d = span * 0.25;
    // Written as a negation so that NaN is caught along with zero and negative spans, which log10
    // below could not handle.
    if (!(d >= 1e-38)) d = 1e-38;
    const double k = std::floor(std::log10(d));
    const double p = std::pow(10.0, k);
    const double r = d / p;
    const double factor = r < 1.5 ? 1 : r < 3.5 ? 2 : r < 7.5 ? 5 : 10;
    return p * factor;
}

// Bit 1 of flags computes the x ticks, bit 2 the y ticks; bit 8 keeps the y range from being
// widened to whole ticks. The y part divides by yFullRange, so vurUpdateRanges has to run first.
void vurCalcTicks(tagSPCSLOT& slot, DWORD flags) {
    if (flags & 1) {
        const double span = vurChannelToX(slot.header, slot.last) - vurChannelToX(slot.header, slot.first);
        const double d = vurTickDistance(span);
        // With a single displayed channel the span is 0, and the channel step serves as the tick
        // distance.
        slot.xTick = span > 0 && d > 0 ? d : slot.header.xStep;
    }
    if (flags & 2) {
        const double t = vurTickDistance(slot.yMaximum - slot.yMinimum);
        slot.yTick = t;
        if (!(flags & 8) && t > 0) {
            // Moves the maximum up to a multiple of the tick: for a range of 3 to 97, t is 20 and
            // 97 - 17 + 20 gives 100. A maximum already on a positive multiple still gains a full
            // tick.
            double maximum = slot.yMaximum - std::fmod(slot.yMaximum, t) + t;
            if (maximum < 0) maximum -= t;
            slot.yMaximum = maximum;
            if (slot.yMinimum >= 0) {
                slot.yMinimum = slot.yMinimum - std::fmod(slot.yMinimum, t);
            } else {
                // fmod keeps the sign of its first argument, so the extra - t is what moves a
                // negative minimum downwards: -3 with a tick of 20 becomes -3 - 20 + 3 = -20.
                slot.yMinimum = slot.yMinimum - t - std::fmod(slot.yMinimum, t);
            }
        }
        // The scroll origin stays at or below the y minimum, and the position
        // counts from it as the view's scrolling does.
        if (slot.yMinimum < slot.yBase) slot.yBase = slot.yMinimum;
        slot.yScroll = vurTruncate((slot.yMinimum - slot.yBase) / slot.yFullRange * 1000);
        slot.yPage = std::max<LONG>(1, vurTruncate((slot.yMaximum - slot.yMinimum) / slot.yFullRange * 1000));
    }
}

void vurCopyViewRange(tagSPCSLOT& target, const tagSPCSLOT& source) {
    target.first = source.first;
    target.last = source.last;
    target.count = source.count;
    target.logMode = source.logMode;
    // The y range is not copied but computed from the target's own values in the channels just
    // taken over.
    vurAutoScaleY(&target);
}

// Fits the y range to the displayed channels only and leaves the header's data range alone. Null
// stands for the active slot, and the graph is redrawn only when that slot is the one scaled.
void vurAutoScaleY(tagSPCSLOT* slot) {
    const bool active = !slot || slot == vurActiveSlot();
    if (!slot) slot = vurActiveSlot();
    if (!slot || !slot->inUse) return;
    if (slot->values.empty() || slot->first < 0 || slot->last < slot->first ||
        static_cast<size_t>(slot->last) >= slot->values.size()) {
        if (slot->values.empty()) OutOfMemoryError();
        return;
    }
    const double* shown = slot->values.data() + slot->first;
    const DWORD n = static_cast<DWORD>(slot->last - slot->first + 1);
    double low = vurArrayMin(shown, n, nullptr), high = vurArrayMax(shown, n, nullptr);
    // Nearly flat data would give a range without height. All values at 50 give a maximum of 55,
    // and values at or below 0 give 1, before vurCalcTicks widens the range further.
    if (high - low < 1e-10) high = high <= 1e-10 ? 1.0 : 1.1 * high;
    slot->yMinimum = low;
    slot->yMaximum = high;
    vurCalcTicks(*slot, 3);
    if (active) vurInvalidateGraph(16);
}

void vurCalcOverlayX(tagSPCSLOT& a, DWORD entry) {
    if (entry >= SPC_OVERLAYS) return;
    tagSPCOVERLAY& e = a.overlays[entry];
    // A free entry holds -1, which has to be tested before the cast, since as a WORD it would
    // become 0xFFFF.
    const tagSPCSLOT* b = e.slotIndex >= 0 ? vurSlot(static_cast<WORD>(e.slotIndex)) : nullptr;
    if (!b) return;
    // With a running from 0 to 100, b starting at 0 with span 50 and factor 1, the limits are -50
    // and 100, the extent 150 and the scale 20000 / 150 = 133.3.
    e.xLower = std::min(a.header.xStart - e.xFactor * b->header.xSpan, e.xFactor * b->header.xStart);
    e.xUpper = std::max(a.header.xEnd, e.xFactor * b->header.xStart);
    e.xExtent = e.xUpper - e.xLower;
    e.xScale = e.xExtent != 0 ? 20000 / e.xExtent : 0;
    e.xPage = std::min(e.xFactor * b->header.xSpan, a.count * a.header.xStep);
}

void vurCalcOverlayY(tagSPCSLOT& a, DWORD entry) {
    if (entry >= SPC_OVERLAYS) return;
    tagSPCOVERLAY& e = a.overlays[entry];
    const tagSPCSLOT* b = e.slotIndex >= 0 ? vurSlot(static_cast<WORD>(e.slotIndex)) : nullptr;
    if (!b) return;
    // The height of b's data after scaling. It comes from the header's data range, so that must be
    // current in both slots, while yPage uses the displayed range of a.
    const double r = (b->header.dataMaximum - b->header.dataMinimum) * e.yFactor;
    e.yLower = std::min(a.header.dataMinimum - r, e.yFactor * b->header.dataMinimum);
    e.yUpper = std::max(a.header.dataMaximum, e.yFactor * b->header.dataMinimum);
    e.yExtent = e.yUpper - e.yLower;
    e.yScale = e.yExtent != 0 ? 20000 / e.yExtent : 0;
    e.yPage = std::min(r, a.yMaximum - a.yMinimum);
}

// On a log axis the result is units per decade, not per channel: x values from 10 to 1000 span two
// decades and give 5000. The displayed range needs more than one channel, and a log axis needs x
// values above 0.
double vurXUnitsPerChannel(const tagSPCSLOT& s) {
    if (s.logMode & SPCLOG_X) {
        const double ratio = vurChannelToX(s.header, s.last) / vurChannelToX(s.header, s.first);
        return 10000 / std::log10(ratio);
    }
    return 10000.0 / (s.last - s.first);
}

double vurYUnitsPerValue(const tagSPCSLOT& s) {
    const double lower = s.yDrawBase;
    if (s.logMode & SPCLOG_Y) {
        if (s.yMaximum > lower) return 10000 / std::log10(s.yMaximum / lower);
        // With the maximum at or below the base, the axis covers base to base + 1, so the
        // logarithm stays above 0.
        return 10000 / std::log10((lower + 1) / lower);
    }
    return 10000 / (s.yMaximum - lower);
}

LONG vurChannelToLogX(const tagSPCSLOT& s, LONG channel, double u) {
    // -1 marks a channel outside the view; displayed channels start at 0, so the two cannot be
    // confused.
    if (channel < s.first || channel > s.last) return -1;
    if (s.logMode & SPCLOG_X)
        return matRoundD(std::log10(vurChannelToX(s.header, channel) / vurChannelToX(s.header, s.first)) * u);
    return matRoundD((channel - s.first) * u);
}

LONG vurLogXToChannel(const tagSPCSLOT& s, LONG x, double u) {
    // Reverses vurChannelToLogX and needs the same u: with 5000 units per decade and a first x of
    // 10, position 5000 leads to x = 100. The channel is not limited to the displayed range.
    if (s.logMode & SPCLOG_X) return vurXToChannel(s.header, vurChannelToX(s.header, s.first) * std::pow(10.0, x / u));
    return matRoundD(x / u + s.first);
}

LONG vurValueToLogY(double v, const tagSPCSLOT& s, double u) {
    double y;
    if (s.logMode & SPCLOG_Y)
        y = std::log10(v / s.yDrawBase) * u;
    else
        y = (v - s.yMinimum) * 10000 / (s.yMaximum - s.yMinimum);
    // NaN fails both comparisons, so a negative value on a log axis also yields -1, as does 0 with
    // its infinite logarithm.
    return y >= 0 && y <= 10000 ? matRoundD(y) : -1;
}

double vurLogYToValue(LONG y, const tagSPCSLOT& s, double u) {
    if (s.logMode & SPCLOG_Y) return std::pow(10.0, y / u) * s.yDrawBase;
    return (s.yMaximum - s.yMinimum) * y * 0.0001 + s.yMinimum;
}

bool vurChannelToLogY(LONG yOffset, DWORD channel, const tagSPCSLOT& s, LONG* y, double u, double factor) {
    *y = 5000;
    double v = 0;
    if (!vurGetValue(s, channel, &v)) return false;
    const LONG logical = vurValueToLogY(v * factor, s, u);
    // On failure *y keeps the 5000 set at the start. The offset is added only after the range
    // check, so a successful result may lie outside 0 to 10000.
    if (logical == -1) return false;
    *y = logical + yOffset;
    return true;
}
