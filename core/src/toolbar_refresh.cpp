// Painting of the bars held back while they are rebuilt (the refresh lock,
// for one bar or all), the idle refresh, and the cached profile settings
// of the bars.
#include <afx/winapp.h>
#include <hosa/bars.h>
#include <zylutil/profile.h>

#include "toolbar_internal.h"
#include "zylmain/bar_states.h"

namespace {

// Painting is held back per bar: a bar counts its own nested disables in m_nRefreshLock, and
// EnableRefreshAll passes its calls on to those locks while the count here totals them. Idle work
// is asked for by setting a flag, which RefreshAll takes and clears on an idle pass, sizes before
// painting. Profile settings are read on first use and kept until forgetBarSettings drops them.
int refreshDisabledCount = 0;
bool idleRefreshWanted = false;
bool idleResizeWanted = false;
bool idleResizeRuns = false;

// A profile setting read once (-1 until then).
struct CachedSetting {
    const char* section;
    const char* key;
    int defaultValue;
    int value = -1;
    bool read = false;

    int get() {
        // The flag decides, not the value, because -1 is also a real setting: it is the default of
        // MaxButtonLabelText.
        if (!read) {
            value = appGetProfileInt(section, key, defaultValue, 3);
            read = true;
        }
        return value;
    }
};

CachedSetting gripper{"System", "EnableBarGripper", 1};
CachedSetting maxLabel{"System", "MaxButtonLabelText", -1};
CachedSetting largeMdi{"GUI", "LargeMDIButtons", 0};
CachedSetting checkedPressed{"GUI", "CheckedEqualPressed", 0};
CachedSetting autoCheck{"GUI", "AutoCheckButtons", 1};
CachedSetting hosaRefresh{"GUI", "HosaRefreshBar", 1};

}  // namespace

namespace zylmain {

int barGripperSetting(bool readAgain) {
    if (readAgain) gripper.read = false;
    return gripper.get();
}

int defaultMaxButtonLabel() {
    const int value = maxLabel.get();
    // This test must come before the unsigned one, which would turn -1 into 255. Other negative
    // values do end there: -5 gives 255, as 300 does, while 3 gives 5 and 40 stays 40.
    if (value == -1) return 9;
    if (unsigned(value) >= 256) return 255;
    return value < 5 ? 5 : value;
}

bool largeMdiButtons() { return largeMdi.get() != 0; }
bool checkedEqualPressed() { return checkedPressed.get() != 0; }
// Only 1 switches this on; a 2 counts as off here but as on for the neighbouring settings.
bool autoCheckButtons() { return autoCheck.get() == 1; }
bool hosaRefreshBar() { return hosaRefresh.get() != 0; }

void forgetBarSettings() {
    for (CachedSetting* setting : {&gripper, &maxLabel, &largeMdi, &checkedPressed, &autoCheck, &hosaRefresh})
        setting->read = false;
}

bool takeIdleRefresh() {
    const bool wanted = idleRefreshWanted;
    // Clearing on reading merges several requests made before an idle pass into one.
    idleRefreshWanted = false;
    return wanted;
}

bool takeIdleResize() {
    const bool wanted = idleResizeWanted;
    idleResizeWanted = false;
    return wanted;
}

bool idleResizeRunning() { return idleResizeRuns; }
void setIdleResizeRunning(bool running) { idleResizeRuns = running; }

}  // namespace zylmain

void barSetIdleRefresh() { idleRefreshWanted = true; }
void barSetIdleResize() { idleResizeWanted = true; }
int barIsRefreshDisabled() { return refreshDisabledCount; }

BOOL CZylToolBar::WillBarBeVisible() const {
    if (!m_hWnd) return FALSE;
    if (GetStyle() & WS_VISIBLE) return TRUE;
    // A locked bar has lost WS_VISIBLE, so the style saved by EnableRefresh answers for it.
    return m_nRefreshLock > 0 && (m_dwSavedStyle & WS_VISIBLE);
}

BOOL WillBarBeVisible(const CControlBar* bar) {
    if (!bar || !bar->m_hWnd) return FALSE;
    if (bar->IsKindOf(RUNTIME_CLASS(CZylToolBar))) return static_cast<const CZylToolBar*>(bar)->WillBarBeVisible();
    return (bar->GetStyle() & WS_VISIBLE) != 0;
}

int CZylToolBar::EnableRefresh(BOOL enable) {
    if (!enable) {
        // Only the outermost disable saves the style. A nested one would save it without
        // WS_VISIBLE, and the bar would not come back at the last enable.
        if (m_nRefreshLock++ == 0 && m_hWnd) {
            // The visible style goes without hiding the window: the control
            // stops painting and nothing is laid out again.
            m_dwSavedStyle = GetStyle();
            if (m_dwSavedStyle & WS_VISIBLE) ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(m_dwSavedStyle & ~WS_VISIBLE));
        }
        return m_nRefreshLock;
    }
    // Disable, disable, enable, enable counts 1, 2, 1, 0, and only the step to 0 restores. An
    // enable without a lock changes nothing.
    if (m_nRefreshLock > 0 && --m_nRefreshLock == 0) {
        // Only the visible bit is merged into the current style, so other style changes made
        // during the lock survive.
        if (m_hWnd && (m_dwSavedStyle & WS_VISIBLE))
            ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(GetStyle() | WS_VISIBLE));
        m_dwSavedStyle = 0;
    }
    return m_nRefreshLock;
}

int CZylToolBar::EnableRefreshAll(BOOL enable) {
    if (enable) {
        if (refreshDisabledCount > 0) --refreshDisabledCount;
    } else {
        ++refreshDisabledCount;
    }
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;)
        static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos))->EnableRefresh(enable);
    return refreshDisabledCount;
}

BOOL CZylToolBar::Refresh(BOOL erase) {
    if (!m_hWnd) return FALSE;
    if (m_nRefreshLock == 0) {
        Invalidate(erase);
        return TRUE;
    }
    // Windows ignores invalidation of a window without WS_VISIBLE. An erasing refresh of a locked
    // bar therefore puts the saved bit back just for the call; a bar hidden before the lock stays
    // hidden.
    if (!erase) return FALSE;
    const DWORD style = GetStyle();
    ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(style | (m_dwSavedStyle & WS_VISIBLE)));
    Invalidate(FALSE);
    ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(style));
    return TRUE;
}

BOOL CZylToolBar::RefreshAll(BOOL idle, BOOL erase) {
    if (idle) {
        CWinApp* host = AfxGetApp();
        CWnd* main = host ? host->m_pMainWnd : nullptr;
        for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
            auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
            if (!bar->m_hWnd || bar->m_pDockSite || !bar->IsWindowVisible()) continue;
            // Bars outside the frames' docking get no idle update from a frame.
            CFrameWnd* parent = bar->GetParentFrame();
            if (!parent || parent == main) bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        }
        // The request is cleared before the call, so one made during it waits for the next idle
        // pass. The running flag makes SetSizesAll size again even the bars that keep their own
        // sizes.
        if (zylmain::takeIdleResize()) {
            zylmain::setIdleResizeRunning(true);
            HOSAUpdateBarSize(nullptr, HOSABARSIZE_HOST);
            zylmain::setIdleResizeRunning(false);
        }
        // Asked after the resize, so a refresh requested by it is served in this same pass.
        if (!zylmain::takeIdleRefresh()) return TRUE;
    }
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;)
        static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos))->Refresh(erase);
    return TRUE;
}
