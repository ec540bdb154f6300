// The exports that tell other modules about the active archive.
#include <cstring>
#include <string>

#include <afx/wnd.h>
#include <zylutil/exceptions.h>

#include "archive/active_archive.h"
#include "document.h"
#include "module_state.h"
#include "util.h"

namespace arc_active_exports {

// Answers other modules' questions about the active archive from the document that
// CArcUtil::GetValidActiveDoc finds at each call, so no state is kept here between calls. The
// handle query copies out the document's handles one by one. The name query first gathers both
// texts, tests each against its buffer and only then writes, so a caller never gets half an
// answer. The remaining entries just return -1.
bool fits(const char* buffer, int size, const std::string& text) {
    // A null buffer passes because that text is not wanted. The size must exceed the length to
    // leave room for the terminating zero: a text of 8 characters needs 9 bytes.
    return !buffer || size > static_cast<int>(text.size());
}

void copyOut(char* buffer, const std::string& text) {
    if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
}

}  // namespace arc_active_exports

int dbGetHandles(HDBDATABASE* database, HDBRECORDSET* recordset, HDBWORKSPACE* workspace, HDBENGINE* engine) {
    if (!database && !recordset && !workspace && !engine) return DB_ERR_HANDLE;
    const CArcDoc* doc = CArcUtil::GetValidActiveDoc();
    if (!doc) return -1;
    if (database) *database = doc->Database();
    if (recordset) *recordset = doc->Images();
    if (workspace) *workspace = doc->Workspace();
    if (engine) *engine = arc::engine();
    return 0;
}

int dbGetActiveDatabase(HWND* window, char* archiveId, int archiveIdSize, char* databasePath,
                        int databasePathSize) {
    using namespace arc_active_exports;
    // Other modules call in through a plain function: nothing is thrown
    // back at them.
    try {
        CArcDoc* doc = CArcUtil::GetValidActiveDoc();
        // The result 1 only says that no exception was caught. It is also returned without an
        // archive or with a short buffer, and the outs then keep what the caller put there.
        if (!doc) return 1;
        const std::string id = doc->ArchiveId(), path = doc->Paths().GetDatabaseFile(false);
        if (!fits(archiveId, archiveIdSize, id) || !fits(databasePath, databasePathSize, path)) return 1;
        if (window) {
            const CWnd* frame = CArcUtil::GetDocFrame(doc);
            *window = frame ? frame->m_hWnd : nullptr;
        }
        copyOut(archiveId, id);
        copyOut(databasePath, path);
        return 1;
    } catch (CException* exception) {
        appHandleException(exception);
    }
    return 0;
}

int dbGetSafeFileName(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) { return -1; }

// The same entry under a second name.
int dbGetSafeDocDirectory(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) __attribute__((alias("dbGetSafeFileName")));

int dbExportThumbnail(LPARAM, LPARAM, LPARAM, LPARAM) { return -1; }
