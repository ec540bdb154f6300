// What part of a spectrum the graph shows: the displayed channels, the y
// display range, the logarithmic axes, zooming in steps, the one stored
// view and the y scroll state that follows the y range.
#include <algorithm>
#include <cmath>

#include "graph_tools.h"
#include "hosa/commands.h"
#include "slots.h"

namespace spectra_scaling {

// The view as stored by vurStoreView (one for the module).
struct StoredView {
    // False until the first vurStoreView; vurRestoreView refuses as long as it is.
    bool stored = false;
    LONG first = 0, last = 0;
    DWORD count = 0;
    double yMinimum = 0, yMaximum = 0;
    WORD logMode = 0;
};

// The one instance is created at the first call, and storing and restoring both reach it through
// this reference.
StoredView& storedView() {
    static StoredView view;
    return view;
}

// The slot of an exported function's number (0 the active one); null for
// a number above the slot count or a slot not in use.
tagSPCSLOT* usedSlot(WORD number, WORD* index) {
    if (!vurTableExists() || number > vurSlotCount()) return nullptr;
    // Numbers count from 1: 3 means index 2, while 0 takes the active slot.
    const WORD i = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    tagSPCSLOT* s = vurSlot(i);
    // Guarantees at least one channel and a value for each, so callers may index up to channels -
    // 1 without checking again.
    if (!s || !s->inUse || s->header.channels == 0 || s->values.size() < s->header.channels) return nullptr;
    if (index) *index = i;
    return s;
}

tagSPCSLOT* activeSlot() { return usedSlot(0, nullptr); }

bool isActive(WORD index) { return index == vurActiveIndex(); }

// The view commands and scroll bars follow the active slot.
void refreshBars(WORD index) {
    if (isActive(index)) vurEnableViewCommands(true);
}

LONG channels(const tagSPCSLOT& s) { return static_cast<LONG>(s.header.channels); }

// Keeps the three fields consistent. Both ends are included: 10 to 19 is a count of 10.
void setRange(tagSPCSLOT& s, LONG first, LONG last) {
    s.first = first;
    s.last = last;
    s.count = static_cast<DWORD>(last - first + 1);
}

// Returns 0 when no value is positive, so callers must not take the result as a usable lower bound
// for a logarithmic axis without checking.
double smallestPositive(const tagSPCSLOT& s) {
    double smallest = 0;
    for (double v : s.values)
        if (v > 0 && (smallest == 0 || v < smallest)) smallest = v;
    return smallest;
}

// The overlay entry that overlay adjust mode changes: only with a current
// overlay 0 to 6 that names a slot.
tagSPCOVERLAY* adjustedOverlay(tagSPCSLOT& s) {
    if (!s.overlayEdit || s.currentOverlay < 0 || s.currentOverlay >= SPC_OVERLAYS) return nullptr;
    tagSPCOVERLAY& o = s.overlays[s.currentOverlay];
    return o.slotIndex >= 0 ? &o : nullptr;
}

// In overlay adjust mode the zoom commands change the current overlay.
bool scaleOverlay(tagSPCSLOT& s, double tagSPCOVERLAY::*factor, double by) {
    // The result says whether overlay adjust mode took the command, not whether something changed:
    // without a valid overlay it is still true, and the main view stays untouched.
    if (!s.overlayEdit) return false;
    if (tagSPCOVERLAY* o = adjustedOverlay(s)) {
        o->*factor *= by;
        vurEnableViewCommands(true);
        vurInvalidateGraph(0);
    }
    return true;
}

// The y range after a y change by a command: ticks keeping it, the scroll
// state, the y strip.
void yChanged(tagSPCSLOT& s, WORD index) {
    // Callers store the new y limits first; ticks and scroll state are both derived from them.
    vurCalcTicks(s, 10);
    vurUpdateYScroll(s);
    refreshBars(index);
    if (isActive(index)) vurInvalidateGraph(2);
}

// Shared by vurResetView and vurFullView, which do the redrawing. The logarithmic modes are left
// as they are.
void resetView(tagSPCSLOT& s) {
    setRange(s, 0, channels(s) - 1);
    s.yMinimum = s.header.dataMinimum;
    s.yMaximum = s.header.dataMaximum;
    // Constant data would give a range of no height: a spectrum of nothing but 5 is shown from 5
    // to 6. The negated test catches NaN as well.
    if (!(s.yMaximum > s.yMinimum)) s.yMaximum = s.yMinimum + 1.0;
    vurCalcTicks(s, 3);
    vurUpdateYScroll(s);
}

// Overlay factors change by this step or its reciprocal, so zooming in and then out returns to the
// start, apart from rounding.
constexpr double kStep = 1.05;

}  // namespace spectra_scaling

