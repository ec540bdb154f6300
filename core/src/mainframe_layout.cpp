// Layouts of the main frame, held back while many bars change at once: the
// last unlock lays the frame out once when a layout was asked for meanwhile.
#include "mainframe_internal.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"

namespace {

bool layoutsAllowed = true;
unsigned lockCount = 0;
bool layoutPending = false;

}  // namespace

namespace zylmain {

void allowLayouts(bool allowed) { layoutsAllowed = allowed; }

}  // namespace zylmain

void CMainFrame::RecalcLayout(BOOL notify) {
    if (!layoutsAllowed || barIsRefreshDisabled() || !m_hWnd || IsIconic()) return;
    if (lockCount > 0) {
        layoutPending = true;
        return;
    }
    CMDIFrameWnd::RecalcLayout(notify);
    if (m_hWndMDIClient) ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void mainLockLayout() { ++lockCount; }

void mainUnlockLayout() {
    if (lockCount == 0) return;
    if (--lockCount > 0 || !layoutPending) return;
    layoutPending = false;
    if (CMainFrame* frame = zylmain::mainFrame()) frame->RecalcLayout(TRUE);
}

CLayoutLock::CLayoutLock() { mainLockLayout(); }

CLayoutLock::~CLayoutLock() { mainUnlockLayout(); }
