// The states of the view commands and the view's scroll bars, which follow
// the active slot.
#include <afx/view.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "hosa/commands.h"
#include "module.h"
#include "slots.h"
#include "tool_bar.h"
#include "view_state.h"

namespace spectra_view_commands {

// All but kScale and kYFollows lie in 7500 to 7513, the range vurEnableViewCommands switches in
// one sweep; an id added outside that range needs its own call there.
constexpr UINT kZoomIn = 7500, kZoomOut = 7501, kXCursors = 7502, kYCursors = 7503, kLogX = 7508, kLogY = 7509,
               kUseDisplayed = 7510, kFitOverlay = 7512, kOverlayEdit = 7513, kScale = 7573, kYFollows = 7578;

// Null while the module has no view. The callers test for it before they touch a bar.
HWND viewWindow() {
    CView* view = spectra::module().view;
    return view ? view->m_hWnd : nullptr;
}

// Bar values as the view computes them, in 64 bits, kept to the int range.
int barValue(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// SetScrollInfo comes first and EnableScrollBar last, so that `enable` and not the range decides
// the final state of the bar. The same state goes into the view state's flag. Without a window
// neither the bar nor the flag changes.
void scrollBar(int bar, long long low, long long high, long long page, long long position, bool enable) {
    HWND window = viewWindow();
    if (!window) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = barValue(low);
    info.nMax = barValue(high);
    // A negative page has to become 0 before the cast, since -1 as UINT would be a huge page.
    info.nPage = static_cast<UINT>(barValue(page < 0 ? 0 : page));
    info.nPos = barValue(position);
    SetScrollInfo(window, bar, &info, TRUE);
    EnableScrollBar(window, bar, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    (bar == SB_HORZ ? vurViewState().horzScrollEnabled : vurViewState().vertScrollEnabled) = enable ? 1 : 0;
}

// The flag is cleared even without a window, unlike in scrollBar, so the keys stay off in that
// case too.
void disableBar(int bar) {
    if (HWND window = viewWindow()) EnableScrollBar(window, bar, ESB_DISABLE_BOTH);
    (bar == SB_HORZ ? vurViewState().horzScrollEnabled : vurViewState().vertScrollEnabled) = 0;
}

// The overlay box lists the used entries ("3: title" of the overlaid
// spectrum, the entry's index as item data) with the current one chosen.
void fillBox(const tagSPCSLOT& s) {
    vurOverlayComboSend(CB_RESETCONTENT, 0, 0);
    for (LONG e = 0; e < SPC_OVERLAYS; ++e) {
        const tagSPCSLOT* shown = s.overlays[e].slotIndex >= 0 ? vurSlot(static_cast<WORD>(s.overlays[e].slotIndex))
                                                               : nullptr;
        if (!shown) continue;
        char text[SPC_TITLE + 16];
        std::snprintf(text, sizeof text, "%ld: %s", static_cast<long>(e + 1), shown->header.title);
        const LRESULT at = vurOverlayComboSend(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // CB_ERR and CB_ERRSPACE are negative; such an entry has no position to attach data to.
        if (at < 0) continue;
        // The position in the box can differ from the overlay's index because unused entries are
        // skipped: with entries 0 and 2 in use, "3: ..." is the second line. The item data keeps
        // the index 2.
        vurOverlayComboSend(CB_SETITEMDATA, static_cast<WPARAM>(at), e);
        if (e == s.currentOverlay) vurOverlayComboSend(CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}


}  // namespace spectra_view_commands

// Works from coarse to fine: every view command first gets the state `enable`, then the active
// slot takes back the ones that make no sense for it. The normal mode and the overlay edit mode
// end separately, because the scroll bars mean different things in them. Without an active slot
// the coarse state stands.
void vurEnableViewCommands(bool enable) {
    namespace vc = spectra_view_commands;
    for (UINT id = 7500; id <= 7513; ++id) HOSAEnableCommand(id, enable);
    HOSAEnableCommand(vc::kScale, enable);
    HOSAEnableCommand(vc::kYFollows, enable);
    tagSPCSLOT* s = vurActiveSlot();
    if (!s) return;
    if (!s->overlayEdit) {
        const bool zoomedLeft = s->first != 0;
        // `last` is the last displayed channel itself: of 1024 channels a full view ends at 1023,
        // and 1023 + 1 equals the channel count.
        const bool zoomedRight = static_cast<DWORD>(s->last + 1) != s->header.channels;
        if (enable) {
            HOSAEnableCommand(vc::kZoomIn, s->count > 21);
            HOSAEnableCommand(vc::kZoomOut, zoomedLeft || zoomedRight);
            // A logarithmic axis needs positive values, so its command depends on the upper end of
            // the axis or of the data being above 0.
            HOSAEnableCommand(vc::kLogX, s->header.xEnd > 0);
            HOSAEnableCommand(vc::kLogY, s->header.dataMaximum > 0);
            if (s->header.channels <= 20) HOSAEnableCommand(vc::kXCursors, FALSE);
        } else {
            // These fields are reset here, but the check marks are not; vurCheckViewCommands
            // brings the marks in line with the fields.
            s->xCursorsOn = s->yCursorsOn = 0;
            s->useDisplayed = 0;
            s->yFollowsView = 0;
        }
        // With the page equal to the displayed count, Windows stops the thumb at channels - count:
        // for 1000 channels and 200 shown the range is 0 to 999 and the last position 800.
        // vurScrollFirstChannel keeps to the same limit.
        vc::scrollBar(SB_HORZ, 0, static_cast<int>(s->header.channels) - 1, static_cast<int>(s->count), s->first,
                      enable && (zoomedLeft || zoomedRight));
        if (enable) {
            // The bar counts downwards and yScroll upwards, hence 1000 minus it: yScroll 0 gives
            // position 1000. Adding the page to the upper end keeps 1000 reachable; a page of 250
            // gives the range 250 to 1250. The bar is enabled when some data lies above or below
            // the displayed range.
            vc::scrollBar(SB_VERT, s->yPage, s->yPage + 1000LL, s->yPage, 1000LL - s->yScroll,
                          s->yMaximum < s->header.dataMaximum || s->yMinimum > s->header.dataMinimum);
            HOSAEnableCommand(vc::kYCursors, TRUE);
        } else {
            vc::disableBar(SB_VERT);
            HOSAEnableCommand(vc::kYCursors, FALSE);
        }
        const bool overlay = s->currentOverlay >= 0;
        HOSAEnableCommand(vc::kFitOverlay, enable && overlay);
        HOSAEnableCommand(vc::kOverlayEdit, enable && overlay);
        return;
    }
    // Overlay edit mode: the scroll bars move the current overlay.
    s->xCursorsOn = s->yCursorsOn = 0;
    // The sweep above may have enabled these commands, so edit mode has to take them back whatever
    // `enable` is.
    HOSACheckCommand(vc::kXCursors, FALSE);
    HOSACheckCommand(vc::kYCursors, FALSE);
    HOSAEnableCommand(vc::kXCursors, FALSE);
    HOSAEnableCommand(vc::kYCursors, FALSE);
    HOSAEnableCommand(vc::kScale, FALSE);
    const LONG e = s->currentOverlay;
    // The index is checked here because it is used on the overlays array below; -1 means that
    // there is no current overlay.
    if (!enable || e < 0 || e >= SPC_OVERLAYS) {
        vc::disableBar(SB_HORZ);
        vc::disableBar(SB_VERT);
        return;
    }
    // Both calls have to stay ahead of the reads of the entry's page, scale and extent below.
    vurCalcOverlayX(*s, static_cast<DWORD>(e));
    vurCalcOverlayY(*s, static_cast<DWORD>(e));
    const tagSPCOVERLAY& o = s->overlays[e];
    const tagSPCSLOT* b = vurSlot(static_cast<WORD>(o.slotIndex));
    if (!b) return;
    const long long xPage = vurTruncate(o.xPage * o.xScale), yPage = vurTruncate(o.yPage * o.yScale);
    // Page and position are in scroll units, the value times the axis scale. A page of 5000 gives
    // the range 0 to 25000, which leaves position 20000 reachable. The position has to match
    // vurOverlayScrollX, and the vertical one vurOverlayScrollY, or the thumb would jump at the
    // first scroll step.
    vc::scrollBar(SB_HORZ, 0, xPage + 20000, xPage,
                  vurTruncate(((o.xExtent - o.xOffset) - o.xFactor * b->header.xStart + o.xLower) * o.xScale), true);
    vc::scrollBar(SB_VERT, 0, yPage + 20000, yPage,
                  20000LL - vurTruncate(((o.yExtent - o.yOffset) - o.yFactor * b->header.dataMinimum + o.yLower) * o.yScale),
                  true);
}

// With a slot, its fields are copied to the check marks. With null it works the other way round as
// well: the marks go off and the active slot's fields are reset to agree with them, including the
// log mode, which vurEnableViewCommands leaves alone.
void vurCheckViewCommands(tagSPCSLOT* slot) {
    namespace vc = spectra_view_commands;
    if (!slot) {
        for (UINT id : {vc::kLogX, vc::kLogY, vc::kXCursors, vc::kYCursors, vc::kUseDisplayed, vc::kYFollows})
            HOSACheckCommand(id, FALSE);
        if (tagSPCSLOT* s = vurActiveSlot()) {
            s->logMode = 0;
            s->xCursorsOn = s->yCursorsOn = 0;
            s->useDisplayed = 0;
            s->yFollowsView = 0;
        }
        return;
    }
    HOSACheckCommand(vc::kLogX, (slot->logMode & SPCLOG_X) != 0);
    HOSACheckCommand(vc::kLogY, (slot->logMode & SPCLOG_Y) != 0);
    HOSACheckCommand(vc::kXCursors, slot->xCursorsOn != 0);
    HOSACheckCommand(vc::kYCursors, slot->yCursorsOn != 0);
    HOSACheckCommand(vc::kUseDisplayed, slot->useDisplayed != 0);
    HOSACheckCommand(vc::kYFollows, slot->yFollowsView != 0);
}

// With `fill` false the overlays of the active slot are dropped, not just hidden: the entries are
// reset before the box is rebuilt from them. With `fill` true the entries stay and the box and the
// overlay commands follow them.
void vurFillOverlayCombo(bool fill) {
    namespace vc = spectra_view_commands;
    tagSPCSLOT* s = vurActiveSlot();
    if (!s) {
        vurOverlayComboSend(CB_RESETCONTENT, 0, 0);
        return;
    }
    bool any = false;
    if (!fill) {
        for (tagSPCOVERLAY& o : s->overlays) o = tagSPCOVERLAY{};
        s->currentOverlay = -1;
    } else {
        for (LONG e = 0; e < SPC_OVERLAYS; ++e)
            if (s->overlays[e].slotIndex >= 0) {
                // An existing choice is kept. Otherwise the first used entry becomes current: with
                // entries 2 and 5 in use it is 2. This has to happen before fillBox, which selects
                // the current entry in the box.
                if (s->currentOverlay < 0) s->currentOverlay = e;
                any = true;
            }
    }
    vc::fillBox(*s);
    if (!any) {
        HOSACheckCommand(vc::kOverlayEdit, FALSE);
        HOSAEnableCommand(vc::kOverlayEdit, FALSE);
        HOSAEnableCommand(vc::kFitOverlay, FALSE);
        return;
    }
    HOSAEnableCommand(vc::kOverlayEdit, TRUE);
    HOSAEnableCommand(vc::kFitOverlay, TRUE);
    HOSACheckCommand(vc::kOverlayEdit, s->overlayEdit != 0);
}
