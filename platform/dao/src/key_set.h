#pragma once
// The keys (rowids) of a keyed recordset in its order, as they stood when it
// was opened or requeried.
//
// Reading every key at once would make opening a large table cost as much
// as walking it. Instead the key query runs on a reader connection of its
// own and is read as far as the recordset gets: the read transaction that
// the unfinished query holds keeps that connection's view of the file as it
// stood at the open, so rows added or deleted meanwhile neither join nor
// leave the set. That view holds back the file's write-ahead log once
// others write: once the file changed, one of the next calls of a recordset
// of the database reads the rest of the keys. Inside a transaction, or for a file
// without a write-ahead log, every key is read at once through the
// database's own connection.
//
// The number of keys is counted by SQLite on the reader connection, in the
// same view of the file as the keys, so that opening a large table reads
// no more keys than the rows shown first. A set of a few keys is read whole
// at the start, through the database's own connection.
//
// Only the keys are read here, which SQLite finds in the index that orders
// them where there is one; the rows are read by key where they are wanted.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content_stamp.h"
#include "reader_connection.h"
#include "sqlite_util.h"

namespace dao {

struct DatabaseCore;

class KeySet {
public:
    explicit KeySet(DatabaseCore& core) : core_(core) {}
    ~KeySet();
    KeySet(const KeySet&) = delete;
    KeySet& operator=(const KeySet&) = delete;

    // Starts over with the keys of `sql` (one column, the key) on the file
    // of `schema`; `countSql` counts the rows of `sql` (empty: count them by
    // reading them).
    void start(const std::string& sql, const std::string& countSql, const std::string& schema);
    // Whether there is a key at the position, reading keys as far as needed.
    bool reach(long position) {
        if (position >= 0 && position < loaded()) return true;
        return position >= 0 && readFurther(position);
    }
    // The number of keys (counted while keys are still to be read).
    long count();
    // Every key read; their number.
    long readAll();
    long loaded() const { return static_cast<long>(keys_.size()); }
    int64_t operator[](long position) const { return keys_[static_cast<size_t>(position)]; }
    const int64_t* data() const { return keys_.data(); }
    void erase(long position);
    // A key after all others (read them first).
    void append(int64_t key);
    // Whether the keys read so far ascend.
    bool ascending() const { return ascending_; }
    // The position of a key in keys that ascend up to it (reading keys as
    // far as needed), -1 when it is not in the set; nothing when they stop
    // ascending first.
    std::optional<long> findAscending(int64_t key);

    // Whether the file changed while keys are still to be read.
    bool fileChanged();
    // Gives up reading when the database closes.
    void abandon();

private:
    // Sets of up to this many keys are read at once.
    static constexpr long kReadAtOnce = 256;

    void push(int64_t key) {
        ascending_ = ascending_ && (keys_.empty() || key > keys_.back());
        keys_.push_back(key);
    }
    bool readFurther(long position);
    void readUpTo(long position);
    void stop();

    DatabaseCore& core_;
    std::vector<int64_t> keys_;
    bool ascending_ = true;
    // While reading: the query, its connection and the stamp of the file
    // just before the query began.
    std::unique_ptr<Statement> query_;
    ReaderConnection reader_;
    std::string countSql_;
    long counted_ = -1;  // the count, once asked for while reading
    long erased_ = 0;    // keys erased since the start
    ContentStamp snapshot_;
    std::string schema_;
    ChangeWatch::File file_;
};

}  // namespace dao