void vurUpdateYScroll(tagSPCSLOT& s) {
    // The scroll range starts at the lowest of zero, the data and the view, so the position below
    // cannot become negative.
    const double origin = std::min({0.0, s.header.dataMinimum, s.yMinimum});
    double full = std::max(s.header.dataMaximum - origin, s.yMaximum - origin);
    // Avoids dividing by zero below.
    if (!(full > 0)) full = 1;
    s.yBase = origin;
    s.yFullRange = full;
    // Thousandths of the full range: data from 0 to 1000 viewed from 200 to 700 give position 200,
    // page 500 and yScroll 200.
    const LONG position = vurTruncate((s.yMinimum - origin) / full * 1000);
    s.yPage = std::max<LONG>(1, vurTruncate((s.yMaximum - s.yMinimum) / full * 1000));
    // The clamp keeps position plus page within 1000, and a page larger than the whole range
    // scrolls to 0.
    s.yScroll = 1000 - std::clamp<LONG>(1000 - position, std::min<LONG>(s.yPage, 1000), 1000);
}

DWORD vurScaleX(WORD number, double xFrom, double xTo, DWORD fitY) {
    namespace sc = spectra_scaling;
    WORD index = 0;
    tagSPCSLOT* s = sc::usedSlot(number, &index);
    if (!s) return 0;
    const LONG n = sc::channels(*s);
    LONG first = vurXToChannel(s->header, xFrom);
    // A start outside the spectrum or on its last channel falls back to channel 0, as at least one
    // channel must follow it.
    if (first < 0 || first >= n - 1) first = 0;
    LONG last = vurXToChannel(s->header, xTo);
    if (last <= first) last = first + 1;
    // Capping comes after the widening above, so a single-channel spectrum ends with last = 0
    // rather than 1.
    if (last >= n) last = n - 1;
    sc::setRange(*s, first, last);
    if (fitY) {
        vurAutoScaleY(s);
        // Needed after the fit, because the scroll state is computed from the y range.
        vurUpdateYScroll(*s);
        sc::refreshBars(index);
    } else {
        vurCalcTicks(*s, 1);
        sc::refreshBars(index);
        if (sc::isActive(index)) vurInvalidateGraph(1);
    }
    vurRefreshItem(static_cast<WORD>(index + 1));
    return 1;
}

DWORD vurScaleY(WORD number, double yMinimum, double yMaximum) {
    namespace sc = spectra_scaling;
    WORD index = 0;
    tagSPCSLOT* s = sc::usedSlot(number, &index);
    // Written as a negation so that NaN limits are refused too.
    if (!s || !(yMinimum < yMaximum)) return 0;
    // With a smallest positive value of 3, a minimum of 2 is refused and 3 accepted. The second
    // test covers data without positive values, where smallestPositive returns 0.
    if ((s->logMode & SPCLOG_Y) && !(yMinimum >= sc::smallestPositive(*s) && yMinimum > 0)) return 0;
    s->yMinimum = yMinimum;
    s->yMaximum = yMaximum;
    sc::yChanged(*s, index);
    vurRefreshItem(static_cast<WORD>(index + 1));
    return 1;
}

DWORD vurStoreView(WORD number) {
    namespace sc = spectra_scaling;
    const tagSPCSLOT* s = sc::usedSlot(number, nullptr);
    if (!s) return 0;
    sc::StoredView& v = sc::storedView();
    // The initializers go by position, so they must follow the field order of StoredView.
    v = {true, s->first, s->last, s->count, s->yMinimum, s->yMaximum, s->logMode};
    return 1;
}

DWORD vurRestoreView(WORD number) {
    namespace sc = spectra_scaling;
    WORD index = 0;
    tagSPCSLOT* s = sc::usedSlot(number, &index);
    const sc::StoredView& v = sc::storedView();
    if (!s || !v.stored) return 0;
    // The stored range may come from a longer spectrum: it is brought
    // inside this one, at least two channels wide where there are two.
    const LONG n = sc::channels(*s);
    // A view of 500 to 900 restored to 300 channels becomes 298 to 299; with a single channel both
    // ends are 0.
    const LONG first = std::clamp<LONG>(v.first, 0, std::max<LONG>(0, n - 2));
    const LONG last = std::clamp<LONG>(v.last, std::min(first + 1, n - 1), n - 1);
    sc::setRange(*s, first, last);
    s->yMinimum = v.yMinimum;
    s->yMaximum = v.yMaximum;
    s->logMode = v.logMode;
    vurCalcTicks(*s, 11);
    vurUpdateYScroll(*s);
    sc::refreshBars(index);
    if (sc::isActive(index)) {
        // The logarithmic modes came with the stored view, so the command checks have to follow
        // them.
        vurCheckViewCommands(s);
        vurInvalidateGraph(16);
    }
    vurRefreshItem(static_cast<WORD>(index + 1));
    return 1;
}

