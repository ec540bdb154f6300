// Ending the active workspace: closing it before another opens, at exit,
// and switching to a workspace and back.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <afx/winapp.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include "bar_states_internal.h"
#include "core_internal.h"
#include "workspace_internal.h"
#include "zylmain/bar_states.h"
#include "zylmain/documents.h"
#include "zylmain/toolbar.h"
#include "zylmain/windowmodes.h"
#include "zylmain/workspaces.h"

namespace zylmain {
namespace workspace_close {

// Passed with each save of the active workspace here, next to the flags stored in its file.
constexpr DWORD kSaveOptions = WSF_FLAGSGIVEN | WSF_IMAGEFILES | WSF_SPECTRUMFILES;

// The save-all options for the documents a workspace holds: images and
// spectra only when the workspace keeps their files.
DWORD saveAllOptionsFor(DWORD flags) {
    DWORD options = docGetSaveAllOptions();
    if (!(flags & WSF_IMAGEFILES)) options &= ~DWORD(DOCSAVE_VIEWPORTS);
    if (!(flags & WSF_SPECTRUMFILES)) options &= ~DWORD(DOCSAVE_SPECTRA);
    return options;
}

// The temporary workspace of a toggle: in the configuration folder, named
// after the section and the user profile.
std::string temporaryWorkSpace(const char* section) {
    // A profile \"conf/lab.ini\" and the section \"Review\" give \"conf/Review_lab.wos\", so each
    // pair of section and profile has its own file.
    const std::filesystem::path profile = appGetUserProfile();
    return (profile.parent_path() / (std::string(section) + "_" + profile.stem().string() + ".wos")).string();
}

std::string profilePath(const char* section, const char* key) {
    // A key that isn't there gives an empty path, the default handed to the call.
    char path[MAX_PATH] = "";
    appGetProfilePaths(section, key, "", path, sizeof path, 0);
    return path;
}

}  // namespace workspace_close
}  // namespace zylmain

