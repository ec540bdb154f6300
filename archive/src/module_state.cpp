/*
 * Holds the module's process-wide values behind plain functions: the database engine, one cached
 * workspace for checks, the active document and the last query kind. The engine opens on first
 * demand, and workspaces are created on it under the profile's user name. The globals have no
 * locking, and the active document is a borrowed pointer.
 */
#include "module_state.h"

#include <cstring>

#include "util.h"
#include "zylutil/profile.h"

namespace arc {
namespace {
HDBENGINE g_engine = 0;
CArcDoc* g_active = nullptr;
// The workspace of the checks of archive files, and the user it logged in.
HDBWORKSPACE g_checkWorkspace = 0;
std::string g_checkUser;
int g_lastQueryKind = 0;
}  // namespace

HDBENGINE engine() {
    // A failed open leaves the handle at 0, so the next call tries again.
    if (!g_engine && dbOpenEngine(&g_engine, "system.mdw", 1) != 0) g_engine = 0;
    return g_engine;
}

void closeEngine() {
    // The workspace was created on this engine, so it is closed first.
    if (g_checkWorkspace) dbCloseWorkspace(g_checkWorkspace);
    g_checkWorkspace = 0;
    if (g_engine) dbCloseEngine(g_engine);
    g_engine = 0;
}

std::string workspaceUser() {
    char user[64] = {};
    appGetProfileString("Database", "WorkspaceUser", "admin", user, sizeof user, 3);
    return user[0] ? user : "admin";
}

int createWorkspace(HDBWORKSPACE* workspace) {
    const HDBENGINE e = engine();
    if (!e) return DB_ERR_HANDLE;
    return dbCreateWorkspace(workspace, e, workspaceUser().c_str(), "");
}

int checkWorkspace(HDBWORKSPACE* workspace) {
    const std::string user = workspaceUser();
    // A changed profile user makes the cached login stale; it is closed and created anew under the
    // new name.
    if (g_checkWorkspace && user != g_checkUser) {
        dbCloseWorkspace(g_checkWorkspace);
        g_checkWorkspace = 0;
    }
    if (!g_checkWorkspace) {
        if (const int result = createWorkspace(&g_checkWorkspace)) {
            g_checkWorkspace = 0;
            return result;
        }
        g_checkUser = user;
    }
    *workspace = g_checkWorkspace;
    return 0;
}

CArcDoc* activeDocument() { return g_active; }

void setActiveDocument(CArcDoc* document) { g_active = document; }

void forgetDocument(CArcDoc* document) {
    // Call this before a document goes away, or activeDocument() would return a dangling pointer.
    if (g_active == document) g_active = nullptr;
}

int lastQueryKind() { return g_lastQueryKind; }

void setLastQueryKind(int kind) { g_lastQueryKind = kind; }

bool isAcceptablePassword(const char* password) {
    if (!password) return true;
    const size_t length = std::strlen(password);
    if (length > 14) return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(password[i]);
        if (c == ';' || c < 32 || c == 127) return false;
    }
    return true;
}

void wipeText(std::string& text) {
    // The overwrite has to come before clear(), after which size() is 0 and nothing would be
    // overwritten.
    std::memset(text.data(), 0, text.size());
    text.clear();
}

}  // namespace arc

CArcDoc* CArcUtil::GetActiveDoc() { return arc::activeDocument(); }
