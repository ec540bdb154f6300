#include "file_facts.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace dao::file_facts {
namespace {

// The cookie as bytes 40 to 43 of the file's header hold it (see "The
// Database File Format" of SQLite's documents), read through the
// connection's own file, which costs no statement.
std::optional<uint32_t> schemaCookie(sqlite3* db, const char* schema) {
    sqlite3_file* file = nullptr;
    unsigned char header[44] = {};
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
        file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return std::nullopt;
    return uint32_t(header[40]) << 24 | uint32_t(header[41]) << 16 | uint32_t(header[42]) << 8 | header[43];
}

struct FileEntry {
    FileState state;
    std::map<std::string, Fact, std::less<>> facts;
};

// Files looked at in a session are few, and so are the facts of each (the
// blocks of rows of its small tables among them); should they become many,
// they are forgotten rather than kept without bound.
constexpr size_t kMostFiles = 64;
constexpr size_t kMostFactsOfAFile = 512;

std::mutex g_lock;
using Files = std::map<std::string, FileEntry, std::less<>>;
Files& files() {
    static auto* all = new Files;  // outlives the libraries' exit code
    return *all;
}

// The file of the schema and its state, when the connection sees it as it
// is now.
struct SharedFile {
    const char* path = nullptr;
    FileState state;
};

std::optional<SharedFile> sharedFile(sqlite3* db, const std::string& schema, const ContentStamp& now, Look* look) {
    if (!now.valid() || !seesFilesAsTheyAre(db)) return std::nullopt;
    if (look && look->stamp == now) return SharedFile{look->path.c_str(), look->state};
    const char* path = sqlite3_db_filename(db, schema.c_str());
    if (!path || !*path) return std::nullopt;
    struct stat st {};
    if (::stat(path, &st) != 0) return std::nullopt;
    const std::optional<uint32_t> cookie = schemaCookie(db, schema.c_str());
    if (!cookie) return std::nullopt;
    const FileState state{now.commits, now.lastFrame,      now.salt,           st.st_dev, st.st_ino,
                          st.st_size,  st.st_mtim.tv_sec, st.st_mtim.tv_nsec, *cookie};
    if (!look) return SharedFile{path, state};
    *look = {now, path, state};
    return SharedFile{look->path.c_str(), look->state};
}

}  // namespace

bool seesFilesAsTheyAre(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) return false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s)) return false;
    return true;
}

std::optional<Fact> find(sqlite3* db, const std::string& schema, const ContentStamp& now, const std::string& what,
                         Look* look) {
    const std::optional<SharedFile> file = sharedFile(db, schema, now, look);
    if (!file) return std::nullopt;
    std::lock_guard guard(g_lock);
    const auto entry = files().find(file->path);
    if (entry == files().end() || !(entry->second.state == file->state)) return std::nullopt;
    const auto fact = entry->second.facts.find(what);
    if (fact == entry->second.facts.end()) return std::nullopt;
    return fact->second;
}

void keep(sqlite3* db, const std::string& schema, const ContentStamp& now, const std::string& what, Fact fact,
          Look* look) {
    const std::optional<SharedFile> file = sharedFile(db, schema, now, look);
    if (!file) return;
    std::lock_guard guard(g_lock);
    if (files().size() >= kMostFiles && !files().contains(file->path)) files().clear();
    FileEntry& entry = files().try_emplace(file->path).first->second;
    if (!(entry.state == file->state) || entry.facts.size() >= kMostFactsOfAFile) entry = {file->state, {}};
    entry.facts.insert_or_assign(what, std::move(fact));
}

}  // namespace dao::file_facts
