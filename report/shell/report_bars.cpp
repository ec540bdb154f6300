// The report tool bars of the main window: made in the main frame, docked
// at the right at their first notification, and the first five hidden
// once when the last of them docks; the recorder step of the handlers.
#include "command_table.h"
#include "report_shell.h"

#include "report_errors.h"

#include <afx/frame.h>
#include <afx/winapp.h>
#include <zylmain/bar_states.h>
#include <zylmain/toolbar.h>
#include <zylutil/macro_recording.h>

#include <set>

namespace {

namespace reg = report_registration;

// The style and flags go unchanged to each bar that repCreateReportBar makes, so a change here
// alters the whole set of bars at once.
constexpr DWORD kBarStyle = 0x4000283C;
constexpr DWORD kBarFlags = 0x1F;
constexpr UINT kRightDockBar = 0xE81D;
constexpr int kNoMainFrame = 1051, kNoBarObject = 1052, kNoBarWindow = 1053;

// Bars that dock at their first notification.
std::set<CZylToolBar*> g_dockFirst;
// Set when the last main bar docks and not cleared again, so the hiding pass runs at most once in
// a program run.
bool g_firstDockingDone = false;

// Called from repOnReportBarNotify right after a bar has docked. Until the last entry of
// mainBars() docks, other bars return without effect; that entry starts the pass over the table. A
// bar that docks after the pass just loses its callback, as its one docking is done.
void hideMainBarsOnce(CZylToolBar* docked) {
    if (g_firstDockingDone) {
        docked->m_pfnChange = nullptr;
        return;
    }
    if (docked->GetBarID() != reg::mainBars()[reg::kMainBarCount - 1].nBarID) return;
    g_firstDockingDone = true;
    for (UINT i = 0; i < reg::kMainBarCount; ++i) {
        CZylToolBar* bar = CZylToolBar::GetBarByBarID(reg::mainBars()[i].nBarID);
        if (bar && bar->WillBarBeVisible()) CZylToolBar::ShowBar(bar->GetParentFrame(), bar, FALSE, FALSE);
    }
}

}  // namespace

int repCreateReportBar(LPCSTR title, UINT id, BOOL visible, UINT menuId, UINT helpId) {
    CZylToolBar* bar = nullptr;
    try {
        CWinApp* app = AfxGetApp();
        auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
        if (!frame || !frame->m_hWnd) repThrowError(kNoMainFrame, 5160041);
        bar = new CZylToolBar;
        bar->m_bAutoDelete = TRUE;
        bar->SetFlags(kBarFlags);
        if (!bar->Create(frame, kBarStyle, id)) repThrowError(kNoBarWindow, 5160043);
        bar->SetMenuID(menuId);
        bar->SetHelpID(helpId);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        CZylToolBar::ShowBar(frame, bar, visible, FALSE);
        CZylToolBar::SetTitlesOfID(id, title);
        bar->m_pfnChange = &repOnReportBarNotify;
        // Registered last, so a bar that failed in an earlier step does not wait in the set for a
        // docking.
        g_dockFirst.insert(bar);
        return 1;
    } catch (CException* e) {
        const int error = repErrorNumber(e);
        // Deleted here only when its window was not made; with m_bAutoDelete the end of a created
        // window frees the object.
        if (error == kNoBarWindow) delete bar;
        if (error == kNoMainFrame || error == kNoBarObject || error == kNoBarWindow)
            e->Delete();
        else
            repReportException(e);
    }
    return 0;
}

DWORD repOnReportBarNotify(DWORD code, CZylToolBar* bar, DWORD) {
    try {
        // erase tests and removes in one step: it gives 1 at the first rebuild and 0 later. The
        // bar leaves the set before DockBar runs, so a notification caused by the docking itself
        // cannot dock it again.
        if (code == ZYLBARCHANGE_REBUILT && bar && g_dockFirst.erase(bar)) {
            DockBar(bar, kRightDockBar, 3);
            hideMainBarsOnce(bar);
        }
    } catch (CException* e) {
        repReportException(e);
    }
    return 1;
}

void repMarkCommandRecorded(const tagHOSACMD*, LRESULT) {
    if (recIsEnabled()) recMarkAsRecorded(TRUE);
}
