#include "key_set.h"

#include <algorithm>
#include <limits>

#include <sys/stat.h>

#include "database_core.h"
#include "file_facts.h"
#include "row_capture.h"
#include "spare_connections.h"

namespace dao {

KeySet::~KeySet() {
    stop();
    if (keys_.capacity() > core_.spareKeys.capacity()) {
        keys_.clear();
        core_.spareKeys.swap(keys_);
    }
}

void KeySet::stop() {
    query_.reset();
    carriesFields_ = false;
    capturesRows_ = false;
    onRow_ = -1;
    if (reader_.capturedRows) *reader_.capturedRows = nullptr;
    if (reader_.db) core_.giveBackReader(std::move(reader_));
    reader_ = {};
    std::erase(core_.keySetsReading, this);
    publish();
}

void KeySet::abandon() { stop(); }

bool KeySet::standsAsStarted(const ContentStamp& now) const {
    return !query_ && started_.valid() && now == started_ && sqlite3_get_autocommit(core_.db);
}

bool KeySet::fileChanged() { return query_ && !(core_.stamp(schema_, file_) == snapshot_); }

void KeySet::start(const Query& query) {
    stop();
    if (keys_.capacity() < core_.spareKeys.capacity()) keys_.swap(core_.spareKeys);
    keys_.clear();
    ascending_ = true;
    countSql_ = query.count;
    countIsCheap_ = query.countIsCheap;
    counted_ = -1;
    erased_ = 0;
    captured_.count = 0;
    snapshot_ = {};
    schema_ = query.schema;
    file_ = {};
    publish();
    const ContentStamp now = core_.stamp(query.schema, file_);
    // Inside a transaction only the database's own connection sees the
    // transaction's changes; a small set is read there whole too, for a
    // reader connection costs more than reading it. So is a set whose
    // reader cannot be opened.
    const bool mayRead = now.valid() && sqlite3_get_autocommit(core_.db);
    started_ = mayRead ? now : ContentStamp{};
    // An ordered query goes to an idle reader at once: if it sorts, a look
    // at its first keys here would cost the whole sort. The reader reads as
    // many keys as a look here would.
    if (mayRead && query.ordered && !core_.idleReaders.empty()) {
        reader_ = core_.takeReader(query.keys);
        if (reader_.db) return readOnReader(query, now, kReadAtOnce);
    }
    // So does one over a large table while the file has a spare connection
    // (see spare_connections.h): its first keys would be read here for
    // nothing, as the reader reads them again from the start.
    if (mayRead && query.ordered && spare_connections::any(core_.path) && mayBeLarge(query)) {
        reader_ = core_.takeReader(query.keys);
        if (reader_.db) return readOnReader(query, now, 0);
    }
    const std::string sharedKeys = "keys\n" + query.keys;
    if (mayRead && query.sharable) {
        file_facts::Look* look = core_.look(query.schema);
        if (const std::optional<file_facts::Fact> known = file_facts::find(core_.db, query.schema, now, sharedKeys, look)) {
            for (int64_t key : std::get<std::vector<int64_t>>(*known)) add(key);
            publish();
            return;
        }
    }
    Statement all(core_.db, query.keys);
    bool more = false;
    while (!more && all.step()) {
        more = mayRead && loaded() == kReadAtOnce;
        if (!more) push(all.integer(0));
    }
    if (!more) {
        if (mayRead && query.sharable)
            file_facts::keep(core_.db, query.schema, now, sharedKeys, keys_, core_.look(query.schema));
        return;
    }
    // A query that sorted has every key at hand: it is not sorted again.
    if (sqlite3_stmt_status(all.handle(), SQLITE_STMTSTATUS_SORT, 0) == 0) reader_ = core_.takeReader(query.keys);
    if (!reader_.db) {
        do push(all.integer(0));
        while (all.step());
        return;
    }
    all.reset();
    readOnReader(query, now, 0);
}

// Told by the size of the file, which costs no statement: a file of fewer
// pages than keys read at once holds small tables, as a rule. (Where a
// table is larger, its keys go to a reader after the first ones, as without
// a spare connection; where it is smaller, the reader reads them all.)
bool KeySet::mayBeLarge(const Query& query) {
    constexpr off_t kPage = 4096;
    struct stat st {};
    return ::stat(query.file.c_str(), &st) == 0 && st.st_size > kReadAtOnce * kPage;
}

namespace {

// The steps of SQLite's plan for a query, a covering index taken as the
// index (it is walked in the same order); empty when the plan sorts.
std::vector<std::string> scanSteps(sqlite3* db, const std::string& sql) {
    std::vector<std::string> steps;
    Statement plan(db, "EXPLAIN QUERY PLAN " + sql);
    while (plan.step()) {
        std::string detail = plan.text(3);
        if (detail.find("TEMP B-TREE") != std::string::npos) return {};
        if (const size_t at = detail.find("COVERING INDEX"); at != std::string::npos) detail.erase(at, 9);
        steps.push_back(std::move(detail));
    }
    return steps;
}

// Whether SQLite reads the rows of both queries in one order: it walks the
// same tables and indexes for both, without sorting. Their plans stay while
// the file of the schema they read is unchanged (see file_facts.h).
bool readInOneOrder(sqlite3* db, const std::string& schema, const ContentStamp& now, const std::string& a,
                    const std::string& b) {
    const std::string what = "one order\n" + a + "\n" + b;
    if (const std::optional<file_facts::Fact> known = file_facts::find(db, schema, now, what))
        return std::get<bool>(*known);
    const std::vector<std::string> first = scanSteps(db, a);
    const bool oneOrder = !first.empty() && first == scanSteps(db, b);
    file_facts::keep(db, schema, now, what, oneOrder);
    return oneOrder;
}

}  // namespace

void KeySet::readOnReader(Query query, const ContentStamp& now, long position) {
    keys_.clear();
    ascending_ = true;
    bool carries = false;
    try {
        if (query.describeRows) query.describeRows(query);
        carries = !query.rows.empty();
        if (carries && query.rowsOrderToCheck)
            carries = readInOneOrder(reader_.db, query.schema, now, query.keys, query.rows);
        if (query.captures && carries) *reader_.capturedRows = &captured_;
        query_ = std::make_unique<Statement>(reader_.db, carries ? query.rows : query.keys);
    } catch (...) {
        stop();
        throw;
    }
    carriesFields_ = carries;
    capturesRows_ = carriesFields_ && query.captures;
    snapshot_ = now;
    core_.keySetsReading.push_back(this);
    readUpTo(position);
    // A query that had to sort has every key at hand once its first is
    // read: keys alone are read at once, while that costs least, and the
    // reader is free again. Rows are read as the walk goes.
    if (query_ && !carriesFields_ && sqlite3_stmt_status(query_->handle(), SQLITE_STMTSTATUS_SORT, 0) > 0) readAll();
}

// Reads no further than the position, so that the query stands on it (a
// query that captures its rows reads on to the end of its step).
void KeySet::readUpTo(long position) {
    while (loaded() <= position && readNext()) {
    }
}

bool KeySet::readNext() {
    if (!query_) return false;
    try {
        if (capturesRows_) {
            if (!capture(*query_)) stop();
            return captured_.count > 0;
        }
        if (!query_->step()) {
            stop();
            return false;
        }
        push(query_->integer(0));
        onRow_ = loaded() - 1;
        return true;
    } catch (...) {
        captured_.count = 0;
        stop();
        throw;
    }
}

bool KeySet::capture(Statement& query) {
    captured_.count = 0;
    captured_.bytesUsed = 0;
    capturedFirst_ = loaded();
    const bool more = query.step();
    for (size_t i = 0; i < captured_.count; ++i) add(captured_.keys[i]);
    publish();
    onRow_ = loaded() - 1;
    return more;
}

bool KeySet::captureAfter(const std::string& rowsAfter) {
    if (!query_ || !capturesRows_ || keys_.empty()) return false;
    try {
        auto next = std::make_unique<Statement>(reader_.db, rowsAfter);
        next->bindInt(1, keys_.back());
        const bool more = capture(*next);
        query_ = std::move(next);
        if (!more) stop();
    } catch (...) {
        captured_.count = 0;
        stop();
        throw;
    }
    return true;
}

long KeySet::count() {
    if (!query_ || countSql_.empty()) return readAll();
    if (counted_ < 0) {
        // The unfinished key query holds the reader's view of the file: the
        // count sees the same rows. A query SQLite cannot count this way
        // is counted by reading its keys.
        try {
            Statement rows(reader_.db, countSql_);
            counted_ = rows.step() ? static_cast<long>(rows.integer(0)) : 0;
        } catch (const CdbException&) {
            return readAll();
        }
        publish();
    }
    return counted_ - erased_;
}

long KeySet::readAll() {
    readUpTo(std::numeric_limits<long>::max() - 1);
    return loaded();
}

std::optional<long> KeySet::findAscending(int64_t key) {
    while (ascending_ && query_ && (keys_.empty() || keys_.back() < key)) readUpTo(loaded());
    if (!ascending_) return std::nullopt;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    return at != keys_.end() && *at == key ? static_cast<long>(at - keys_.begin()) : -1;
}

void KeySet::erase(long position) {
    keys_.erase(keys_.begin() + position);
    started_ = {};
    captured_.count = 0;  // their positions moved
    ++erased_;
    if (position == onRow_) onRow_ = -1;
    else if (position < onRow_) --onRow_;
    publish();
}

void KeySet::append(int64_t key) {
    readAll();
    started_ = {};
    push(key);
}

}  // namespace dao
