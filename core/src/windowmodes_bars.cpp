// The default handlers of the show-bar and dock-state events: they apply
// the request, keep the top-most bar in view while top-most mode is on, and
// bring floating bars that were shown back onto the screen.
#include <afx/bars.h>
#include <hosa/hooks.h>

#include "windowmodes_internal.h"
#include "zylmain/bar_states.h"
#include "zylmain/windowmodes.h"

namespace {

// Top-most mode parks the main frame this far off screen; floating bars
// placed relative to it are brought back by the same distance.
constexpr int kParkedOffset = 25200;
// SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER
constexpr UINT kPlaceOnly = 0x215;

bool placementCorrection = true;

// Moves a shown floating bar's frame into view.
void correctPlacement(CControlBar* bar) {
    CWnd* frame = bar->m_pDockBar ? bar->m_pDockBar->GetParent() : nullptr;
    if (!frame) return;
    CRect before;
    frame->GetWindowRect(&before);
    RECT place = before;
    if (!appMakeRectVisible(&place, 0)) return;
    if (zylmain::topMostOn()) {
        place = before;
        ::OffsetRect(&place, -kParkedOffset, -kParkedOffset);
        appMakeRectVisible(&place, 0);
    }
    frame->SetWindowPos(nullptr, place.left, place.top, 0, 0, kPlaceOnly);
}

}  // namespace

namespace zylmain {

LRESULT CALLBACK onShowControlBar(LPARAM argument) {
    const auto& record = *reinterpret_cast<const tagMHSHOWCONTROLBAR*>(argument);
    CControlBar* bar = record.pBar;
    if (!bar || !bar->m_hWnd) return 0;
    if (!record.bShow && topMostOn() && UINT(bar->GetDlgCtrlID()) == kTopMostBar) return 0;
    if (record.pFrame)
        record.pFrame->ShowControlBar(bar, record.bShow, record.bDelay);
    else
        bar->ShowWindow(record.bShow ? SW_SHOW : SW_HIDE);
    if (auto* zylBar = DYNAMIC_DOWNCAST(CZylToolBar, bar); zylBar && zylBar->m_pfnChange)
        zylBar->m_pfnChange(3, zylBar, DWORD(record.bShow));
    CWnd* main = liveMainWindow();
    if (record.bShow && topMostOn() && main && bar->m_pDockSite == main && !bar->IsFloating()) floatBar(bar);
    if (placementCorrection && record.bShow && record.pFrame && bar->IsFloating()) correctPlacement(bar);
    return 1;
}

LRESULT CALLBACK onSetDockState(LPARAM argument) {
    const auto& record = *reinterpret_cast<const tagMHSETDOCKSTATE*>(argument);
    if (!record.pFrame || !record.pDockState) return 0;
    record.pFrame->SetDockState(*record.pDockState);
    record.pFrame->NotifyFloatingWindows(record.pFrame->IsWindowEnabled() ? FS_ENABLE : FS_DISABLE);
    // The dock state may have made a new floating frame for the top-most bar.
    if (topMostAllowed()) guardTopMostBarFrame();
    return 1;
}

}  // namespace zylmain

BOOL barEnablePlacementCorrection(BOOL enable) {
    const BOOL previous = placementCorrection;
    placementCorrection = enable == 1;
    return previous;
}
