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
// numbers of cancelled additions do. A rolled-back transaction takes back
// the numbers it used, as it takes back the stored counter.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sqlite_util.h"

namespace dao {

struct TablePlace;

class CounterReservations {
public:
    static constexpr int64_t kBlock = 64;

    // The counter of a table's field: a number that stays valid while the
    // database is open.
    size_t counterOf(const TablePlace& place, const std::string& field);
    // The counter's next value; the first value follows the highest one
    // stored.
    int64_t take(sqlite3* db, size_t counter);
    // Drops every reservation (a table may have gone or been renamed) and
    // the prepared statements.
    void forget();
    // From SQLite's commit and rollback hooks (which must leave statements
    // alone): the end of a transaction keeps or restores the reservations
    // as they were before it.
    void committed();
    void rolledBack();
    // Returns the unused rest of each block where the stored counter still
    // stands at its end, then forgets.
    void giveBack(sqlite3* db);

private:
    struct Counter {
        std::string schema, table, field;
        int64_t next = 0, end = 0;  // values next .. end - 1 are ours
        std::unique_ptr<Statement> stored, save;
        // Inside a transaction: the reservation as it was before it.
        bool saved = false;
        int64_t savedNext = 0, savedEnd = 0;
    };

    std::vector<Counter> counters_;
    bool statementsStale_ = false;
};

}  // namespace dao
