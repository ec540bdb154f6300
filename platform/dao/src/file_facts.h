#pragma once
// What the engine has learnt of a database file and its tables (its
// password hash and links, the tables' fields and indexes, whether they have indexes, how SQLite
// plans a query over them, the keys and rows of small ones), shared by
// every connection of the process while the file stays unchanged: an open
// looks at the same tables through several connections, and an archive
// opened again looks at them all once more.
//
// A fact holds while the file's stamp (see content_stamp.h) is the one it
// was learnt under: any commit to the file, by any connection of any
// process, rewrites the log index header the stamp copies. Files without a
// stamp (no write-ahead log) keep no facts. Facts are learnt and looked up
// only by a connection that sees the file as it is now: outside a
// transaction (whose changes the stamp does not see until they are
// committed) and with no statement under way (which holds the view of the
// file it began with).
#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "content_stamp.h"
#include "dao/dao.h"
#include "dao/value.h"

namespace dao::file_facts {

// Rows of a block read by key: whether each was there, and their values.
struct Rows {
    std::vector<char> present;
    std::vector<Value> values;
};

using Fact =
    std::variant<bool, std::string, std::vector<std::string>, std::vector<CdbField>, CdbIndex, std::vector<int64_t>, Rows>;

// The state of a file's content as every connection of it sees it: the
// part of a stamp that is not a connection's own, the file itself as the
// system tells it, and its schema cookie. The log index starts anew once
// the last connection of the file (in any process) closed it, its header as
// it began before: the file then holds every change since, written after
// the fact was learnt, and another file made at the same path is another
// file or was written later. The cookie tells schemas apart where the
// system's times are coarser than the writes. (A log begun anew takes
// fresh random salts at its first commit.)
struct FileState {
    uint32_t commits = 0, lastFrame = 0, salt = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    uint32_t schemaCookie = 0;
    bool operator==(const FileState&) const = default;
};

// What a connection's last look at the file of a schema found, kept by the
// connection's owner for as long as the connection stays on that file (an
// open may ask for dozens of facts, and a look costs two system calls).
// While the connection's stamp of the file is the one of the look, the
// file it reads is unchanged and the look holds: its path may name another
// file by then, but the connection still reads the one it opened, whose
// facts it finds and keeps.
struct Look {
    ContentStamp stamp;
    std::string path;
    FileState state;
};

// Whether the connection sees its files as they are now: outside a
// transaction, with no statement under way.
bool seesFilesAsTheyAre(sqlite3* db);

// The fact kept under `what` for the file of the connection's schema while
// its content is the one stamped `now`; nothing when none is, or when the
// connection may not share facts now. `look` (null: none) is the
// connection's last look at the file, used while it holds and renewed
// otherwise.
std::optional<Fact> find(sqlite3* db, const std::string& schema, const ContentStamp& now, const std::string& what,
                         Look* look = nullptr);
// Keeps a fact that the connection learnt after the file's stamp `now` was
// taken.
void keep(sqlite3* db, const std::string& schema, const ContentStamp& now, const std::string& what, Fact fact,
          Look* look = nullptr);

// The fact as another connection learnt it while the file was as it is now,
// or else as `learn` learns it here (and kept).
template <class T, class Learn>
T shared(sqlite3* db, const std::string& schema, const ContentStamp& now, const std::string& what, Look* look,
         Learn learn) {
    if (std::optional<Fact> fact = find(db, schema, now, what, look)) return std::get<T>(*fact);
    T learnt = learn();
    keep(db, schema, now, what, learnt, look);
    return learnt;
}

}  // namespace dao::file_facts
