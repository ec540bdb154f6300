// Idle time and message pre-translation of the application object.
#include <hosa/hooks.h>
#include <zylbase/application.h>

#include "core_internal.h"
#include "windowmodes_internal.h"
#include "zylmain/app.h"
#include "zylmain/documents.h"
#include "zylmain/bar_states.h"
#include "zylmain/windowmodes.h"

namespace {

// Runs the application's idle work and lets Escape leave a window mode. requestArchiveRepaint only
// sets a flag; the next OnIdle invalidates the archive windows once, however many requests came
// in. PreTranslateMessage gives the hook first sight of a message, so Escape counts only when the
// hook did not take it.
bool archiveRepaintWanted = false;
// Escape is being handled (leaving a mode may pump messages).
bool escapeRunning = false;

BOOL CALLBACK invalidateWindow(HWND window, DWORD, LPARAM) {
    ::InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

}  // namespace

namespace zylmain {

void requestArchiveRepaint() { archiveRepaintWanted = true; }

}  // namespace zylmain

BOOL CZylApp::OnIdle(LONG count) {
    const BOOL frameworkMore = m_pHostApp ? m_pHostApp->CWinApp::OnIdle(count) : FALSE;
    CZylToolBar::RefreshAll(TRUE, FALSE);
    if (archiveRepaintWanted) {
        // Cleared first, so a request made during the enumeration waits for the next idle call
        // instead of being lost.
        archiveRepaintWanted = false;
        docEnum(&invalidateWindow, 0, DOCTYPE_ARCHIVE, 0);
    }
    return baseOnIdle(count) ? TRUE : frameworkMore;
}

BOOL CZylApp::PreTranslateMessage(MSG* message) {
    if (menuCallFirstHook(MH_PRETRANSLATEMESSAGE, reinterpret_cast<LPARAM>(message))) return TRUE;
    if (message->message != WM_KEYDOWN || message->wParam != VK_ESCAPE || escapeRunning) return FALSE;
    escapeRunning = true;
    BOOL consumed = FALSE;
    // Top-most is tested first: with both modes on, one Escape leaves top-most and a second leaves
    // full screen.
    if (zylmain::topMostOn()) {
        appShowTopMost(0, 0);
        consumed = TRUE;
    } else if (appIsFullScreen()) {
        appShowFullScreen(0, 0);
        consumed = TRUE;
    }
    escapeRunning = false;
    return consumed;
}
