// Factor markers: the factor series, the free channels between markers,
// their order, copies between spectra and the cumulative factor.
#include "markers.h"

#include <algorithm>
#include <cstdlib>

#include "slots.h"

namespace {

// Must stay in ascending order: vurSnapFactor takes the first larger or the last smaller entry it
// meets.
constexpr double kSeries[] = {2,         5,         10,        20,        50,         100,       200,
                              500,       1000,      2000,      5000,      10000,      20000,     50000,
                              100000,    200000,    500000,    1000000,   2000000,    5000000,   10000000,
                              20000000,  50000000,  100000000, 200000000, 500000000,  1000000000};
constexpr DWORD kSeriesCount = sizeof kSeries / sizeof kSeries[0];

}  // namespace

const double* vurFactorSeries(DWORD* count) {
    if (count) *count = kSeriesCount;
    return kSeries;
}

// A value of the series is kept. Otherwise the direction of the change decides: 30 typed over 20
// gives 50, typed over 50 gives 20. Beyond the ends the last or first entry is used.
double vurSnapFactor(double typed, double previous) {
    for (double f : kSeries)
        if (f == typed) return typed;
    if (typed > previous) {
        for (double f : kSeries)
            if (f > typed) return f;
        return kSeries[kSeriesCount - 1];
    }
    for (DWORD i = kSeriesCount; i-- > 0;)
        if (kSeries[i] < typed) return kSeries[i];
    return kSeries[0];
}

void vurSortMarkers(tagSPCSLOT& slot) {
    std::stable_sort(slot.markers.begin(), slot.markers.end(),
                     [](const tagSPCMARKER& a, const tagSPCMARKER& b) { return a.channel < b.channel; });
}

// One pass is enough only with markers sorted by channel, as each push to the right is tested
// against the next marker. With markers at 100 and 107, channel 98 moves to 105 and then to 112. A
// skip of -1 leaves out no marker.
LONG vurFreeChannelRight(const tagSPCSLOT& slot, LONG channel, LONG skip, LONG fallback) {
    const LONG start = channel;
    bool blocked = false;
    for (size_t i = 0; i < slot.markers.size(); ++i) {
        if (static_cast<LONG>(i) == skip) continue;
        if (std::abs(channel - slot.markers[i].channel) < SPCMARKER_MIN_DISTANCE) {
            channel = slot.markers[i].channel + SPCMARKER_MIN_DISTANCE;
            blocked = true;
        }
    }
    if (channel <= slot.last) return channel;
    return blocked && fallback == start ? -1 : fallback;
}

// The mirror of vurFreeChannelRight, so it walks from the last marker down: with markers at 100
// and 107, channel 109 moves to 102 and then to 95.
LONG vurFreeChannelLeft(const tagSPCSLOT& slot, LONG channel, LONG skip, LONG fallback) {
    const LONG start = channel;
    bool blocked = false;
    for (size_t i = slot.markers.size(); i-- > 0;) {
        if (static_cast<LONG>(i) == skip) continue;
        if (std::abs(channel - slot.markers[i].channel) < SPCMARKER_MIN_DISTANCE) {
            channel = slot.markers[i].channel - SPCMARKER_MIN_DISTANCE;
            blocked = true;
        }
    }
    if (channel >= slot.first) return channel;
    return blocked && fallback == start ? -1 : fallback;
}

void vurCopyMarkers(tagSPCSLOT& target, const tagSPCSLOT& source) {
    if (source.markers.empty()) return;
    target.markers.clear();
    target.header.markerCount = 0;
    const double first = target.header.xStart;
    const double last = vurChannelToX(target.header, static_cast<LONG>(target.header.channels) - 1);
    for (tagSPCMARKER marker : source.markers) {
        // The upper bound is the x of the last channel itself, and a marker exactly there is left
        // out.
        if (marker.x < first || marker.x >= last) continue;
        marker.channel = vurXToChannel(target.header, marker.x);
        // The x is taken again from the found channel, so that both fields agree on the target's
        // axis.
        marker.x = vurChannelToX(target.header, marker.channel);
        target.markers.push_back(marker);
        ++target.header.markerCount;
    }
}

double vurMarkerFactorAt(const tagSPCSLOT& slot, LONG channel) {
    double factor = 1.0;
    for (const tagSPCMARKER& m : slot.markers) {
        // Stopping here relies on the sorted order. With first channel 100 and factors 2 at 100, 5
        // at 200 and 10 at 300, channel 250 gives 5 and channel 300 gives 50.
        if (m.channel > channel) break;
        if (m.channel > slot.first) factor *= m.factor;
    }
    return factor;
}
