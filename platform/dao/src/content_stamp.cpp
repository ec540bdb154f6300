#include "content_stamp.h"

#include <atomic>
#include <strings.h>

#include "sqlite_util.h"

namespace dao {
namespace {

// The index's first page and the size SQLite maps it in.
constexpr int kLogIndexPageSize = 32768;
// Words of the header (see "The WAL-Index Format" of SQLite's file format
// documents): the change counter, the last valid frame, the first salt.
constexpr int kCommitsWord = 2, kLastFrameWord = 4, kSaltWord = 8;

}  // namespace

// The header lives at the start of the index's first page, mapped by SQLite
// for as long as the connection keeps the file in write-ahead-log mode. A
// connection that has read the file holds it open in that mode, and no other
// connection can change the mode meanwhile.
const volatile uint32_t* ChangeWatch::header(sqlite3* db, const std::string& schema) {
    auto found = headers_.find(schema);
    if (found != headers_.end()) return found->second;
    const volatile uint32_t* result = nullptr;
    Statement mode(db, "PRAGMA " + quoteName(schema) + ".journal_mode");
    if (mode.step() && strcasecmp(mode.text(0).c_str(), "wal") == 0) {
        mode.reset();
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, schema.c_str(), SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->iVersion >= 2 && file->pMethods->xShmMap) {
            volatile void* region = nullptr;
            if (file->pMethods->xShmMap(file, 0, kLogIndexPageSize, 0, &region) == SQLITE_OK)
                result = static_cast<const volatile uint32_t*>(region);
        }
    }
    headers_[schema] = result;
    return result;
}

ContentStamp ChangeWatch::stamp(sqlite3* db, const std::string& schema, File& file, int64_t ownChanges) {
    if (file.generation != generation_) file = {header(db, schema), generation_};
    ContentStamp s;
    const volatile uint32_t* h = file.header;
    if (!h) return s;
    // A commit writes the header's second copy, then the first: the first is
    // the one readers trust. A torn read only makes the stamp differ.
    s.commits = h[kCommitsWord];
    s.lastFrame = h[kLastFrameWord];
    s.salt = h[kSaltWord];
    std::atomic_thread_fence(std::memory_order_acquire);
    s.own = ownChanges;
    return s;
}

}  // namespace dao
