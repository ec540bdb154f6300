// The host events the core defines, with the default handlers of the
// application object's own events.
#include <afx/frame.h>
#include <hosa/hooks.h>
#include <zylbase/application.h>
#include <zylutil/help.h>

#include "app_internal.h"
#include "bar_states_internal.h"
#include "core_internal.h"
#include "windowmodes_internal.h"
#include "workspace_internal.h"
#include "zylmain/app.h"
#include "zylmain/documents.h"
#include "zylmain/bar_states.h"
#include "zylmain/windowmodes.h"
#include "zylmain/workspaces.h"

namespace zylmain {
namespace {

// Defines the host events of the core and supplies default handlers for start-up, commands, help,
// printers and message pre-translation. defineCoreEvents must run before InitInstance raises
// MH_SHOWMAINWINDOW, whose handler restores the session, shows the frame and its floating bars,
// and enters top-most mode last. endCoreEvents takes the events down again at exit.
constexpr UINT kContextHelp = 0xE145;

// The documents and bars of the last session come back: the start-up
// workspace, or else the bar states of the bar file.
void restoreLastSession() {
    // Full screen is entered before either kind of restoration and without bar states, since those
    // are loaded below.
    if (fullScreenRequestedAtStart()) {
        appShowFullScreen(1, WINMODE_NOBARSTATES);
        requestFullScreenAtStart(false);
    }
    std::string workspace;
    // Both must hold: a start-up workspace found while hostStateRestore answers false still leads
    // to the bar file branch.
    if (findStartupWorkSpace(workspace) && hostStateRestore()) {
        appLoadWorkSpace(workspace.c_str(),
                         appGetStoredWorkSpaceFlags(workspace.c_str()) | WSF_FLAGSGIVEN | WSF_NOMAINWINDOW |
                             WSF_KEEPUNLISTED,
                         0x40);
    } else {
        if (HWND viewports = docGetActiveImage()) docSetActive(viewports, 0);
        // Top-most mode asked for at start begins with its own bar layout.
        if (topMostRequestedAtStart() && topMostAllowed()) {
            const std::string modeFile = profileWithExtension(".bam");
            if (!modeFile.empty()) setActiveBarProfile(modeFile);
        }
        CZylToolBar::LoadBarStates(nullptr, 0, nullptr);
    }
    // InitInstance switched both off before the frame existed; they come on again only after the
    // restoration, whichever branch did it.
    CZylToolBar::EnableSaveState(TRUE);
    CZylToolBar::EnableLoadState(TRUE);
    setStartupRestorationDone(true);
}

// A bar of the start list may have died since it was listed.
bool isLiveBar(CControlBar* bar, CFrameWnd* main) {
    // Find compares the pointer only, so a deleted bar is rejected before m_hWnd is read; the
    // order of the two tests matters.
    return main->m_listControlBars.Find(bar) && ::IsWindow(bar->m_hWnd);
}

void showFloatingBarsOfStart(CFrameWnd* main) {
    CPtrList* bars = CZylToolBar::m_plistFloatingBarsToShow;
    if (!bars || bars->IsEmpty()) return;
    for (POSITION pos = bars->GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(bars->GetNext(pos));
        if (!isLiveBar(bar, main)) continue;
        CZylToolBar::ShowBar(bar->GetDockingFrame(), bar, TRUE, FALSE);
        bar->UpdateWindow();
    }
    CZylToolBar::RefreshTitles();
}

LRESULT CALLBACK onShowMainWindow(LPARAM showCommand) {
    CWinApp* host = AfxGetApp();
    CWnd* main = host ? host->m_pMainWnd : nullptr;
    // The answer 0 makes InitInstance give up the start.
    if (!main || !main->m_hWnd) return 0;
    // Restoring comes before ShowWindow, so the frame first appears with its layout in place.
    restoreLastSession();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, main);
    if (frame) frame->OnIdleUpdateCmdUI();
    main->ShowWindow(int(showCommand));
    main->UpdateWindow();
    if (frame) showFloatingBarsOfStart(frame);
    if (topMostRequestedAtStart() && topMostAllowed()) {
        // No bar states here, because restoreLastSession has already dealt with them.
        appShowTopMost(1, WINMODE_NOBARSTATES);
        requestTopMostAtStart(false);
    }
    return 1;
}

// InitInstance takes 0 as a failed start, so the default must be nonzero.
LRESULT CALLBACK onAppStarted(LPARAM) { return 1; }

LRESULT CALLBACK onFrameworkCommand(LPARAM id) {
    CZylApp* app = mainGetZylApp();
    MAINFRAMEWORKCOMMANDPROC hostCommand = app ? app->m_pfnFrameworkCommand : nullptr;
    if (id == kContextHelp) {
        // With the framework's help mode on, the command goes to the host; otherwise the core
        // toggles its own mode. Either way it counts as handled, even without a host callback.
        if (utlGetMFCHelpMode()) {
            if (hostCommand) hostCommand(kContextHelp);
        } else {
            utlSetContextHelpMode(!utlGetContextHelpMode());
        }
        return 1;
    }
    return hostCommand ? LRESULT(hostCommand(DWORD(id))) : 0;
}

LRESULT CALLBACK onHelp(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHHELP*>(argument);
    return utlShowHelp(record->nCommand, record->dwData, record->szHelpFile, 0);
}

LRESULT CALLBACK onPrinterChanged(LPARAM) {
    if (CZylApp* app = mainGetZylApp()) {
        for (POSITION pos = app->m_listPrinterNotify.GetHeadPosition(); pos;) {
            // GetNext advances before the message goes out, so a window may take itself off the
            // list while handling it; SendMessage waits for each window in turn.
            auto window = static_cast<HWND>(app->m_listPrinterNotify.GetNext(pos));
            ::SendMessage(window, UINT(CZylApp::m_nPrinterChangedMsg), 0, 0);
        }
    }
    return 1;
}

LRESULT CALLBACK onPreTranslateMessage(LPARAM message) {
    return basePreTranslateMessage(reinterpret_cast<MSG*>(message));
}

}  // namespace

