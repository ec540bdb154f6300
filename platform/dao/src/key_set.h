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
// The query on the reader may carry the recordset's fields along with the
// keys. A query over a table in its own order captures them (see
// row_capture.h): each step reads the next 64 rows, or the rest, and keeps
// their fields as SQLite hands them over; another query (which may sort) is
// read only as far as a position asked for, so that a walk forward finds
// its current row on the query itself. While the file is unchanged since
// the query began, those fields are current and are read from there (the
// stamp of the file is looked at for every row read so), and the walk costs
// one pass over the table, as SQLite's own walk does. Other rows are read
// by key where they are wanted.
//
// Which fields a query that captures its rows carries may change on the way
// (see captureAfter).
//
// An ordered query that has to sort has every key at hand once its first is
// read. It is sorted once: on an idle reader (or, for a table of a large
// file, the spare connection the file may have) straight away, or else on the
// database's own connection, where its keys are then read at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content_stamp.h"
#include "dao/captured_row.h"
#include "dao/walk_state.h"
#include "reader_connection.h"
#include "sqlite_util.h"

namespace dao {

struct DatabaseCore;

// A row of the key query with the fields it carries: the statement that
// stands on it, with the fields in its columns from 1 on, or a row it
// captured (see row_capture.h).
struct QueryRow {
    sqlite3_stmt* statement = nullptr;
    const CapturedRows* captured = nullptr;
    const CapturedValue* values = nullptr;  // the captured row's
    explicit operator bool() const { return statement || values; }
};

class KeySet {
public:
    // Keeps `counts` up to date with what it reads.
    KeySet(DatabaseCore& core, KeyCounts& counts) : core_(core), counts_(counts) {}
    ~KeySet();
    KeySet(const KeySet&) = delete;
    KeySet& operator=(const KeySet&) = delete;

    // What a key set reads: the keys, then their count; all on the file of
    // a schema.
    struct Query {
        std::string keys;      // one column, the key
        std::string rows;      // the same rows with the fields after the key; empty: keys alone
        bool captures = false; // `rows` captures its rows through captureRowsCall() as its condition
        std::string count;     // counts the rows (empty: count them by reading them)
        bool countIsCheap = false;  // the count reads the table's pages alone, without a condition
        // The keys depend on the file alone (no condition, no computed
        // order): read at once, they serve every connection of the file
        // while it is unchanged (see file_facts.h).
        bool sharable = false;
        std::string schema;
        bool ordered = false;  // with an ORDER BY, which may sort
        std::string file;      // of the schema
        // `rows` is used only where SQLite reads it in the same order as
        // `keys`: both walk the same table or index and neither sorts.
        bool rowsOrderToCheck = false;
        // Fills in `rows`, `captures` and `rowsOrderToCheck` once the keys
        // go to a reader (null: they stand as given). Keys read at once
        // carry no rows, and what the rows need (a look at the table's
        // indexes, say) is then not looked up.
        std::function<void(Query&)> describeRows;
    };
    // Starts over with the keys of the query.
    void start(const Query& query);
    // Whether there is a key at the position, reading keys as far as needed.
    bool reach(long position) {
        if (position < 0) return false;
        while (position >= loaded())
            if (!readNext()) return false;
        return true;
    }
    // The number of keys (counted while keys are still to be read).
    long count();
    // Counts the keys while keys are still to be read, when that costs
    // little (see Query::countIsCheap): a walk then knows where the set ends
    // before it reads that far (see KeyCounts).
    void countWhenCheap() {
        if (query_ && countIsCheap_ && counted_ < 0) count();
    }
    // Every key read; their number.
    long readAll();
    long loaded() const { return static_cast<long>(keys_.size()); }
    // Whether every key is read.
    bool whole() const { return !query_; }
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

