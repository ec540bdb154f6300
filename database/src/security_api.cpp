// Users and groups of the workgroup; permissions on containers and
// documents of a database.
#include <strings.h>

#include <cstring>

#include <functional>

#include "calls.h"

using namespace zyldb;

namespace {

// Runs the work only when the handle is known; otherwise returns DB_ERR_HANDLE without entering
// the engine. It puts up no CUtlCrtSaver of its own, so each entry point creates its guard before
// coming here.
int onWorkspace(HDBWORKSPACE workspace, const std::function<void(CdbWorkspace&)>& work) {
    CdbWorkspace* w = objects().workspaces.find(workspace);
    if (!w) return DB_ERR_HANDLE;
    return engineCall([&] { work(*w); });
}

// Copies a name at an index of a collection; -10000 (with an empty text
// left) when it does not fit.
int nameAt(HDBWORKSPACE workspace, LPSTR name, int length, int index,
           const std::function<std::vector<std::string>(CdbWorkspace&)>& collection) {
    if (!name) return DB_ERR_HANDLE;
    // Emptied before anything can fail, so a bad handle or index also leaves an empty text. With a
    // length of 0 or less there is no room even for the terminator, and nothing is written.
    if (length > 0) name[0] = 0;
    std::string found;
    // The collection is fetched anew on each call, so an index holds only while the names stay
    // unchanged between calls.
    const int result = onWorkspace(workspace, [&](CdbWorkspace& w) {
        const auto names = collection(w);
        if (index < 0 || static_cast<size_t>(index) >= names.size()) throw CdbException(dao::errItemNotFound);
        found = names[static_cast<size_t>(index)];
    });
    if (result) return result;
    // The terminator needs a byte too: a length of 8 takes names of up to 7 bytes. A length of 0
    // or less ends here for any name.
    if (static_cast<int>(found.size()) >= length) return DB_ERR_HANDLE;
    std::memcpy(name, found.c_str(), found.size() + 1);
    return 0;
}

// Shared by both permission getters, which differ only in `groups`. A null container means
// "Tables", the same default as in dbSetPermissions, so reading and setting address the same
// object. `out` is assigned only once GetPermissions has returned.
int permissions(HDBDATABASE database, int* out, LPCSTR user, LPCSTR document, LPCSTR container, bool groups) {
    CUtlCrtSaver guard(0, -1);
    CdbDatabase* d = objects().databases.find(database);
    if (!d || !out || !user) return DB_ERR_HANDLE;
    return engineCall([&] { *out = d->GetPermissions(container ? container : "Tables", text(document), user, groups); });
}

}  // namespace

// The password may be left out by the caller: it is not checked like the other two, but goes
// through text().
int dbCreateUser(HDBWORKSPACE workspace, LPCSTR user, LPCSTR pid, LPCSTR password) {
    CUtlCrtSaver guard(0, -1);
    if (!user || !pid) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) { w.CreateUser(user, pid, text(password)); });
}

// The group decides between two operations: with one, only the membership ends; with null, the
// user itself is deleted.
int dbDeleteUser(HDBWORKSPACE workspace, LPCSTR user, LPCSTR group) {
    CUtlCrtSaver guard(0, -1);
    if (!user) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) {
        if (group) w.RemoveMember(group, user);
        else w.DeleteUser(user);
    });
}

int dbCreateGroup(HDBWORKSPACE workspace, LPCSTR group, LPCSTR pid) {
    CUtlCrtSaver guard(0, -1);
    if (!group || !pid) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) { w.CreateGroup(group, pid); });
}

int dbDeleteGroup(HDBWORKSPACE workspace, LPCSTR group) {
    CUtlCrtSaver guard(0, -1);
    if (!group) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) { w.DeleteGroup(group); });
}

int dbAppendMember(HDBWORKSPACE workspace, LPCSTR group, LPCSTR user) {
    CUtlCrtSaver guard(0, -1);
    if (!group || !user) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) { w.AppendMember(group, user); });
}

// With a null group the search runs over all users of the workspace, so it tells whether the user
// exists. An unknown handle leaves `member` untouched.
int dbIsMember(int* member, HDBWORKSPACE workspace, LPCSTR user, LPCSTR group) {
    CUtlCrtSaver guard(0, -1);
    if (!member || !user) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) {
        *member = 0;
        for (const std::string& name : group ? w.GroupMembers(group) : w.Users()) {
            // Case is ignored: "Admin" finds "admin".
            if (strcasecmp(name.c_str(), user) == 0) {
                *member = 1;
                break;
            }
        }
    });
}

// The unnamed int is ignored. The -1 stays in `count` when listing the names throws; an unknown
// handle leaves `count` as it was.
int dbGetUserCount(HDBWORKSPACE workspace, int* count, int, LPCSTR group) {
    CUtlCrtSaver guard(0, -1);
    if (!count) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) {
        *count = -1;
        *count = static_cast<int>((group ? w.GroupMembers(group) : w.Users()).size());
    });
}

// Indexes run from 0 to one less than dbGetUserCount gives for the same group. The null test in
// the lambda is on `group`, not on `g`, since a std::string cannot tell null from empty.
int dbGetUserName(HDBWORKSPACE workspace, LPSTR name, int length, int index, LPCSTR group) {
    CUtlCrtSaver guard(0, -1);
    const std::string g = text(group);
    return nameAt(workspace, name, length, index,
                  [&](CdbWorkspace& w) { return group ? w.GroupMembers(g) : w.Users(); });
}

int dbGetGroupCount(HDBWORKSPACE workspace, int* count, int) {
    CUtlCrtSaver guard(0, -1);
    if (!count) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) {
        *count = -1;
        *count = static_cast<int>(w.Groups().size());
    });
}

int dbGetGroupName(HDBWORKSPACE workspace, LPSTR name, int length, int index) {
    CUtlCrtSaver guard(0, -1);
    return nameAt(workspace, name, length, index, [](CdbWorkspace& w) { return w.Groups(); });
}

int dbUserPassword(HDBWORKSPACE workspace, LPCSTR user, LPCSTR oldPassword, LPCSTR newPassword) {
    CUtlCrtSaver guard(0, -1);
    if (!user) return DB_ERR_HANDLE;
    return onWorkspace(workspace, [&](CdbWorkspace& w) { w.NewUserPassword(user, text(oldPassword), text(newPassword)); });
}

// Database handles are looked up here directly, because onWorkspace serves only workspaces.
int dbSetPermissions(HDBDATABASE database, LONG permissions, LPCSTR user, LPCSTR document, LPCSTR container) {
    CUtlCrtSaver guard(0, -1);
    CdbDatabase* d = objects().databases.find(database);
    if (!d || !user) return DB_ERR_HANDLE;
    return engineCall([&] { d->SetPermissions(container ? container : "Tables", text(document), user, permissions); });
}

int dbGetPermissions(HDBDATABASE database, int* out, LPCSTR user, LPCSTR document, LPCSTR container) {
    return permissions(database, out, user, document, container, false);
}

int dbGetAllPermissions(HDBDATABASE database, int* out, LPCSTR user, LPCSTR document, LPCSTR container) {
    return permissions(database, out, user, document, container, true);
}
