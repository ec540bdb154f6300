/*
 * Counts the open databases of each path and holds the connections that closed ones leave behind,
 * all under one mutex. Each database reports with opened() and later with closing(), using the
 * same path text, as that is the key. take() hands a connection and its ownership to the caller.
 */
#include "spare_connections.h"

#include <map>
#include <mutex>
#include <vector>

namespace dao::spare_connections {
namespace {

struct File {
    int open = 0;  // databases of the file now open
    std::vector<sqlite3*> spare;
};

std::mutex g_mutex;
std::map<std::string, File> g_files;

}  // namespace

void opened(const std::string& path) {
    std::lock_guard lock(g_mutex);
    ++g_files[path].open;
}

void closing(const std::string& path, sqlite3* spare) {
    std::vector<sqlite3*> toClose;
    {
        std::lock_guard lock(g_mutex);
        File& file = g_files[path];
        --file.open;
        if (file.open > 0 && spare) {
            file.spare.push_back(spare);
            return;
        }
        if (spare) toClose.push_back(spare);
        if (file.open <= 0) {
            toClose.insert(toClose.end(), file.spare.begin(), file.spare.end());
            g_files.erase(path);
        }
    }
    // Closed after the lock is released, so that other threads don't wait while SQLite closes
    // files.
    for (sqlite3* db : toClose) sqlite3_close_v2(db);
}

sqlite3* take(const std::string& path) {
    std::lock_guard lock(g_mutex);
    auto found = g_files.find(path);
    if (found == g_files.end() || found->second.spare.empty()) return nullptr;
    // Removed from the list under the lock, so no two callers get the same connection.
    sqlite3* db = found->second.spare.back();
    found->second.spare.pop_back();
    return db;
}

bool any(const std::string& path) {
    std::lock_guard lock(g_mutex);
    auto found = g_files.find(path);
    return found != g_files.end() && !found->second.spare.empty();
}

}  // namespace dao::spare_connections
