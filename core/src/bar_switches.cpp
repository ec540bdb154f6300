// The switches of bar-state saving and loading with their scope guards,
// and showing bars and applying dock states through the host events.
#include <hosa/hooks.h>

#include "bar_states_internal.h"
#include "zylmain/app.h"

// Keeps the switches for saving and loading bar states as class-wide flags, turned either by
// functions that return the old value or by guards that put it back when their scope ends. Turning
// loading on through EnableLoadState can also start a load that is due, while the guards only
// write the flags. Showing a bar and applying a dock state go out as a record to the first hook,
// whose answer becomes the result.
BOOL CZylToolBar::m_bSaveState = TRUE;
BOOL CZylToolBar::m_bLoadState = TRUE;
BOOL CZylToolBar::m_bLoadStateCalled = FALSE;
CPtrList* CZylToolBar::m_plistFloatingBarsToShow = nullptr;

BOOL CZylToolBar::EnableSaveState(BOOL enable) {
    const BOOL previous = m_bSaveState;
    m_bSaveState = enable;
    return previous;
}

BOOL CZylToolBar::EnableLoadState(BOOL enable) {
    const BOOL previous = m_bLoadState;
    m_bLoadState = enable;
    // The switch is already on when LoadBarStates runs, and the mark is cleared before the call,
    // so one mark leads to one load and the next enabling does not repeat it.
    if (enable && m_bLoadStateCalled) {
        m_bLoadStateCalled = FALSE;
        LoadBarStates(nullptr, 0, nullptr);
    }
    return previous;
}

BOOL barEnableSaveState(BOOL enable) { return CZylToolBar::EnableSaveState(enable); }
BOOL barEnableLoadState(BOOL enable) { return CZylToolBar::EnableLoadState(enable); }
BOOL barSaveStates() { return CZylToolBar::SaveBarStates(nullptr, nullptr); }
BOOL barLoadStates() { return CZylToolBar::LoadBarStates(nullptr, 0, nullptr); }

CBarEnableLoadState::CBarEnableLoadState(BOOL enable) : m_nPrevious(CZylToolBar::m_bLoadState) {
    CZylToolBar::m_bLoadState = enable;
}
CBarEnableLoadState::~CBarEnableLoadState() { CZylToolBar::m_bLoadState = m_nPrevious; }

CBarEnableSaveState::CBarEnableSaveState(BOOL enable) : m_nPrevious(CZylToolBar::m_bSaveState) {
    CZylToolBar::m_bSaveState = enable;
}
CBarEnableSaveState::~CBarEnableSaveState() { CZylToolBar::m_bSaveState = m_nPrevious; }

CBarEnableLoadSave::CBarEnableLoadSave(BOOL enable)
    : m_nPreviousLoad(CZylToolBar::m_bLoadState), m_nPreviousSave(CZylToolBar::m_bSaveState) {
    CZylToolBar::m_bLoadState = enable;
    CZylToolBar::m_bSaveState = enable;
}
CBarEnableLoadSave::~CBarEnableLoadSave() {
    CZylToolBar::m_bLoadState = m_nPreviousLoad;
    CZylToolBar::m_bSaveState = m_nPreviousSave;
}

BOOL CZylToolBar::ShowBar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay) {
    if (!bar) return FALSE;
    tagMHSHOWCONTROLBAR record{frame, bar, show, delay};
    return BOOL(menuCallFirstHook(MH_SHOWCONTROLBAR, reinterpret_cast<LPARAM>(&record)));
}

BOOL SetDockState(CFrameWnd* frame, const CDockState& state) {
    // The const_cast only fits the record's field: the hook receives the caller's own state, not a
    // copy.
    tagMHSETDOCKSTATE record{frame, const_cast<CDockState*>(&state)};
    return BOOL(menuCallFirstHook(MH_SETDOCKSTATE, reinterpret_cast<LPARAM>(&record)));
}

BOOL barShow(HWND window, BOOL show) {
    auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(window));
    if (!bar) return FALSE;
    auto* zylBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
    // While the list exists, the wish is also noted in the bar's flags; the request to the hook is
    // made in either case.
    if (zylBar && CZylToolBar::m_plistFloatingBarsToShow) {
        const DWORD flags = zylBar->GetFlags();
        zylBar->SetFlags(show ? flags | ZYLBAR_WANTVISIBLE : flags & ~DWORD(ZYLBAR_WANTVISIBLE));
    }
    CFrameWnd* frame = bar->GetDockingFrame();
    return CZylToolBar::ShowBar(frame ? frame : bar->m_pDockSite, bar, show, FALSE);
}
