#pragma once
// Whether a database file changed since rows were read from it, known
// without asking SQLite: every statement starts a read transaction, and that
// costs system calls, too much to pay once per row of a walk.
//
// A stamp holds the count of changes made through our own connection and a
// copy of the header of the file's write-ahead-log index (the "-shm" file),
// which the commit of any connection, in any process, rewrites. Two equal
// stamps mean that nothing was committed or changed in between. Files that
// keep no write-ahead log give no stamps: nothing read from them is known to
// stay current.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace dao {

struct ContentStamp {
    int64_t own = -1;  // -1: no stamp
    // Of the log index header: the count of commits, the last valid frame
    // of the log and the first salt, which changes when the log restarts.
    uint32_t commits = 0, lastFrame = 0, salt = 0;

    bool valid() const { return own >= 0; }
    bool operator==(const ContentStamp&) const = default;
};

// The log index headers of the files of one connection, by schema.
class ChangeWatch {
public:
    // Where a caller keeps the header of its file once looked up; it holds
    // while the watch's generation is the same.
    struct File {
        const volatile uint32_t* header = nullptr;
        uint64_t generation = 0;
    };

    // `ownChanges` counts the changes made through the connection. In line:
    // a walk stamps every row it reads.
    [[gnu::always_inline]] ContentStamp stamp(sqlite3* db, const std::string& schema, File& file, int64_t ownChanges) {
        if (file.generation != generation_) file = {header(db, schema), generation_};
        ContentStamp s;
        const volatile uint32_t* h = file.header;
        if (!h) return s;
        // A commit writes the header's second copy, then the first: the
        // first is the one readers trust. A torn read only makes the stamp
        // differ.
        s.commits = h[kCommitsWord];
        s.lastFrame = h[kLastFrameWord];
        s.salt = h[kSaltWord];
        std::atomic_thread_fence(std::memory_order_acquire);
        s.own = ownChanges;
        return s;
    }
    // Forgets the files, for example after a database was attached or
    // detached: a detached file's index is no longer mapped.
    void forget() {
        headers_.clear();
        ++generation_;
    }

private:
    // Words of the header (see "The WAL-Index Format" of SQLite's file
    // format documents): the change counter, the last valid frame, the
    // first salt.
    static constexpr int kCommitsWord = 2, kLastFrameWord = 4, kSaltWord = 8;

    const volatile uint32_t* header(sqlite3* db, const std::string& schema);

    std::map<std::string, const volatile uint32_t*> headers_;
    uint64_t generation_ = 1;
};

}  // namespace dao
