#pragma once
// Auto-increment values, handed out from MSysCounters of the table's file.
//
// Each value must be unique across every user of the file and is used up
// once handed out, even when its addition is cancelled. Writing the counter
// for every added record would double the cost of an addition (a second
// page to commit), so values are reserved a block at a time: the stored
// counter moves past the block, and the block is handed out from memory.
// What is left of a block goes back when the database closes, as long as
// nobody reserved after it; otherwise those numbers stay unused, as the
// numbers of cancelled additions do.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace dao {

struct TablePlace;

class CounterReservations {
public:
    static constexpr int64_t kBlock = 64;

    // The next value of the table's auto-increment field; the first value
    // follows the highest one stored.
    int64_t take(sqlite3* db, const TablePlace& place, const std::string& field);
    // Drops every reservation (a rollback may have undone them, a table
    // may have gone).
    void forget() { blocks_.clear(); }
    // Returns the unused rest of each block where the stored counter still
    // stands at its end.
    void giveBack(sqlite3* db);

private:
    struct Block {
        std::string schema, table, field;
        int64_t next = 0, end = 0;  // values next .. end - 1 are ours
    };
    // By schema, table and field, compared without regard to case.
    using Key = std::tuple<std::string, std::string, std::string>;
    static Key keyOf(const TablePlace& place, const std::string& field);

    std::map<Key, Block> blocks_;
};

}  // namespace dao
