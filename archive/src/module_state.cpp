#include "module_state.h"

#include <cstring>

#include "util.h"
#include "zylutil/profile.h"

namespace arc {
namespace {
HDBENGINE g_engine = 0;
CArcDoc* g_active = nullptr;
}  // namespace

HDBENGINE engine() {
    if (!g_engine && dbOpenEngine(&g_engine, "system.mdw", 1) != 0) g_engine = 0;
    return g_engine;
}

void closeEngine() {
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

CArcDoc* activeDocument() { return g_active; }

void setActiveDocument(CArcDoc* document) { g_active = document; }

void forgetDocument(CArcDoc* document) {
    if (g_active == document) g_active = nullptr;
}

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
    std::memset(text.data(), 0, text.size());
    text.clear();
}

}  // namespace arc

CArcDoc* CArcUtil::GetActiveDoc() { return arc::activeDocument(); }
