#pragma once
// Rows of a keyed recordset around the current one, read in one go and kept
// with the stamp of their file as it stood before the read: while the file's
// stamp is unchanged they are what a fresh read would give (see
// ContentStamp). Walking a recordset then costs one statement per block of
// rows instead of one per row.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "content_stamp.h"
#include "dao/dao.h"
#include "file_facts.h"
#include "sqlite_util.h"

namespace dao {

class RowWindow {
public:
    explicit RowWindow(const std::vector<CdbField>& fields) : fields_(fields) {}

    // Makes room for `count` rows from position `first` on, read as of
    // `stamp`; every row counts as missing until it is stored.
    void begin(long first, size_t count, const ContentStamp& stamp);
    // Stores the row at `first + index` from the statement's columns,
    // starting at column `firstColumn`.
    void store(size_t index, sqlite3_stmt* stmt, int firstColumn);
    void clear() { count_ = 0; }
    // The rows held, for another window of the same fields; and the same
    // put in place of the rows from `first` on, as of `stamp`.
    file_facts::Rows rows() const;
    void fill(long first, const file_facts::Rows& rows, const ContentStamp& stamp);

    bool holds(long position) const { return position >= first_ && position < first_ + static_cast<long>(count_); }
    // Whether the rows are current by the file's stamp now.
    bool current(const ContentStamp& now) const { return stamp_.valid() && stamp_ == now; }
    // The row at a position the window holds; nullptr when it was missing
    // (deleted before the read).
    const Value* row(long position) const;
    // Bumped by every refill, so that pointers to rows can be checked.
    uint64_t generation() const { return generation_; }

private:
    const std::vector<CdbField>& fields_;
    long first_ = 0;
    size_t count_ = 0;
    std::vector<Value> values_;   // count_ rows of fields_.size() values
    std::vector<char> present_;
    ContentStamp stamp_;
    uint64_t generation_ = 0;
};

// Reads the rows of a block of keys through the database's own connection.
class BlockReader {
public:
    static constexpr size_t kBlock = 64;

    // `selectFrom`: "SELECT rowid, <fields> FROM <table>".
    BlockReader(sqlite3* db, const std::string& selectFrom);
    // Reads the rows of `keys[0 .. count)`, the keys of the positions from
    // `first` on, into the window.
    void read(RowWindow& window, long first, const int64_t* keys, size_t count, const ContentStamp& stamp);

private:
    // Keys close together are read as one range of the table, others
    // through a list (each prepared when first needed).
    sqlite3* db_;
    std::string selectFrom_;
    std::unique_ptr<Statement> range_, list_;
};

}  // namespace dao
