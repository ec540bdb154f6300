// The library's entry and exit, engines, workspaces and whole databases.
#include <cstdio>

#include "calls.h"
#include "hosa/hosa.h"

using namespace zyldb;

namespace {

// Gives every workspace of the process a name of its own.
unsigned workspaceCounter = 0;

// Ties the layer to the library's load and unload: attaching registers the function group, and
// detaching unregisters it and then empties the handle lists through dbExitLibrary. Thread
// notifications fall through both branches and do nothing.
BOOL libraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        HOSARegisterFunctionsGroup("zyldb.dll", 4000, instance, 0, 0);
    } else if (reason == DLL_PROCESS_DETACH) {
        HOSAUnregisterFunctionsGroup("dbCloseEngine");
        dbExitLibrary();
    }
    return TRUE;
}

}  // namespace

DLL_ENTRY_POINT(libraryEntry)

int dbInitLibrary() {
    CUtlCrtSaver guard(0, -1);
    return 0;
}

int dbExitLibrary() {
    CUtlCrtSaver guard(0, -1);
    Objects& o = objects();
    // Children go before their parents: recordsets belong to databases, databases to workspaces
    // and workspaces to engines. Clearing an earlier level first would leave objects whose owner
    // is already destroyed.
    o.recordsets.clear();
    o.databases.clear();
    o.workspaces.clear();
    o.engines.clear();
    return 0;
}

int dbOpenEngine(HDBENGINE* engine, LPCSTR systemDatabase, int privateEngine) {
    CUtlCrtSaver guard(0, -1);
    if (!engine) return DB_ERR_HANDLE;
    return engineCall([&] {
        auto object = std::make_unique<CdbDBEngine>(dao::dbUseJet, privateEngine != 0);
        // The system database has to be named before Start, because the engine reads that setting
        // when it initializes. A null name is passed as empty text.
        object->SetSystemDB(text(systemDatabase));
        object->Start();
        *engine = objects().engines.add(std::move(object));
    });
}

int dbCloseEngine(HDBENGINE engine) {
    CUtlCrtSaver guard(0, -1);
    // remove says nothing about a handle it does not hold, so the lookup is what turns an unknown
    // handle into DB_ERR_HANDLE. The engine has no close call here; removing the entry destroys
    // the object.
    if (!objects().engines.find(engine)) return DB_ERR_HANDLE;
    objects().engines.remove(engine);
    return 0;
}

int dbCreateWorkspace(HDBWORKSPACE* workspace, HDBENGINE engine, LPCSTR user, LPCSTR password) {
    CUtlCrtSaver guard(0, -1);
    CdbDBEngine* e = objects().engines.find(engine);
    if (!e || !workspace) return DB_ERR_HANDLE;
    char name[80];
    // The counter keeps names apart when the same user opens several workspaces, and the user part
    // is cut to 10 characters: counter 7 with user Administrator gives WS007_Administra.
    std::snprintf(name, sizeof name, "WS%03u_%.10s", workspaceCounter++, text(user).c_str());
    for (int attempt = 1;; ++attempt) {
        try {
            *workspace = objects().workspaces.add(e->CreateWorkspace(name, text(user), text(password)));
            return 0;
        } catch (const CdbException& ex) {
            // An unusable workgroup is tried once more under the same name; a second such error,
            // or any other engine error on the first attempt, ends the loop below.
            if (ex.number() == dao::errWorkgroupUnusable && attempt == 1) continue;
            // Gives the number back, since no workspace took the name.
            --workspaceCounter;
            return captureError(ex);
        }
    }
}

int dbCloseWorkspace(HDBWORKSPACE workspace) {
    CUtlCrtSaver guard(0, -1);
    CdbWorkspace* w = objects().workspaces.find(workspace);
    if (!w) return DB_ERR_HANDLE;
    const int result = engineCall([&] { w->Close(); });
    // The entry goes only after a successful Close. When Close fails the handle stays valid, so
    // the caller can correct the cause and close again. dbCloseDatabase keeps the same rule.
    if (result == 0) objects().workspaces.remove(workspace);
    return result;
}

int dbCreateDatabase(HDBDATABASE* database, HDBWORKSPACE workspace, LPCSTR path) {
    CUtlCrtSaver guard(0, -1);
    CdbWorkspace* w = objects().workspaces.find(workspace);
    if (!w || !database || !path) return DB_ERR_HANDLE;
    return engineCall([&] { *database = objects().databases.add(w->CreateDatabase(path, dao::dbLangGeneral, dao::dbVersion30)); });
}

int dbOpenDatabase(HDBDATABASE* database, HDBWORKSPACE workspace, LPCSTR path, int exclusive, int readOnly,
                   LPCSTR connect) {
    CUtlCrtSaver guard(0, -1);
    CdbWorkspace* w = objects().workspaces.find(workspace);
    if (!w || !database || !path) return DB_ERR_HANDLE;
    return engineCall([&] {
        *database = objects().databases.add(w->OpenDatabase(path, exclusive != 0, readOnly != 0, text(connect)));
    });
}

int dbCloseDatabase(HDBDATABASE database) {
    CUtlCrtSaver guard(0, -1);
    CdbDatabase* d = objects().databases.find(database);
    if (!d) return DB_ERR_HANDLE;
    const int result = engineCall([&] { d->Close(); });
    if (result == 0) objects().databases.remove(database);
    return result;
}

int dbRepairDatabase(HDBENGINE engine, LPCSTR path) {
    CUtlCrtSaver guard(0, -1);
    CdbDBEngine* e = objects().engines.find(engine);
    if (!e || !path) return DB_ERR_HANDLE;
    return engineCall([&] { e->RepairDatabase(path); });
}

int dbNewPassword(HDBDATABASE database, LPCSTR oldPassword, LPCSTR newPassword) {
    CUtlCrtSaver guard(0, -1);
    CdbDatabase* d = objects().databases.find(database);
    if (!d) return DB_ERR_HANDLE;
    // Either password may be null, which means empty text, as for a database that has no password
    // yet or is to lose the one it has.
    return engineCall([&] { d->NewPassword(text(oldPassword), text(newPassword)); });
}