// The result is 0 without an active workspace, 1 when it was closed and 2 when the user cancelled;
// a failed docSaveAll passes its own result on. The questions come first, then saving, then
// closing, so a cancelled question leaves the workspace active.
DWORD appCloseActiveWorkSpace(const char* nextPath, DWORD) {
    char active[MAX_PATH];
    if (!appGetActiveWorkSpace(active, sizeof active)) return 0;
    const DWORD flags = appGetStoredWorkSpaceFlags(active);
    const bool hasNext = nextPath && *nextPath;
    // Opening the same workspace again does not save it first, so its file is read back as it was
    // stored.
    const bool same = hasNext && std::strcmp(nextPath, active) == 0;
    const bool nextKeepsDocuments = same || (hasNext && (appGetStoredWorkSpaceFlags(nextPath) & WSF_KEEPUNLISTED));
    bool save = !same && !(flags & WSF_NEVERSAVE);
    if (save && (flags & WSF_ASKSAVE)) {
        const int answer = appConfirmSaveWorkSpace(active);
        if (answer == IDCANCEL) return 2;
        save = answer == IDYES;
    }
    bool closeAll = false;
    // Asked only when no workspace follows, this one doesn't keep unlisted documents and some are
    // open. Yes closes them, No leaves them open but still ends the workspace, Cancel ends
    // nothing.
    if (!hasNext && !nextKeepsDocuments && !(flags & WSF_KEEPUNLISTED) &&
        docGetCount(DOCTYPE_ANY, (flags & (WSF_IMAGEFILES | WSF_SPECTRUMFILES)) != 0) > 0) {
        const int answer = utlWarning(zylmain::coreInstance(), nullptr, zylmain::languageRelativeId(1005),
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return 2;
        closeAll = answer == IDYES;
    }
    const DWORD options = zylmain::workspace_close::saveAllOptionsFor(flags);
    // A workspace that stores only the arrangement needs no saved documents, but closing them all
    // does. This comes before the workspace is written, so that documents which get a path while
    // being saved can be listed with it.
    if ((save && !(flags & WSF_ARRANGEONLY)) || closeAll) {
        const BOOL saved = docSaveAll(DOCTYPE_ANY, options | DOCSAVE_ASK);
        if (saved != 1) return DWORD(saved);
    }
    if (save && appSaveWorkSpace(active, zylmain::workspace_close::kSaveOptions, flags, nullptr, 0) == 2) return 2;
    if (closeAll) {
        // The file menu is held off while the documents close one after another, then gets its
        // earlier state back.
        const BOOL fileMenu = menuEnableFileMenu(FALSE);
        docCloseAll(DOCTYPE_ANY, DOCSAVE_ASK | (options & (DOCSAVE_VIEWPORTS | DOCSAVE_SPECTRA)));
        menuEnableFileMenu(fileMenu);
    }
    appSetActiveWorkSpace(nullptr, FALSE);
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(active);
    return 1;
}

DWORD appExitWorkSpace(void) {
    char active[MAX_PATH];
    const bool isActive = appGetActiveWorkSpace(active, sizeof active);
    DWORD options = appGetWorkSpaceOptions();
    // The option records whether a workspace was active at exit. It is set here and, with the
    // second argument TRUE, once more after all saving is done.
    options = isActive ? (options | WSOPT_REOPENLAST) : (options & ~DWORD(WSOPT_REOPENLAST));
    appSetWorkSpaceOptions(options, FALSE);
    bool save = false;
    DWORD flags = 0;
    // The workspace is saved at exit only if the host's state is to be restored; without that
    // there is no question either.
    if (isActive && zylmain::hostStateRestore()) {
        flags = appGetStoredWorkSpaceFlags(active);
        if (!(flags & WSF_NEVERSAVE)) {
            save = true;
            if (flags & WSF_ASKSAVE) {
                const int answer = appConfirmSaveWorkSpace(active);
                if (answer == IDCANCEL) return 2;
                save = answer == IDYES;
            }
        }
    }
    const BOOL saved = docSaveAll(DOCTYPE_ANY, docGetSaveAllOptions() | DOCSAVE_ASK);
    if (saved != 1) return DWORD(saved);
    // The bar profile must be up to date here, as its file may be copied below.
    CZylToolBar::SaveBarStates(nullptr, nullptr);
    if (save) {
        const std::string barProfile = zylmain::activeBarProfile();
        // Calling WritePrivateProfileString with three null arguments makes Windows write out its
        // cached copy of that file. Both files need this, so that the copy reads the current
        // layout and no cached text is written over it later.
        if (!barProfile.empty() && barProfile != active) {
            // The bar layout of the session becomes the workspace's.
            ::WritePrivateProfileString(nullptr, nullptr, nullptr, barProfile.c_str());
            ::WritePrivateProfileString(nullptr, nullptr, nullptr, active);
            ::CopyFile(barProfile.c_str(), active, FALSE);
            // The copy replaced the whole workspace file, so the workspace is written after it;
            // the other way round its sections would be lost. The bars are left out because the
            // copy brought them.
            appSaveWorkSpace(active, zylmain::workspace_close::kSaveOptions | WSF_NOBARSTATES, flags, nullptr, 0);
        } else {
            appSaveWorkSpace(active, zylmain::workspace_close::kSaveOptions, flags, nullptr, 0);
        }
    } else {
        // With no workspace to hold the window places they go to the default ones.
        zylmain::docWriteDefDocRects(nullptr);
    }
    appSetActiveWorkSpace(isActive ? active : nullptr, TRUE);
    appSetWorkSpaceOptions(options, TRUE);
    zylmain::writeMainWindowState(nullptr);
    return 1;
}

// The first call saves the present arrangement to a temporary workspace and opens path; a second
// call with path active closes it and brings the arrangement back. Two keys in section carry what
// is needed from one call to the other.
BOOL appToggleWorkspace(const char* path, const char* section) {
    if (!path || !*path || !section || !*section) return FALSE;
    char active[MAX_PATH];
    const bool wasActive = appGetActiveWorkSpace(active, sizeof active);
    // The comparison is exact: the same file written with other letter case counts as another
    // workspace.
    if (wasActive && std::strcmp(path, active) == 0) {
        // Top-most mode is left first, since appShowFullScreen does nothing while it is on.
        appShowTopMost(0, 0);
        appShowFullScreen(0, 0);
        if (appCloseActiveWorkSpace(nullptr, 0) != 1) return FALSE;
        // Both paths are read before the keys are deleted below. If the close did not succeed, the
        // keys stay for another try.
        const std::string temporary = zylmain::workspace_close::profilePath(section, "TemporaryWorkspace");
        appLoadWorkSpace(temporary.c_str(), WSF_FLAGSGIVEN | WSF_KEEPUNLISTED | WSF_ARRANGEONLY | WSF_TAKEOVER, 0);
        appSetActiveWorkSpace(zylmain::workspace_close::profilePath(section, "PreviousWorkspace").c_str(), FALSE);
        appWriteProfileString(section, "TemporaryWorkspace", nullptr, 0);
        appWriteProfileString(section, "PreviousWorkspace", nullptr, 0);
        return TRUE;
    }
    // The arrangement is stored before anything changes, so a failed save leaves all as it was.
    const std::string temporary = zylmain::workspace_close::temporaryWorkSpace(section);
    if (appSaveWorkSpace(temporary.c_str(), WSF_FLAGSGIVEN, WSF_KEEPUNLISTED | WSF_ARRANGEONLY | WSF_TAKEOVER, nullptr,
                         0) != 1)
        return FALSE;
    appSetActiveWorkSpace(nullptr, FALSE);
    // When the new workspace can't be loaded, the former one is made active again and no key is
    // written.
    if (appLoadWorkSpace(path, 0, 0) != 1) {
        if (wasActive) appSetActiveWorkSpace(active, FALSE);
        return FALSE;
    }
    appSetActiveWorkSpace(path, FALSE);
    // With no workspace active before, the key is deleted, so that the way back does not find one
    // from an earlier toggle.
    if (wasActive)
        appWriteProfilePaths(section, "PreviousWorkspace", active, 0);
    else
        appWriteProfileString(section, "PreviousWorkspace", nullptr, 0);
    appWriteProfilePaths(section, "TemporaryWorkspace", temporary.c_str(), 0);
    if (wasActive) barRefresh(nullptr, TRUE);
    return TRUE;
}

BOOL appHideAllBars(HWND frameWindow) {
    CFrameWnd* frame = nullptr;
    // FromHandlePermanent finds only windows that already have a lasting framework object. A
    // handle without one, or one that isn't a frame, gives FALSE; a null handle means the main
    // window.
    if (frameWindow)
        frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(frameWindow));
    else if (CWinApp* app = AfxGetApp())
        frame = DYNAMIC_DOWNCAST(CFrameWnd, app->m_pMainWnd);
    if (!frame || !frame->m_hWnd) return FALSE;
    // The handles are gathered first, so that hiding a bar can't disturb the walk through the
    // frame's list.
    std::vector<HWND> bars;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        // Dock bars are only the containers and stay. The dock site test takes docked and floating
        // bars of this frame alike.
        if (bar && !bar->IsDockBar() && bar->m_pDockSite == frame && ::IsWindow(bar->m_hWnd)) bars.push_back(bar->m_hWnd);
    }
    for (HWND bar : bars) barShow(bar, FALSE);
    return TRUE;
}
