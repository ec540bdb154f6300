// The scroll steps of the spectrum view.
#include "view_scroll.h"

#include <algorithm>
#include <cmath>

#include "slots.h"

namespace spectra_view_scroll {

LONG clampOverlay(long long p) { return static_cast<LONG>(std::clamp<long long>(p, 0, kOverlayScrollRange)); }

// The caller passes its axis's step codes; SB_TOP and SB_BOTTOM serve both axes, as they equal
// SB_LEFT and SB_RIGHT. The sum is made in 64 bits and then clamped: position 150 less a page of
// 900 gives -750, which becomes 0. A result of -1 thus cannot be mistaken for a position.
LONG overlayStep(LONG p, LONG line, LONG page, UINT code, LONG track, UINT up, UINT down, UINT pageUp,
                 UINT pageDown) {
    long long next;
    if (code == up)
        next = static_cast<long long>(p) - line;
    else if (code == down)
        next = static_cast<long long>(p) + line;
    else if (code == pageUp)
        next = static_cast<long long>(p) - page;
    else if (code == pageDown)
        next = static_cast<long long>(p) + page;
    else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
        next = track;
    else if (code == SB_TOP)
        next = 0;
    else if (code == SB_BOTTOM)
        next = kOverlayScrollRange;
    else
        return -1;
    return clampOverlay(next);
}

}  // namespace spectra_view_scroll

// An overlay entry's fields as the scrolling reads them, per axis: the
// reference (extent), the correction (lower), the overlay's scale (factor),
// the scroll units per unit (scale) and the visible extent (page).

LONG vurScrollFirstChannel(const tagSPCSLOT& slot, UINT code, LONG track) {
    const long long f = slot.first, c = slot.count, n = slot.header.channels;
    long long next;
    switch (code) {
    case SB_LINELEFT: next = f - 1; break;
    case SB_LINERIGHT: next = f + 1; break;
    // A page step keeps a tenth of the view in sight: with 200 channels shown it moves by 180.
    // Below 10 channels c / 10 is 0 and the step is the whole view.
    case SB_PAGELEFT: next = f - (c - c / 10); break;
    case SB_PAGERIGHT: next = f + (c - c / 10); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = track; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = n - c; break;
    default: return -1;
    }
    next = std::min(next, n - c);
    // The lower limit is applied last, so a count larger than the channel number ends at 0 and not
    // at a negative channel.
    return static_cast<LONG>(std::max<long long>(next, 0));
}

LONG vurScrollYPosition(const tagSPCSLOT& slot, UINT code, LONG track) {
    const long long g = slot.yPage, p = 1000LL - slot.yScroll;
    long long s = g - g / 10;
    // A page of 0 would give a step of 0, and the page codes would do nothing.
    if (s < 2) s = 1;
    long long next;
    switch (code) {
    case SB_LINEUP: next = p - 1; break;
    case SB_LINEDOWN: next = p + 1; break;
    case SB_PAGEUP: next = p - s; break;
    case SB_PAGEDOWN: next = p + s; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = track; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = 1000 - g; break;
    default: return -1;
    }
    // The smallest position is the page itself, so SB_TOP's 0 becomes g. The limit of 1000 is
    // applied last and wins if the page is larger.
    next = std::max(next, g);
    return static_cast<LONG>(std::min<long long>(next, 1000));
}

bool vurPanYRange(tagSPCSLOT& slot, LONG stored) {
    const double span = slot.yMaximum - slot.yMinimum;
    const double minimum = stored * slot.yFullRange * 0.001 + slot.yBase;
    if ((slot.logMode & SPCLOG_Y) && minimum + span < slot.yFloor) return false;
    slot.yMinimum = minimum;
    slot.yMaximum = minimum + span;
    return true;
}

// The distance of the overlay from the reference, in scroll units. Extent 100, offset 20, scale 10
// and zero for the rest give (100 - 20) * 10 = 800.
LONG vurOverlayScrollX(const tagSPCOVERLAY& e, const tagSPCSLOT& overlaid) {
    return vurTruncate((e.xExtent - e.xOffset - overlaid.header.xStart * e.xFactor + e.xLower) * e.xScale);
}

// Subtracted from the range because the bar counts downwards: the numbers that give 800 on the x
// axis give 19200 here.
LONG vurOverlayScrollY(const tagSPCOVERLAY& e, const tagSPCSLOT& overlaid) {
    const double m = overlaid.header.dataMinimum * e.yFactor;
    return kOverlayScrollRange - vurTruncate((e.yExtent - e.yOffset - m + e.yLower) * e.yScale);
}

LONG vurOverlayStepX(const tagSPCOVERLAY& e, const tagSPCSLOT& overlaid, UINT code, LONG track) {
    const LONG w = vurTruncate(e.xPage * e.xScale);
    return spectra_view_scroll::overlayStep(vurOverlayScrollX(e, overlaid), w / 100, w - w / 10, code, track,
                                            SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT);
}

LONG vurOverlayStepY(const tagSPCOVERLAY& e, const tagSPCSLOT& overlaid, UINT code, LONG track) {
    const LONG h = vurTruncate(e.yPage * e.yScale);
    LONG line = h / 100, page = h - h / 10;
    // A small page would round the line step to 0: h = 50 gives 50 / 100 = 0, raised to 1 so that
    // the arrows still move the overlay.
    if (line < 2) line = 1;
    if (page < 2) page = 1;
    return spectra_view_scroll::overlayStep(vurOverlayScrollY(e, overlaid), line, page, code, track, SB_LINEUP,
                                            SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN);
}

// Solves the formula of vurOverlayScrollX for the offset, so the two must change together:
// position 800 with extent 100 and scale 10 gives back offset 20. A scale of 0 leaves the entry
// alone, as it would be divided by.
void vurMoveOverlayX(tagSPCOVERLAY& e, const tagSPCSLOT& overlaid, LONG position) {
    if (e.xScale == 0) return;
    e.xOffset = e.xExtent - position / e.xScale - overlaid.header.xStart * e.xFactor + e.xLower;
}

// The inverse of vurOverlayScrollY. The position is turned round first: 19200 becomes 800, and
// with scale 10 and extent 100 the offset is 20 again.
void vurMoveOverlayY(tagSPCOVERLAY& e, const tagSPCSLOT& overlaid, LONG position) {
    if (e.yScale == 0) return;
    const double m = overlaid.header.dataMinimum * e.yFactor;
    e.yOffset = e.yExtent - (kOverlayScrollRange - position) / e.yScale - m + e.yLower;
}
