#include "image_database_host.h"

#include <zylmain/documents.h>

#include <cstring>
#include <optional>

namespace {

constexpr int kImagePathFailed = 1025;
constexpr int kModuleMissing = 1042;

std::optional<tagREPIMAGEDATABASEHOST> g_standIn;

FARPROC archiveExport(LPCSTR name) {
    HMODULE module = GetModuleHandle("Archive.dlx");
    return module ? GetProcAddress(module, name) : nullptr;
}

template <class Proc>
Proc archiveHostCall(Proc tagREPIMAGEDATABASEHOST::*member, LPCSTR name) {
    if (g_standIn) return (*g_standIn).*member;
    return reinterpret_cast<Proc>(archiveExport(name));
}

}  // namespace

void repSetImageDatabaseHost(const tagREPIMAGEDATABASEHOST* host) {
    if (host) g_standIn = *host;
    else g_standIn.reset();
}

int repArchiveImagePath(LONG recordId, std::string& path) {
    path.clear();
    const auto imagePath = archiveHostCall(&tagREPIMAGEDATABASEHOST::imagePath, "dbGetImagePath");
    if (!imagePath) return kModuleMissing;
    char buffer[MAX_PATH] = "";
    int size = int(sizeof buffer);
    if (imagePath(buffer, &size, int(recordId), 0, 0) != 0) return kImagePathFailed;
    buffer[sizeof buffer - 1] = '\0';
    if (!*buffer) return kImagePathFailed;
    path = buffer;
    return 0;
}

bool repIsActiveArchive(const std::string& dbid) {
    const auto activeDatabase = archiveHostCall(&tagREPIMAGEDATABASEHOST::activeDatabase, "dbGetActiveDatabase");
    if (!activeDatabase || dbid.empty()) return false;
    HWND window = nullptr;
    char id[10] = "";
    char path[MAX_PATH] = "";
    activeDatabase(&window, id, int(sizeof id), path, int(sizeof path));
    id[sizeof id - 1] = '\0';
    return dbid == id;
}

BOOL repOpenImageDatabase(LPCSTR path) {
    if (g_standIn) return g_standIn->openDatabase ? g_standIn->openDatabase(path) : FALSE;
    return docLoad(path, 0);
}
