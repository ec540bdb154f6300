#include "counters.h"

#include <cctype>

#include "database_core.h"
#include "sqlite_util.h"

namespace dao {
namespace {

std::string folded(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string countersOf(const std::string& schema) { return quoteName(schema) + ".MSysCounters"; }

}  // namespace

CounterReservations::Key CounterReservations::keyOf(const TablePlace& place, const std::string& field) {
    return {folded(place.schema), folded(place.table), folded(field)};
}

int64_t CounterReservations::take(sqlite3* db, const TablePlace& place, const std::string& field) {
    Block& block = blocks_[keyOf(place, field)];
    if (block.next < block.end) return block.next++;
    const std::string counters = countersOf(place.schema);
    WriteScope write(db);
    exec(db, "CREATE TABLE IF NOT EXISTS " + counters + " (TableName TEXT COLLATE NOCASE, FieldName TEXT "
             "COLLATE NOCASE, NextValue INTEGER, PRIMARY KEY (TableName, FieldName))");
    int64_t next = 1;
    Statement stored(db, "SELECT NextValue FROM " + counters + " WHERE TableName = ?1 AND FieldName = ?2");
    stored.bindText(1, place.table).bindText(2, field);
    if (stored.step()) {
        next = stored.integer(0);
    } else {
        Statement highest(db, "SELECT max(" + quoteName(field) + ") FROM " + place.ref());
        if (highest.step() && !highest.isNull(0)) next = highest.integer(0) + 1;
    }
    stored.reset();
    Statement save(db, "INSERT OR REPLACE INTO " + counters + " VALUES (?1, ?2, ?3)");
    save.bindText(1, place.table).bindText(2, field).bindInt(3, next + kBlock).run();
    write.commit();
    block = {place.schema, place.table, field, next + 1, next + kBlock};
    return next;
}

// Best effort: a block that cannot go back leaves a gap in the numbers,
// nothing worse, so failures are not reported.
void CounterReservations::giveBack(sqlite3* db) {
    if (sqlite3_get_autocommit(db)) {
        for (const auto& [key, block] : blocks_) {
            if (block.next >= block.end) continue;
            try {
                Statement s(db, "UPDATE " + countersOf(block.schema) +
                                    " SET NextValue = ?1 WHERE TableName = ?2 AND FieldName = ?3 AND NextValue = ?4");
                s.bindInt(1, block.next).bindText(2, block.table).bindText(3, block.field).bindInt(4, block.end);
                s.run();
            } catch (const CdbException&) {
            }
        }
    }
    blocks_.clear();
}

}  // namespace dao
