// Loading a workspace through MH_WORKSPACE, the default load, and the
// default handler of MH_WORKSPACE.
#include <afx/winapp.h>
#include <hosa/hooks.h>
#include <zylutil/messages.h>
#include <zylutil/system.h>

#include "app_internal.h"
#include "bar_states_internal.h"
#include "core_internal.h"
#include "windowmodes_internal.h"
#include "workspace_internal.h"
#include "zylmain/app.h"
#include "zylmain/toolbar.h"
#include "zylmain/workspaces.h"

namespace zylmain {
namespace workspace_load {

// A save or load is under way.
bool workspaceRunning = false;

// The load's bar profile is the workspace; bar states are not saved.
class WorkSpaceBarProfile {
public:
    // The members initialise in declaration order, so bar saving is off and the old profile name
    // is kept before the new one is set. The destructor body puts that name back while m_saving
    // still exists.
    explicit WorkSpaceBarProfile(const char* file) : m_saving(FALSE), m_previous(activeBarProfile()) {
        setActiveBarProfile(file);
    }
    ~WorkSpaceBarProfile() { setActiveBarProfile(m_previous); }
    WorkSpaceBarProfile(const WorkSpaceBarProfile&) = delete;
    WorkSpaceBarProfile& operator=(const WorkSpaceBarProfile&) = delete;

private:
    CBarEnableSaveState m_saving;
    std::string m_previous;
};

// Each missing file becomes one line of path and number, so path a.txt with number 3 adds a line
// break and "a.txt, 3".
void reportMissing(const char* file, const MissingFiles& missing) {
    std::string list;
    for (const auto& [path, number] : missing) list += "\n" + path + ", " + std::to_string(number);
    utlWarning(coreInstance(), nullptr, languageRelativeId(1003), MB_ICONINFORMATION, file, list.c_str());
}

}  // namespace workspace_load

// Returns 1 when the load ran, even if files were missing, 2 when a document stayed open, and 0
// without a main window. Closing comes first, so a refusal leaves the main window and the bars as
// they were.
DWORD defaultLoadWorkSpace(const tagMHWORKSPACE& record) {
    if (!liveMainWindow()) return 0;
    const char* file = record.pszPath;
    const DWORD flags = record.dwFlags;
    WorkSpaceDocumentsLoad documents(file, flags);
    if (!documents.closeUnlisted()) return 2;
    if (!(flags & WSF_NOMAINWINDOW)) {
        // Runs while the previous bar profile is still active; once barProfile exists, saving is
        // off.
        if (!(flags & WSF_NOBARSTATES)) CZylToolBar::SaveBarStates(nullptr, nullptr);
        restoreMainWindowState(file);
    }
    MissingFiles missing;
    {
        // The block ends before the report, so the previous profile is active again when the
        // message appears.
        workspace_load::WorkSpaceBarProfile barProfile(file);
        if (!(flags & WSF_NOBARSTATES)) {
            CZylToolBar::LoadBarStates(file, record.dwBarFlags, nullptr);
            if (!startupRestorationDone() && (record.dwBarFlags & BARLOAD_EVENWHENOFF)) setStartupRestorationDone(true);
        }
        if (!(flags & WSF_NODEFDOCRECTS)) docReadDefDocRects(file);
        loadWorkSpaceFiles(file, flags, missing);
        documents.place(missing);
        // Needs the list of rectangles that place fills.
        if (!(flags & WSF_NOCLIENTAREA)) documents.rescale();
    }
    if (!missing.empty() && !(flags & WSF_NOREPORT)) workspace_load::reportMissing(file, missing);
    return 1;
}

LRESULT CALLBACK onWorkSpace(LPARAM argument) {
    // A save or load started from inside another one ends here with 0, so the two never work on
    // the same windows together.
    if (workspace_load::workspaceRunning) return 0;
    const auto& record = *reinterpret_cast<const tagMHWORKSPACE*>(argument);
    if (!record.pszPath) return 0;
    workspace_load::workspaceRunning = true;
    const DWORD result = record.bSave ? defaultSaveWorkSpace(record) : defaultLoadWorkSpace(record);
    workspace_load::workspaceRunning = false;
    return result;
}

}  // namespace zylmain

DWORD appLoadWorkSpace(const char* path, DWORD flags, DWORD barFlags) {
    zylmain::WorkSpaceWaitCursor waiting;
    if (!zylmain::hostStateRestore()) return 2;
    char active[MAX_PATH];
    // The buffer is local to the whole function because path, and later the record, point into it
    // until the hook returns.
    if (!path && appGetActiveWorkSpace(active, sizeof active)) path = active;
    if (!path || !*path || !sysExistsFile(path, 1)) return 2;
    // Without WSF_FLAGSGIVEN the caller's flags are replaced as a whole, not merged; barFlags is
    // passed on either way.
    if (!(flags & WSF_FLAGSGIVEN)) flags = appGetStoredWorkSpaceFlags(path);
    tagMHWORKSPACE record{};
    record.bSave = 0;
    record.pszPath = path;
    record.dwFlags = flags;
    record.dwBarFlags = barFlags;
    return DWORD(menuCallFirstHook(MH_WORKSPACE, reinterpret_cast<LPARAM>(&record)));
}