// Resets a numbered slot even in overlay adjust mode, whereas vurFullView then resets the current
// overlay instead.
DWORD vurResetView(WORD number) {
    namespace sc = spectra_scaling;
    WORD index = 0;
    tagSPCSLOT* s = sc::usedSlot(number, &index);
    if (!s) return 0;
    sc::resetView(*s);
    sc::refreshBars(index);
    if (sc::isActive(index)) vurInvalidateGraph(16);
    vurRefreshItem(static_cast<WORD>(index + 1));
    return 1;
}

void vurZoomInX() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s || sc::scaleOverlay(*s, &tagSPCOVERLAY::xFactor, sc::kStep)) return;
    // Integer arithmetic: 1000 channels lose 50, at the right end only. From 21 one is dropped,
    // while 20 stays, because 19 would fall below the limit.
    const DWORD drop = s->count * 5 / 100;
    if (drop < 1 || s->count - drop < 20) return;
    sc::setRange(*s, s->first, s->first + static_cast<LONG>(s->count - drop) - 1);
    vurCalcTicks(*s, 1);
    sc::refreshBars(vurActiveIndex());
    vurInvalidateGraph(1);
}

void vurZoomOutX() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s || sc::scaleOverlay(*s, &tagSPCOVERLAY::xFactor, 1 / sc::kStep)) return;
    // At least one channel more, so that a narrow display widens too.
    const LONG n = sc::channels(*s);
    LONG count = static_cast<LONG>(s->count) + std::max<LONG>(1, static_cast<LONG>(s->count * 5 / 100));
    LONG first = s->first;
    // At the right end the view grows to the left: channels 900 to 999 of 1000 grow to 105 and
    // start at 895. If that passes channel 0, the whole spectrum is shown.
    if (first + count > n) first = n - count;
    if (first < 0) first = 0, count = n;
    sc::setRange(*s, first, first + count - 1);
    vurCalcTicks(*s, 1);
    sc::refreshBars(vurActiveIndex());
    vurInvalidateGraph(1);
}

void vurZoomInY() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    // The y factor divides the overlay's values (see vurFitOverlayY), so zooming in makes it
    // smaller, the opposite of the x factor.
    if (!s || sc::scaleOverlay(*s, &tagSPCOVERLAY::yFactor, 1 / sc::kStep)) return;
    // Only the top moves. The absolute value lowers negative maxima too: 100 becomes 90 and -10
    // becomes -11.
    const double maximum = s->yMaximum - std::fabs(s->yMaximum * 0.1);
    if (!(maximum > s->yMinimum)) return;
    // The top must stay above the smallest positive value, or a logarithmic axis would have no
    // data left to show.
    if ((s->logMode & SPCLOG_Y) && !(maximum > sc::smallestPositive(*s))) return;
    s->yMaximum = maximum;
    sc::yChanged(*s, vurActiveIndex());
}

void vurZoomOutY() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s || sc::scaleOverlay(*s, &tagSPCOVERLAY::yFactor, sc::kStep)) return;
    const double maximum = s->yMaximum + std::fabs(s->yMaximum * 0.1);
    // A maximum of 0 does not change by a tenth of itself, and a very large one could overflow to
    // infinity; both leave the view alone.
    if (!std::isfinite(maximum) || maximum == s->yMaximum) return;
    s->yMaximum = maximum;
    sc::yChanged(*s, vurActiveIndex());
}

void vurAutoScaleActive() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s) return;
    vurAutoScaleY(nullptr);
    vurUpdateYScroll(*s);
    sc::refreshBars(vurActiveIndex());
    vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
}

void vurToggleAutoScaleY() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s) return;
    s->yFollowsView = s->yFollowsView ? 0 : 1;
    sc::refreshBars(vurActiveIndex());
    vurCheckViewCommands(s);
    // Switching the mode on fits the range at once; switching it off keeps the present range.
    if (s->yFollowsView) vurAutoScaleActive();
}