    // The query's row at the position, with the fields it carries, when
    // the file's stamp `now` is the one of the query's start: a row it
    // captured in its last step (also once it has ended), or the row the
    // query stands on. Nothing otherwise.
    QueryRow rowAt(long position, const ContentStamp& now) const {
        if (!now.valid() || !(now == snapshot_)) return {};
        if (position >= capturedFirst_ && position - capturedFirst_ < static_cast<long>(captured_.count))
            return {nullptr, &captured_, captured_.row(static_cast<size_t>(position - capturedFirst_))};
        if (position == onRow_ && carriesFields_ && !capturesRows_) return {query_->handle(), nullptr, nullptr};
        return {};
    }
    // The same for a walk forward: at the first position whose key is not
    // read yet, the query first reads on (while the file is unchanged).
    QueryRow walkOnto(long position, const ContentStamp& now) {
        if (position == loaded() && carriesFields_ && now == snapshot_ && !readNext()) return {};
        return rowAt(position, now);
    }
    // Whether the query gives the rows of the positions it reads (see
    // rowAt): reading keys ahead would then pass them over.
    bool givesRows(const ContentStamp& now) const { return carriesFields_ && now == snapshot_; }
    // Goes on with `rowsAfter` in place of the query that captures its
    // rows: it captures the same rows in the same order after the key bound
    // to ?1, with other fields. It reads the next rows from the last key
    // read on, on the same connection while the query still stands, so it
    // sees the file as the query did. False, with nothing read, when the
    // query does not capture its rows or has ended.
    bool captureAfter(const std::string& rowsAfter);

    // Whether the file changed while keys are still to be read.
    bool fileChanged();
    // Whether starting over would read the same keys: all are read, none
    // was erased or added since the start, and the file's stamp `now` is
    // the one it had at the start. Not inside a transaction, whose changes
    // the stamp does not see until they are committed.
    bool standsAsStarted(const ContentStamp& now) const;
    // Gives up reading when the database closes.
    void abandon();

private:
    // Sets of up to this many keys are read at once.
    static constexpr long kReadAtOnce = 256;

    void push(int64_t key) {
        add(key);
        publish();
    }
    // The same without publishing, for several keys in a row.
    void add(int64_t key) {
        ascending_ = ascending_ && (keys_.empty() || key > keys_.back());
        keys_.push_back(key);
    }
    void readUpTo(long position);
    // Reads the next key, so that the query stands on it, or the next
    // rows that the query captures; false at the end.
    bool readNext();
    // Steps `query` over the next rows it captures and reads their keys;
    // whether rows follow.
    bool capture(Statement& query);
    // Reads on the reader connection taken, from the start.
    void readOnReader(Query query, const ContentStamp& now, long position);
    // Whether the query's keys may well be more than are read at once.
    static bool mayBeLarge(const Query& query);
    void stop();

    // Publishes the counts of the keys read and known (see KeyCounts).
    void publish() {
        const long n = loaded();
        counts_ = {n, query_ && counted_ >= 0 ? counted_ - erased_ : n, !query_ || counted_ >= 0};
    }

    DatabaseCore& core_;
    KeyCounts& counts_;
    std::vector<int64_t> keys_;
    bool ascending_ = true;
    // While reading: the query, its connection and the stamp of the file
    // just before the query began; the rows the query captured in its last
    // step, from the position `capturedFirst_` on (they outlive the query).
    CapturedRows captured_;
    long capturedFirst_ = 0;
    std::unique_ptr<Statement> query_;
    bool carriesFields_ = false;
    bool capturesRows_ = false;
    long onRow_ = -1;  // the position the query stands on
    ContentStamp snapshot_;
    ContentStamp started_;  // the file's stamp at the start, outside a transaction
    long counted_ = -1;  // the count, once asked for while reading
    long erased_ = 0;    // keys erased since the start
    ReaderConnection reader_;
    std::string countSql_;
    bool countIsCheap_ = false;
    std::string schema_;
    ChangeWatch::File file_;
};

}  // namespace dao
