/*
 * Hands out auto-increment numbers from memory and touches the MSysCounters table of the counter's
 * schema only when a block runs out. counterOf turns a table's field into an index, and take draws
 * the next number under that index. Within a transaction take also keeps a copy of the
 * reservation, which committed drops and rolledBack puts back. giveBack writes unused numbers back
 * to the table and then empties everything through forget.
 */
#include "counters.h"

#include <strings.h>

#include "database_core.h"

namespace dao {
namespace {

std::string countersOf(const std::string& schema) { return quoteName(schema) + ".MSysCounters"; }

}  // namespace

// Names are compared without case. Entries are never removed, which keeps an index valid. A new
// counter starts with next equal to end, so its first take reads the stored value.
size_t CounterReservations::counterOf(const TablePlace& place, const std::string& field) {
    for (size_t i = 0; i < counters_.size(); ++i) {
        const Counter& c = counters_[i];
        if (strcasecmp(c.schema.c_str(), place.schema.c_str()) == 0 &&
            strcasecmp(c.table.c_str(), place.table.c_str()) == 0 && strcasecmp(c.field.c_str(), field.c_str()) == 0)
            return i;
    }
    counters_.push_back({place.schema, place.table, field, 0, 0, nullptr, nullptr, false, 0, 0});
    return counters_.size() - 1;
}

int64_t CounterReservations::take(sqlite3* db, size_t counter) {
    if (statementsStale_) {
        for (Counter& each : counters_) each.stored.reset(), each.save.reset();
        statementsStale_ = false;
    }
    Counter& c = counters_[counter];
    // Copied at the first take of a transaction only, and before next moves: a later copy would
    // already lack numbers that a rollback must restore.
    if (!c.saved && !sqlite3_get_autocommit(db)) c.saved = true, c.savedNext = c.next, c.savedEnd = c.end;
    if (c.next < c.end) return c.next++;
    const std::string counters = countersOf(c.schema);
    WriteScope write(db);
    if (!c.stored) {
        exec(db, "CREATE TABLE IF NOT EXISTS " + counters + " (TableName TEXT COLLATE NOCASE, FieldName TEXT "
                 "COLLATE NOCASE, NextValue INTEGER, PRIMARY KEY (TableName, FieldName))");
        c.stored = std::make_unique<Statement>(
            db, "SELECT NextValue FROM " + counters + " WHERE TableName = ?1 AND FieldName = ?2");
        c.save = std::make_unique<Statement>(db, "INSERT OR REPLACE INTO " + counters + " VALUES (?1, ?2, ?3)");
    }
    int64_t next = 1;
    c.stored->bindText(1, c.table).bindText(2, c.field);
    const bool known = c.stored->step();
    if (known) next = c.stored->integer(0);
    c.stored->reset();
    // Without a stored row, numbering follows the highest value in the column: 42 after 41, or 1
    // when the table is empty and max gives null.
    if (!known) {
        Statement highest(db, "SELECT max(" + quoteName(c.field) + ") FROM " + quoteName(c.schema) + "." +
                                  quoteName(c.table));
        if (highest.step() && !highest.isNull(0)) next = highest.integer(0) + 1;
    }
    // With next = 42 the table stores 106, the caller gets 42, and 43 to 105 stay in memory. The
    // members change only after the commit, so a failed write leaves no numbers reserved in memory
    // alone.
    c.save->bindText(1, c.table).bindText(2, c.field).bindInt(3, next + kBlock).run();
    c.save->reset();
    write.commit();
    c.next = next + 1;
    c.end = next + kBlock;
    return next;
}

void CounterReservations::forget() {
    for (Counter& c : counters_) {
        // Equal bounds send the next take to the stored counter. The saved pair is cleared too, or
        // a rollback would revive a dropped block.
        c.next = c.end = c.savedNext = c.savedEnd = 0;
        c.stored.reset();
        c.save.reset();
    }
    statementsStale_ = false;
}

void CounterReservations::committed() {
    for (Counter& c : counters_) c.saved = false;
}

// The transaction may also have created MSysCounters: the statements are
// prepared again.
void CounterReservations::rolledBack() {
    for (Counter& c : counters_) {
        if (c.saved) c.next = c.savedNext, c.end = c.savedEnd;
        c.saved = false;
    }
    statementsStale_ = true;
}

// Best effort: a block that cannot go back leaves a gap in the numbers,
// nothing worse, so failures are not reported.
void CounterReservations::giveBack(sqlite3* db) {
    if (sqlite3_get_autocommit(db)) {
        for (const Counter& c : counters_) {
            if (c.next >= c.end) continue;
            try {
                // With next = 50 and end = 106, the row goes from 106 back to 50. Had another user
                // already moved it to 170, no row matches and nothing changes.
                Statement s(db, "UPDATE " + countersOf(c.schema) +
                                    " SET NextValue = ?1 WHERE TableName = ?2 AND FieldName = ?3 AND NextValue = ?4");
                s.bindInt(1, c.next).bindText(2, c.table).bindText(3, c.field).bindInt(4, c.end);
                s.run();
            } catch (const CdbException&) {
            }
        }
    }
    forget();
}

}  // namespace dao
