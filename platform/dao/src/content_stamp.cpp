#include "content_stamp.h"

#include "sqlite_util.h"

namespace dao {
namespace {

// The index's first page and the size SQLite maps it in.
constexpr int kLogIndexPageSize = 32768;

// Whether the connection reads the schema's file through its write-ahead
// log: the file keeps one and the connection opened it. A file read as it
// lies (where its log files cannot be made) is read without, and asking
// SQLite for its index would make one that nothing ever gives back.
bool readsThroughLog(sqlite3* db, const char* schema) {
    sqlite3_file* log = nullptr;
    return fileKeepsLog(db, schema) &&
           sqlite3_file_control(db, schema, SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods;
}

}  // namespace

// The header lives at the start of the index's first page, mapped by SQLite
// for as long as the connection keeps the file in write-ahead-log mode. A
// connection that has read the file holds it open in that mode, and no other
// connection can change the mode meanwhile.
const volatile uint32_t* ChangeWatch::header(sqlite3* db, const std::string& schema) {
    auto found = headers_.find(schema);
    if (found != headers_.end()) return found->second;
    const volatile uint32_t* result = nullptr;
    if (readsThroughLog(db, schema.c_str())) {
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

}  // namespace dao
