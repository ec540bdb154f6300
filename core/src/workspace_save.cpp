// Saving a workspace through MH_WORKSPACE, and the default save.
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <cstdio>

#include <hosa/hooks.h>

#include "core_internal.h"
#include "windowmodes_internal.h"
#include "workspace_internal.h"
#include "zylmain/app.h"
#include "zylmain/documents.h"
#include "zylmain/toolbar.h"
#include "zylmain/workspaces.h"

namespace zylmain {

// Saves a workspace in two stages. appSaveWorkSpace settles the path, the flags and the questions
// to the user, then sends a record through the MH_WORKSPACE hooks. defaultSaveWorkSpace carries
// out such a record: it stores the flags and writes the parts they do not exclude. Reading the
// stored flags back is how appSaveWorkSpace confirms that the save reached the file.
DWORD defaultSaveWorkSpace(const tagMHWORKSPACE& record) {
    const char* path = record.pszPath;
    const DWORD flags = record.dwFlags;
    appWriteProfileInt("AppState", "WorkSpaceFlags", int(flags & ~DWORD(WSF_FLAGSGIVEN)), path, nullptr);
    const bool mainWindow = liveMainWindow() != nullptr;
    if (!(flags & WSF_NOMAINWINDOW) && mainWindow) writeMainWindowState(path);
    if (!(flags & WSF_NODOCUMENTS) && mainWindow) saveWorkSpaceDocuments(record);
    saveWorkSpaceFiles(record);
    if (!(flags & WSF_NOBARSTATES)) CZylToolBar::SaveBarStates(path, nullptr);
    if (!(flags & WSF_NODEFDOCRECTS)) docWriteDefDocRects(path);
    return 1;
}

}  // namespace zylmain

int appConfirmSaveWorkSpace(const char* path) {
    return utlWarning(zylmain::coreInstance(), nullptr, zylmain::languageRelativeId(1004), MB_YESNOCANCEL | MB_ICONQUESTION,
                      path ? path : "");
}

DWORD appSaveWorkSpace(const char* path, DWORD options, DWORD flags, WORKSPACEDOCPROC callback, DWORD parameter) {
    zylmain::WorkSpaceWaitCursor waiting;
    char active[MAX_PATH];
    if (!path && appGetActiveWorkSpace(active, sizeof active)) path = active;
    if (!path || !*path) return 0;
    // Without WSF_FLAGSGIVEN the caller's flags are dropped in favour of those stored in the
    // workspace.
    if (!(options & WSF_FLAGSGIVEN)) flags = appGetStoredWorkSpaceFlags(path);
    const DWORD askBits = (options & WSF_FLAGSGIVEN) ? options : flags;
    if (askBits & WSF_ASKSAVE) {
        const int answer = appConfirmSaveWorkSpace(path);
        // No and Cancel go back as IDNO (7) and IDCANCEL (2), distinct from 1 for saved and 0 for
        // failed.
        if (answer != IDYES) return DWORD(answer);
    }
    // Documents are saved before the record goes out; a result other than 1 ends the call with the
    // workspace still unwritten.
    if ((options & WSF_FLAGSGIVEN) && (options & WSF_SAVEDOCSFIRST)) {
        const BOOL saved = docSaveAll(DOCTYPE_ANY, docGetSaveAllOptions() | DOCSAVE_ASK);
        if (saved != 1) return DWORD(saved);
    }
    tagMHWORKSPACE record{};
    record.bSave = 1;
    record.pszPath = path;
    record.dwFlags = flags;
    record.dwOptions = options;
    record.pfnCallback = callback;
    record.dwParameter = parameter;
    const auto result = DWORD(menuCallFirstHook(MH_WORKSPACE, reinterpret_cast<LPARAM>(&record)));
    if (result != 1) return result;
    // The stored flags never hold the "given" bit.
    const DWORD stored = appGetStoredWorkSpaceFlags(path);
    // A hook may answer 1 without writing, so success also needs the flags in the file to match.
    return stored == (flags & ~DWORD(WSF_FLAGSGIVEN)) ? 1 : 0;
}