void vurFullView() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s) return;
    // Adjust mode ends here even without a valid overlay, so the main view is not reset by
    // surprise.
    if (s->overlayEdit) {
        if (tagSPCOVERLAY* o = sc::adjustedOverlay(*s)) {
            o->xOffset = o->yOffset = 0;
            o->xFactor = o->yFactor = 1.0;
            const auto entry = static_cast<DWORD>(s->currentOverlay);
            // The derived overlay data is recalculated only after offsets and factors are back at
            // their neutral values.
            vurCalcOverlayX(*s, entry);
            vurCalcOverlayY(*s, entry);
            vurEnableViewCommands(true);
            vurInvalidateGraph(0);
        }
        return;
    }
    sc::resetView(*s);
    sc::refreshBars(vurActiveIndex());
    vurInvalidateGraph(16);
}

void vurToggleLogX() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s) return;
    if (s->logMode & SPCLOG_X) {
        s->logMode &= static_cast<WORD>(~SPCLOG_X);
    } else {
        // Only channels of positive x can be shown on a logarithmic axis.
        const LONG n = sc::channels(*s);
        LONG first = s->first;
        while (first < n - 1 && vurChannelToX(s->header, first) <= s->header.xStep / 2) ++first;
        // Refuses before anything is changed if no positive x was found or only the last channel
        // is left.
        if (!(vurChannelToX(s->header, first) > 0) || first >= n - 1) return;
        LONG count = static_cast<LONG>(s->count);
        // Skipped channels shorten the view at the end of the data: 1000 channels moved from 0 to
        // 1 leave a count of 999.
        if (first + count - 1 >= n) count = n - first;
        s->logMode |= SPCLOG_X;
        // Two channels always fit, since first is at most n - 2 here.
        sc::setRange(*s, first, first + std::max<LONG>(2, count) - 1);
        vurCalcTicks(*s, 1);
    }
    sc::refreshBars(vurActiveIndex());
    vurCheckViewCommands(s);
    vurInvalidateGraph(16);
}

void vurToggleLogY() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s) return;
    // Only switching on needs a positive value in the data; switching off goes through regardless.
    if (!(s->logMode & SPCLOG_Y) && !(s->header.dataMaximum > 0)) return;
    s->logMode ^= SPCLOG_Y;
    vurCheckViewCommands(s);
    vurInvalidateGraph(16);
}

void vurFitOverlayY() {
    namespace sc = spectra_scaling;
    tagSPCSLOT* s = sc::activeSlot();
    if (!s || s->currentOverlay < 0 || s->currentOverlay >= SPC_OVERLAYS) return;
    tagSPCOVERLAY& o = s->overlays[s->currentOverlay];
    const tagSPCSLOT* b = o.slotIndex >= 0 ? vurSlot(static_cast<WORD>(o.slotIndex)) : nullptr;
    // The x factor is a divisor in the mapping below, so zero is refused.
    if (!b || !b->inUse || b->values.empty() || !(o.xFactor != 0)) return;
    const auto overlayChannel = [&](LONG channel) {
        // Undoes the overlay's shift and stretch: x = 300 with offset 100 and factor 2 is x = 100
        // in the overlay's own spectrum.
        return vurXToChannel(b->header, (vurChannelToX(s->header, channel) - o.xOffset) / o.xFactor);
    };
    const LONG bn = static_cast<LONG>(std::min<size_t>(b->header.channels, b->values.size()));
    LONG from = overlayChannel(s->first), to = overlayChannel(s->last);
    // A negative x factor reverses the order of the ends.
    if (from > to) std::swap(from, to);
    from = std::clamp<LONG>(from, 0, bn - 1);
    to = std::clamp<LONG>(to, 0, bn - 1);
    // An overlay wholly outside the view has both ends clamped to the same channel and is left
    // unfitted.
    if (to - from < 1) return;
    const double overlayMaximum = vurArrayMax(b->values.data() + from, static_cast<DWORD>(to - from + 1), nullptr);
    const double mainMaximum = vurArrayMax(s->values.data() + s->first, s->count, nullptr);
    if (!(mainMaximum != 0) || !std::isfinite(overlayMaximum / mainMaximum)) return;
    // Brings both maxima in the view to one height: an overlay maximum of 500 against 1000 gives
    // 0.5, and 500 / 0.5 is 1000.
    o.yFactor = overlayMaximum / mainMaximum;
    vurCalcOverlayY(*s, static_cast<DWORD>(s->currentOverlay));
    vurEnableViewCommands(true);
    vurInvalidateGraph(0);
}
