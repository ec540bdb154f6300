// Loading a workspace through MH_WORKSPACE. The default load does what the
// application's start needs of it: the initial document rectangles and the
// start-up mark. Documents, image and spectrum files, monitors, bar states
// and the main window state of a workspace are not restored by it, and the
// default handler saves nothing.
#include <afx/cmdtarget.h>
#include <afx/winapp.h>
#include <afx/wnd.h>
#include <hosa/hooks.h>
#include <zylutil/system.h>

#include "app_internal.h"
#include "core_internal.h"
#include "workspace_internal.h"
#include "zylmain/app.h"
#include "zylmain/workspaces.h"

namespace {

// A save or load is under way.
bool workspaceRunning = false;

class WaitCursor {
public:
    WaitCursor() { m_target.BeginWaitCursor(); }
    ~WaitCursor() { m_target.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CCmdTarget m_target;
};

DWORD defaultLoad(const tagMHWORKSPACE& record) {
    CWinApp* host = AfxGetApp();
    if (!host || !host->m_pMainWnd || !host->m_pMainWnd->m_hWnd) return 0;
    if (!(record.dwFlags & WSF_NOBARSTATES) && !zylmain::startupRestorationDone() && (record.dwBarFlags & 0x40))
        zylmain::setStartupRestorationDone(true);
    if (!(record.dwFlags & WSF_NODEFDOCRECTS)) zylmain::docReadDefDocRects(record.pszPath);
    return 1;
}

}  // namespace

namespace zylmain {

LRESULT CALLBACK onWorkSpace(LPARAM argument) {
    if (workspaceRunning) return 0;
    const auto& record = *reinterpret_cast<const tagMHWORKSPACE*>(argument);
    if (record.bSave) return 0;
    workspaceRunning = true;
    const DWORD result = defaultLoad(record);
    workspaceRunning = false;
    return result;
}

}  // namespace zylmain

DWORD appLoadWorkSpace(const char* path, DWORD flags, DWORD barFlags) {
    WaitCursor waiting;
    if (!zylmain::hostStateRestore()) return 2;
    char active[MAX_PATH];
    if (!path && appGetActiveWorkSpace(active, sizeof active)) path = active;
    if (!path || !*path || !sysExistsFile(path, 1)) return 2;
    if (!(flags & WSF_FLAGSGIVEN)) flags = appGetStoredWorkSpaceFlags(path);
    tagMHWORKSPACE record{};
    record.bSave = 0;
    record.pszPath = path;
    record.dwFlags = flags;
    record.dwBarFlags = barFlags;
    return DWORD(menuCallFirstHook(MH_WORKSPACE, reinterpret_cast<LPARAM>(&record)));
}