void defineCoreEvents() {
    menuInitHook(MH_SHOWMAINWINDOW, &onShowMainWindow);
    menuInitHook(MH_APPSTARTED, &onAppStarted);
    menuInitHook(MH_SHOWCONTROLBAR, &onShowControlBar);
    menuInitHook(MH_SETDOCKSTATE, &onSetDockState);
    menuInitHook(MH_MFCCOMMAND, &onFrameworkCommand);
    menuInitHook(MH_HELP, &onHelp);
    menuInitHook(MH_PRINTERCHANGED, &onPrinterChanged);
    menuInitHook(MH_PRETRANSLATEMESSAGE, &onPreTranslateMessage);
    menuInitHook(MH_WORKSPACE, &onWorkSpace);
    // Defined without a default handler, unlike the other events here.
    menuInitHook(MH_BARSTATE, nullptr);
    menuInitHook(MH_MDIBARSTATE, &onMdiBarState);
}

void endCoreEvents() {
    // Start-up ends these two itself, unless it failed before.
    menuExitHook(MH_SHOWMAINWINDOW);
    menuExitHook(MH_APPSTARTED);
    menuExitHook(MH_SHOWCONTROLBAR);
    menuExitHook(MH_SETDOCKSTATE);
    menuExitHook(MH_MFCCOMMAND);
    menuExitHook(MH_HELP);
    menuExitHook(MH_PRINTERCHANGED);
    menuExitHook(MH_PRETRANSLATEMESSAGE);
    // Top-most mode ends while MH_WORKSPACE, MH_BARSTATE and MH_MDIBARSTATE are still defined;
    // moving this call below them would change what it can reach.
    endTopMost();
    menuExitHook(MH_WORKSPACE);
    menuExitHook(MH_BARSTATE);
    menuExitHook(MH_MDIBARSTATE);
}

}  // namespace zylmain
