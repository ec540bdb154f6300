#pragma once
// Where a recordset stands and what it knows of its keys, kept apart from
// the rest of it: the database layer's calls for a walk's next record and
// its end answer from here in line, without a call into the engine
// library, when what is at hand answers them.
#include <optional>

#include "dao/constants.h"

struct sqlite3;

namespace dao {

// Of the keys of a keyed recordset (or the rows of a snapshot): positions
// below `read` have theirs read, positions below `known` are known to have
// one, and when `endKnown`, no position from `known` on has one.
struct KeyCounts {
    long read = 0;
    long known = 0;
    bool endKnown = false;
};

struct WalkState {
    sqlite3* const* database = nullptr;  // the database's connection, null once the database is closed
    bool closed = false;
    long cur = -1;
    bool currentDeleted = false;
    // The current row, once read, is still the current one.
    bool cacheValid = false;
    int editMode = dbEditNone;
    bool locked = false;
    KeyCounts keyCounts;

    // Moves to the next record when that needs no more than is at hand: the
    // recordset open, no edit pending and the current record's key read.
    // Nothing else runs, and nothing can fail. False, without a move,
    // otherwise.
    bool moveNextAtHand() {
        if (closed || !*database || currentDeleted || editMode != dbEditNone || locked) return false;
        if (cur < 0 || cur >= keyCounts.read) return false;
        ++cur;
        cacheValid = false;
        return true;
    }
    // Whether the recordset stands past its last record, when the keys read
    // or their count tell (before the first record: whether it has none).
    // Nothing when more is needed.
    std::optional<bool> endAtHand() const {
        if (closed || !*database) return std::nullopt;
        const long position = cur < 0 ? 0 : cur;
        if (position < keyCounts.known) return false;
        if (keyCounts.endKnown) return true;
        return std::nullopt;
    }
};

}  // namespace dao
