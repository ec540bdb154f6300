// Showing bars and applying dock states through the host events, and the
// switches of bar-state saving and loading. Bar files are not written or
// read yet: a save or load that the switches let through does nothing and
// answers FALSE.
#include <afx/bars.h>
#include <hosa/hooks.h>

#include "zylmain/app.h"
#include "zylmain/toolbar.h"

BOOL CZylToolBar::m_bSaveState = TRUE;
BOOL CZylToolBar::m_bLoadState = TRUE;
BOOL CZylToolBar::m_bLoadStateCalled = FALSE;
CPtrList* CZylToolBar::m_plistFloatingBarsToShow = nullptr;

namespace {

constexpr DWORD kLoadEvenWhenOff = 64;

// The frame a bar is shown and hidden in.
CFrameWnd* dockingFrameOf(CControlBar* bar) {
    CFrameWnd* frame = bar->GetDockingFrame();
    return frame ? frame : bar->m_pDockSite;
}

}  // namespace

BOOL CZylToolBar::EnableSaveState(BOOL enable) {
    const BOOL previous = m_bSaveState;
    m_bSaveState = enable;
    return previous;
}

BOOL CZylToolBar::EnableLoadState(BOOL enable) {
    const BOOL previous = m_bLoadState;
    m_bLoadState = enable;
    if (enable && m_bLoadStateCalled) {
        m_bLoadStateCalled = FALSE;
        LoadBarStates(nullptr, 0, nullptr);
    }
    return previous;
}

BOOL CZylToolBar::SaveBarStates(const char*, CFrameWnd*) { return m_bSaveState ? FALSE : TRUE; }

BOOL CZylToolBar::LoadBarStates(const char*, DWORD flags, CFrameWnd*) {
    if (!m_bLoadState && !(flags & kLoadEvenWhenOff)) {
        m_bLoadStateCalled = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CZylToolBar::ShowBar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay) {
    if (!bar) return FALSE;
    tagMHSHOWCONTROLBAR record{frame, bar, show, delay};
    return BOOL(menuCallFirstHook(MH_SHOWCONTROLBAR, reinterpret_cast<LPARAM>(&record)));
}

BOOL SetDockState(CFrameWnd* frame, const CDockState& state) {
    tagMHSETDOCKSTATE record{frame, const_cast<CDockState*>(&state)};
    return BOOL(menuCallFirstHook(MH_SETDOCKSTATE, reinterpret_cast<LPARAM>(&record)));
}

BOOL barShow(HWND window, BOOL show) {
    auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(window));
    if (!bar) return FALSE;
    auto* zylBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
    if (zylBar && CZylToolBar::m_plistFloatingBarsToShow) {
        const DWORD flags = zylBar->GetFlags();
        zylBar->SetFlags(show ? flags | ZYLBAR_WANTVISIBLE : flags & ~ZYLBAR_WANTVISIBLE);
    }
    return CZylToolBar::ShowBar(dockingFrameOf(bar), bar, show, FALSE);
}
