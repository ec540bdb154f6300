#include "image_database_host.h"

#include "image_storage.h"
#include "rep_util.h"
#include "report_errors.h"

#include <zylmain/documents.h>

#include <optional>

namespace {

constexpr int kNoRecordImagePath = 1025;
constexpr int kImageDatabaseModuleMissing = 1042;

// Holds a copy of the caller's table. Its imagePath and activeDatabase must be set, as just
// openDatabase is tested for null.
std::optional<tagREPIMAGEDATABASEHOST> g_imageDatabaseStandIn;

}  // namespace

void repSetImageDatabaseHost(const tagREPIMAGEDATABASEHOST* host) {
    if (host)
        g_imageDatabaseStandIn = *host;
    else
        g_imageDatabaseStandIn.reset();
}

int repArchiveImagePath(LONG recordId, std::string& path) {
    path.clear();
    char buffer[MAX_PATH] = "";
    int size = int(sizeof buffer);
    if (g_imageDatabaseStandIn) {
        if (g_imageDatabaseStandIn->imagePath(buffer, &size, int(recordId), 0, 0) != 0) return kNoRecordImagePath;
    } else if (CRepUtil::DbGetImagePath(buffer, &size, int(recordId)) != 0) {
        return kNoRecordImagePath;
    }
    buffer[sizeof buffer - 1] = '\0';
    // An empty answer counts as no path even when the call reported success.
    if (!*buffer) return kNoRecordImagePath;
    path = buffer;
    return 0;
}

bool repIsActiveArchive(const std::string& dbid) {
    // An empty id would otherwise be compared with the buffer that stays empty when no database is
    // active.
    if (dbid.empty()) return false;
    char id[10] = "";
    char file[MAX_PATH] = "";
    if (g_imageDatabaseStandIn) {
        HWND window = nullptr;
        g_imageDatabaseStandIn->activeDatabase(&window, id, int(sizeof id), file, int(sizeof file));
    } else {
        try {
            if (CRepUtil::DbGetActiveDatabase(id, int(sizeof id), file, int(sizeof file)) != 0) return false;
        } catch (CException* e) {
            // Without the module no database is open in it.
            if (repErrorNumber(e) != kImageDatabaseModuleMissing) throw;
            e->Delete();
            return false;
        }
    }
    id[sizeof id - 1] = '\0';
    return repSameStoredText(dbid, id);
}

BOOL repOpenImageDatabase(LPCSTR path) {
    if (g_imageDatabaseStandIn)
        return g_imageDatabaseStandIn->openDatabase ? g_imageDatabaseStandIn->openDatabase(path) : FALSE;
    return docLoad(path, 0);
}
