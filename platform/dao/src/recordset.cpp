// Recordsets. A recordset over one table (a table-type recordset, or a
// dynaset of a query on one table) keeps the keys (rowids) of its rows and
// reads each row when it becomes current, so it sees other users' changes
// and can edit its rows; other queries are read into memory as snapshots.
//
// Keys are read as far as the recordset gets and counted by SQLite (see
// KeySet). A walk forward reads the fields of its current row from the key
// query, which captured it or stands on it, while the file is unchanged;
// other rows are read a block at a time and reused while their file is
// unchanged (see RowWindow), so that walking costs about what SQLite's own
// walk costs.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dao/dao.h"
#include "database_core.h"
#include "external_database.h"
#include "field_types.h"
#include "file_facts.h"
#include "key_set.h"
#include "row_capture.h"
#include "row_window.h"
#include "sqlite_util.h"

namespace dao {
namespace {

// Field names compare without regard to (ASCII) case, as strcasecmp does.
char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
        size_t h = 1469598103934665603ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(foldedAscii(c))) * 1099511628211ull;
        return h;
    }
};

struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (foldedAscii(a[i]) != foldedAscii(b[i])) return false;
        return true;
    }
};

// Rows of fields of these types are small enough to carry along with the
// keys; long texts and binary values are read when needed.
bool carriesWell(const std::vector<CdbField>& fields) {
    for (const CdbField& f : fields)
        if (f.Type == dbMemo || f.Type == dbBinary || f.Type == dbLongBinary || f.Type == dbGUID) return false;
    return true;
}

}  // namespace

// Where the recordset stands (closed, cur, currentDeleted, cacheValid,
// editMode, locked and the counts of its keys) lies in its walk state.
class RecordSource : public WalkState {
public:
    explicit RecordSource(std::shared_ptr<DatabaseCore> database) : core(std::move(database)), keys(*core, keyCounts) {
        this->database = &core->db;
    }

    std::shared_ptr<DatabaseCore> core;
    // What a walk forward looks at for every record lies together, after
    // the walk state (see CdbRecordset::WalkingRecord): the stamp's lookup
    // of the table's file, whether the key query can go on with other
    // fields, whether to look at the fields it carries (see
    // carryWantedFields), the fields and where the query carries them.
    ChangeWatch::File file;
    // Whether the key query reads the table in its own order, so that it
    // can go on from a key with other fields: it then reads the table's own
    // columns, without a condition or a computed column.
    bool narrowable = false;
    // Whether a field asked for by name joined since the fields carried
    // were last looked at, and whether to look at them.
    mutable bool wantedGrew = false, carryCheck = false;
    std::vector<CdbField> fields;
    // The column of each field in the rows of the key query, 0 for a field
    // it leaves out.
    std::vector<int> carriedColumns;
    int type = dbOpenDynaset;
    bool readOnly = false;

    bool keyed = false;
    TablePlace place;
    std::string selectList;   // keyed: SQLite select list
    std::string keyTail;      // keyed: WHERE / ORDER BY / LIMIT of the query
    std::string keyCount;     // keyed: the query that counts the keys
    bool keyCountIsCheap = false;  // keyed: it counts without a condition
    bool keyOrdered = false;  // keyed: the query has an ORDER BY
    std::string snapshotSql;  // snapshots: the whole query
    std::string externalConnect;
    std::string indexField;   // table type: the current index's field
    std::vector<std::string> origins;  // keyed: the table column behind each field, "" when computed
    std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> fieldsByName;
    bool tableOpened = false;  // opened by the table's name

    KeySet keys;
    // The fields asked for by name since the open.
    mutable std::vector<bool> wanted;
    std::vector<std::vector<Value>> rows;  // snapshots

    std::unique_ptr<Statement> fetch;  // one row, as an edit reads it
    std::unique_ptr<BlockReader> blocks;
    RowWindow window{fields};
    long lastRead = -1;  // the position of the row read last, for the direction of a walk
    size_t blockSize = BlockReader::kBlock;
    // The current row once read (see cacheValid): a row of the window
    // (while the window holds the same rows) or the row read for an edit.
    const Value* current = nullptr;
    uint64_t currentGeneration = 0;
    std::vector<Value> cached;

    std::vector<Value> buffer;
    std::vector<bool> dirty;
    std::vector<Value> original;
    int64_t editKey = 0;

    std::unordered_map<int64_t, long> positions;
    bool positionsValid = false;

    std::string findCriteria;
    std::unordered_set<int64_t> findSet;
    int64_t findChanges = -1, findDataVersion = -1;

    // Statements that a recordset runs again and again, prepared once: the
    // insert and the update by the fields they set, and the delete. Each is
    // reset after use: a statement left on a row would hold the
    // connection's view of the file and hide other users' changes.
    std::map<std::vector<bool>, std::unique_ptr<Statement>> inserts, updates;
    std::unique_ptr<Statement> remove;
    // Auto-increment fields: their counters, once asked for.
    static constexpr size_t kNoCounter = ~size_t(0);
    std::vector<size_t> counters;

    // Positions: with keys, whether one exists reads keys up to it.
    bool exists(long position) {
        if (position < 0) return false;
        return keyed ? keys.reach(position) : position < static_cast<long>(rows.size());
    }
    long count() { return keyed ? keys.count() : static_cast<long>(rows.size()); }
    bool isEmpty() { return !exists(0); }
    bool hasCurrent() { return !currentDeleted && exists(cur); }
    int64_t id(long position) const { return keyed ? keys[position] : position; }

    [[noreturn]] static void throwInvalid() { throw CdbException(errObjectInvalid); }
    void requireOpen() const {
        if (closed || !core->db) [[unlikely]]
            throwInvalid();
        core->settleKeySets();
    }
    void requireCurrent() {
        requireOpen();
        if (currentDeleted) throw CdbException(errRecordDeleted);
        if (!hasCurrent()) throw CdbException(errNoCurrentRecord);
    }
    void requireUpdatable() const {
        requireOpen();
        if (!keyed || readOnly || core->readOnly) throw CdbException(errReadOnly);
    }

    size_t fieldIndex(std::string_view name) const {
        auto found = fieldsByName.find(name);
        if (found == fieldsByName.end()) throw CdbException(errItemNotFound);
        const size_t index = found->second;
        if (!wanted[index]) wanted[index] = wantedGrew = carryCheck = true;
        return index;
    }

    void indexFieldNames() {
        fieldsByName.clear();
        for (size_t i = fields.size(); i-- > 0;) fieldsByName[fields[i].Name] = i;
        wanted.assign(fields.size(), false);
    }

    void changed() {
        cacheValid = false;
        positionsValid = false;
        ++core->changes;
    }

    // ---- loading --------------------------------------------------------
    void openTable(const std::string& name) {
        tableOpened = true;
        place = core->place(name);
        const std::vector<CdbField> columns = tableColumns();
        // A table that is not there has no columns.
        if (columns.empty()) throw CdbException(errInputTableMissing, name);
        for (const CdbField& f : columns) {
            selectList += (selectList.empty() ? "" : ", ") + quoteName(f.Name);
            fields.push_back(f);
            origins.push_back(f.Name);
        }
        keyed = true;
        keyCount = "SELECT count(*)" + fromTable();
        keyCountIsCheap = true;
        // The row statements are prepared when first needed: many tables
        // are opened to be looked at by their keys alone, or not at all.
        fetch.reset();
        blocks.reset();
        startKeys();
    }

    bool hasIndexes() const { return core->tableHasIndexes(place.schema, place.table); }

    std::vector<CdbField> tableColumns() const { return core->tableFields(place.schema, place.table); }

    void openQuery(const JetStatement& st) {
        if (st.singleTable && type != dbOpenSnapshot) {
            try {
                place = core->place(st.tableName);
                selectList = st.selectList;
                keyTail = st.tail + st.limit;
                keyOrdered = st.tail.size() > st.where.size();
                // Counted without sorting; a limit counts what it leaves.
                keyCount = st.limit.empty() ? "SELECT count(*)" + fromTable() + st.where
                                            : "SELECT count(*) FROM (SELECT rowid" + fromTable() + keyTail + ")";
                keyCountIsCheap = st.where.empty() && st.limit.empty();
                keyed = true;
                if (!describeAllColumns()) {
                    prepareKeyed();
                    describeKeyed();
                }
                startKeys();
                return;
            } catch (const CdbException&) {
                // Not addressable row by row (for example an ORDER BY on a
                // computed column): read it as a snapshot instead.
                keyed = false;
                fields.clear();
                origins.clear();
                fetch.reset();
                blocks.reset();
            }
        }
        snapshotSql = st.sql;
        externalConnect = st.externalConnect;
        loadSnapshot();
    }

    std::string fromTable() const { return " FROM " + place.ref() + " AS " + quoteName(place.table); }

    void prepareKeyed() {
        fetchStatement();
        blocks.reset();  // prepared when rows are first read
    }

    Statement& fetchStatement() {
        if (!fetch) fetch = std::make_unique<Statement>(core->db, "SELECT " + selectList + fromTable() + " WHERE rowid = ?1");
        return *fetch;
    }

    // A query of every column of a table has the table's columns for its
    // fields, read without preparing a statement of them all (costly for a
    // table of many columns), as describeKeyed would make them. False, with
    // nothing done, for another select list, a view, or a table with hidden
    // or generated columns.
    bool describeAllColumns() {
        if (selectList != "*" || !hasTable(core->db, place.schema, place.table)) return false;
        std::vector<CdbField> columns = core->everyColumn(place.schema, place.table);
        if (columns.empty()) return false;
        for (CdbField& f : columns) {
            origins.push_back(f.Name);
            fields.push_back(std::move(f));
        }
        return true;
    }

    // Field types come from the declared types of the table's columns. A
    // column of the table itself has its declared type in the statement; a
    // column that comes through a view takes the view's column of that name.
    void describeKeyed() {
        std::optional<std::vector<CdbField>> columns;  // the table's, read when a view needs them
        sqlite3_stmt* stmt = fetch->handle();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const char* origin = sqlite3_column_origin_name(stmt, c);
            CdbField f = fieldFromDeclaredType(sqlite3_column_name(stmt, c), sqlite3_column_decltype(stmt, c));
            if (origin && !ofOwnTable(stmt, c)) {
                if (!columns) columns = tableColumns();
                for (const CdbField& col : *columns)
                    if (strcasecmp(col.Name.c_str(), origin) == 0) f = col, f.Name = sqlite3_column_name(stmt, c);
            }
            if (!sqlite3_column_decltype(stmt, c)) f.Type = dbDouble;
            fields.push_back(f);
            origins.push_back(origin ? origin : "");
        }
    }

    // Whether the statement's column is a column of the recordset's table.
    bool ofOwnTable(sqlite3_stmt* stmt, int column) const {
        const char* table = sqlite3_column_table_name(stmt, column);
        const char* schema = sqlite3_column_database_name(stmt, column);
        return table && schema && strcasecmp(table, place.table.c_str()) == 0 &&
               strcasecmp(schema, place.schema.c_str()) == 0;
    }

    // The fields that the key query carries along with the keys on a
    // reader, and how (see KeySet::Query).
    void describeRows(KeySet::Query& query, const std::string& order) {
        // SQLite may read keys alone from an index that holds them and the
        // rows from the table, in another order (rows of equal sort keys
        // too): only a table without indexes gives both in one order.
        const bool carries = carriesWell(fields) && !hasIndexes();
        narrowable = tableOpened && carries && order.empty();
        // A table read in its own order captures its rows a step at a time;
        // a query that may sort first gives its rows as columns.
        if (narrowable) {
            query.rows = "SELECT rowid" + fromTable() + " WHERE " + captureRowsCall(selectList);
            query.captures = true;
        } else if (carries) {
            query.rows = "SELECT rowid, " + selectList + fromTable() + order;
        } else if (query.ordered) {
            // An ordered query over a table with indexes (or with long
            // fields) carries its rows only when SQLite reads them in the
            // order of the keys alone (see KeySet::Query::rowsOrderToCheck):
            // a walk then costs one pass, as SQLite's own does.
            query.rows = "SELECT rowid, " + selectList + fromTable() + order;
            query.rowsOrderToCheck = true;
        }
        if (!query.rows.empty())
            for (size_t i = 0; i < fields.size(); ++i) carriedColumns[i] = static_cast<int>(i) + 1;
        carryCheck = narrowable;
    }

    void startKeys() {
        const std::string order = indexField.empty() ? keyTail : " ORDER BY " + quoteName(indexField) + ", rowid";
        window.clear();
        lastRead = -1;
        KeySet::Query query;
        query.keys = "SELECT rowid" + fromTable() + order;
        query.count = keyCount;
        query.countIsCheap = keyCountIsCheap;
        query.sharable = keyCountIsCheap && order.find('(') == std::string::npos;
        query.schema = place.schema;
        query.ordered = keyOrdered || !indexField.empty();
        query.file = place.file;
        // Keys read here at once carry no rows: whether and how the query
        // carries them is settled only when it goes to a reader.
        narrowable = false;
        carriedColumns.assign(fields.size(), 0);
        carryCheck = false;
        query.describeRows = [this, order](KeySet::Query& reading) { describeRows(reading, order); };
        keys.start(query);
        positionsValid = false;
        cacheValid = false;
    }

    void loadSnapshot() {
        ExternalDatabase external(*core, externalConnect);
        Statement s(core->db, snapshotSql);
        sqlite3_stmt* stmt = s.handle();
        const int n = sqlite3_column_count(stmt);
        if (fields.empty()) {
            for (int c = 0; c < n; ++c) {
                const char* declared = sqlite3_column_decltype(stmt, c);
                CdbField f = fieldFromDeclaredType(sqlite3_column_name(stmt, c), declared);
                if (!declared) f.Type = -1;  // taken from the first value
                fields.push_back(f);
            }
        }
        rows.clear();
        while (s.step()) {
            std::vector<Value> row;
            for (int c = 0; c < n; ++c) {
                CdbField& f = fields[static_cast<size_t>(c)];
                if (f.Type < 0 && sqlite3_column_type(stmt, c) != SQLITE_NULL)
                    f.Type = typeFromStorage(sqlite3_column_type(stmt, c));
                row.push_back(readColumn(stmt, c, f.Type < 0 ? dbText : f.Type));
            }
            rows.push_back(std::move(row));
        }
        const long rowCount = static_cast<long>(rows.size());
        keyCounts = {rowCount, rowCount, true};
        for (CdbField& f : fields)
            if (f.Type < 0) f.Type = dbText;
    }

    // A table's keys stand while its file is unchanged since they were
    // all read: a requery then reads them again for nothing.
    void requery() {
        if (keyed && tableOpened && keys.standsAsStarted(core->stamp(place.schema, file))) {
            cur = isEmpty() ? -1 : 0;
            currentDeleted = false;
            cacheValid = false;
            return;
        }
        reload();
    }

    void reload() {
        if (keyed) startKeys();
        else loadSnapshot();
        cur = isEmpty() ? -1 : 0;
        currentDeleted = false;
        cacheValid = false;
        positionsValid = false;
    }

    // ---- rows -----------------------------------------------------------
    std::vector<Value> readRow(int64_t key) {
        Statement& one = fetchStatement();
        one.reset();
        one.bindInt(1, key);
        if (!one.step()) throw CdbException(errRecordDeleted);
        std::vector<Value> row;
        for (size_t c = 0; c < fields.size(); ++c) row.push_back(readColumn(one.handle(), static_cast<int>(c), fields[c].Type));
        one.reset();
        return row;
    }

    // The block of rows around the position: a walk forward reads the rows
    // from it on, a walk backward those up to it. A block that went out of
    // date before it was used up (say, a walk that edits every record) was
    // too large: the next is half as large, and blocks used up grow again.
    // Without a stamp of the file nothing read stays current, so only the
    // row itself is read.
    void readBlock(long position, const ContentStamp& now) {
        blockSize = window.holds(position) ? std::max<size_t>(1, blockSize / 2) : std::min(BlockReader::kBlock, blockSize * 2);
        long first = position;
        size_t n = 1;
        if (now.valid()) {
            if (position < lastRead) {
                first = std::max(0L, position - static_cast<long>(blockSize) + 1);
                n = static_cast<size_t>(position - first + 1);
            } else {
                // The keys of the whole block, unless the key query gives
                // the rows from the next key on.
                if (!keys.givesRows(now)) keys.reach(position + static_cast<long>(blockSize) - 1);
                n = std::min(blockSize, static_cast<size_t>(keys.loaded() - position));
            }
        }
        if (!blocks) blocks = std::make_unique<BlockReader>(core->db, "SELECT rowid, " + selectList + fromTable());
        const std::string shared = sharedRowsName(first, n, now);
        if (!shared.empty()) {
            if (const std::optional<file_facts::Fact> known =
                    file_facts::find(core->db, place.schema, now, shared, core->look(place.schema))) {
                window.fill(first, std::get<file_facts::Rows>(*known), now);
                return;
            }
        }
        blocks->read(window, first, keys.data() + first, n, now);
        if (!shared.empty()) file_facts::keep(core->db, place.schema, now, shared, window.rows(), core->look(place.schema));
    }

    // The rows of a small set of keys read whole depend on the file alone
    // where the fields are columns: they serve every connection of the file
    // while it is unchanged (see file_facts.h), under the name this gives
    // them (empty where they are not shared).
    static constexpr long kMostSharedRows = 256;
    std::string sharedRowsName(long first, size_t n, const ContentStamp& now) const {
        if (!now.valid() || !keys.whole() || keys.loaded() > kMostSharedRows || selectList.find('(') != std::string::npos)
            return {};
        std::string name = "rows\n" + selectList + fromTable() + "\n";
        for (const CdbField& f : fields) name += std::to_string(f.Type) + ",";
        name += "\n";
        for (size_t i = 0; i < n; ++i) name += std::to_string(keys[first + static_cast<long>(i)]) + ",";
        return name;
    }

    // The values of the record being added or edited, or else of the
    // current row: a row of the key query, or kept values.
    CdbRecordset::RecordValues currentRecord() {
        if (editMode == dbEditNone)
            if (const QueryRow walking = walkingRow()) return rowValues(walking);
        CdbRecordset::RecordValues out;
        out.fields_ = fields.data();
        out.values_ = editMode != dbEditNone ? buffer.data() : currentRow();
        return out;
    }

    // The values of the current record in a row of the key query.
    CdbRecordset::RecordValues rowValues(const QueryRow& row) {
        CdbRecordset::RecordValues out;
        rowValues(row, out);
        return out;
    }
    void rowValues(const QueryRow& row, CdbRecordset::RecordValues& out) {
        out.fields_ = fields.data();
        out.statement_ = row.statement;
        out.captured_ = row.captured;
        out.capturedRow_ = row.values;
        out.columns_ = carriedColumns.data();
        out.source_ = this;
    }

    // The current row as the key query gives it with its values; the query
    // is read as far as the row (a walk may know of the row from the count
    // of keys alone).
    QueryRow walkingRow() {
        if (!keyed || currentDeleted) return {};
        if (carryCheck && cur == keys.loaded()) [[unlikely]] carryWantedFields();
        if (!keys.reach(cur)) return {};
        return keys.rowAt(cur, core->stamp(place.schema, file));
    }

    // A walk reads the fields the key query captures along with each key,
    // and only the fields asked for by name are wanted there: the query
    // goes on with those fields once the names asked for stayed the same
    // for a call (a caller names the fields it reads one after another),
    // and with a field it left out as soon as that is asked for (read by key
    // until then). Looked at where the walk comes to the first key not
    // read: the query goes on from there.
    [[gnu::noinline]] void carryWantedFields() {
        bool missing = false, unwanted = false, anyWanted = false;
        for (size_t i = 0; i < fields.size(); ++i) {
            missing = missing || (wanted[i] && carriedColumns[i] == 0);
            unwanted = unwanted || (!wanted[i] && carriedColumns[i] != 0);
            anyWanted = anyWanted || wanted[i];
        }
        const bool settled = !wantedGrew;
        wantedGrew = false;
        carryCheck = false;
        if (!narrowable || !(missing || (unwanted && anyWanted && settled))) {
            carryCheck = narrowable && unwanted && anyWanted;
            return;
        }
        std::string columns;
        for (size_t i = 0; i < fields.size(); ++i)
            if (wanted[i]) columns += (columns.empty() ? "" : ", ") + quoteName(origins[i]);
        if (!keys.captureAfter("SELECT rowid" + fromTable() + " WHERE rowid > ?1 AND " + captureRowsCall(columns)))
            return;
        int column = 0;
        for (size_t i = 0; i < fields.size(); ++i) carriedColumns[i] = wanted[i] ? ++column : 0;
    }

    // A field of the current row that the key query's row leaves out (or
    // holds as another kind than the field's), read by key.
    ValueView uncarriedValue(size_t index) { return ValueView::of(currentRow()[index]); }

    // The current row's values.
    const Value* currentRow() {
        // Moving, editing and deleting end the validity of the row read.
        if (cacheValid && (current == cached.data() || currentGeneration == window.generation())) return current;
        requireCurrent();
        if (!keyed) return rows[static_cast<size_t>(cur)].data();
        const ContentStamp now = core->stamp(place.schema, file);
        if (!window.holds(cur) || !window.current(now)) readBlock(cur, now);
        lastRead = cur;
        const Value* row = window.row(cur);
        if (!row) throw CdbException(errRecordDeleted);
        current = row;
        currentGeneration = window.generation();
        cacheValid = true;
        return row;
    }

    long positionOf(int64_t key) {
        // Keys in ascending order are searched, without a table of all.
        if (keys.ascending())
            if (const std::optional<long> position = keys.findAscending(key)) return *position;
        if (!positionsValid) {
            positions.clear();
            const long n = keys.readAll();
            for (long i = 0; i < n; ++i) positions[keys[i]] = i;
            positionsValid = true;
        }
        auto it = positions.find(key);
        return it == positions.end() ? -1 : it->second;
    }

    void moveTo(long position) {
        if (editMode != dbEditNone || locked) cancelPending();
        cur = position;
        currentDeleted = false;
        cacheValid = false;
    }

    // ---- editing --------------------------------------------------------
    void unlock() {
        if (locked && core->db) place.locks->unlockRecord(place.table, editKey);
        locked = false;
    }

    void cancelPending() {
        unlock();
        editMode = dbEditNone;
        buffer.clear();
        dirty.clear();
    }

    // A statement of the cache, prepared on first use (each is reset after
    // its run, and by a failing step).
    template <class MakeSql>
    Statement& cachedStatement(std::map<std::vector<bool>, std::unique_ptr<Statement>>& cache,
                               const std::vector<bool>& fieldsSet, MakeSql&& makeSql) {
        auto& s = cache[fieldsSet];
        if (!s) s = std::make_unique<Statement>(core->db, makeSql());
        return *s;
    }

    void insertRow() {
        std::vector<bool> set(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) set[i] = dirty[i] && !buffer[i].isNull();
        try {
            Statement& s = cachedStatement(inserts, set, [&] {
                std::string columns, params;
                for (size_t i = 0; i < fields.size(); ++i) {
                    if (!set[i]) continue;
                    columns += (columns.empty() ? "" : ", ") + quoteName(origins[i]);
                    params += (params.empty() ? "?" : ", ?");
                }
                return "INSERT INTO " + place.ref() +
                       (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + params + ")");
            });
            int parameter = 0;
            for (size_t i = 0; i < fields.size(); ++i)
                if (set[i]) s.bindUntilReset(++parameter, buffer[i]);
            s.run();
            s.reset();
        } catch (const CdbException& e) {
            if (e.number() == errLockedByOther) throw CdbException(errCouldNotSave);
            throw;
        }
        const int64_t key = sqlite3_last_insert_rowid(core->db);
        if (!indexField.empty()) {
            const int64_t currentKey = hasCurrent() ? keys[cur] : 0;
            startKeys();
            if (exists(cur)) cur = std::max(0L, positionOf(currentKey));
        } else {
            keys.append(key);
            positionsValid = false;
        }
    }

    // A pessimistic edit holds its record locked, but statements run by
    // other users do not honour record locks: a record that changed since
    // the edit began is not overwritten.
    void updateRow() {
        try {
            WriteScope write(core->db);
            if (readRow(editKey) != original) throw CdbException(errConcurrentChange);
            if (std::find(dirty.begin(), dirty.end(), true) != dirty.end()) {
                Statement& s = cachedStatement(updates, dirty, [&] {
                    std::string assignments;
                    for (size_t i = 0; i < fields.size(); ++i)
                        if (dirty[i]) assignments += (assignments.empty() ? "" : ", ") + quoteName(origins[i]) + " = ?";
                    return "UPDATE " + place.ref() + " SET " + assignments + " WHERE rowid = ?";
                });
                int parameter = 0;
                for (size_t i = 0; i < fields.size(); ++i)
                    if (dirty[i]) s.bindUntilReset(++parameter, buffer[i]);
                s.bindInt(parameter + 1, editKey);
                s.run();
                s.reset();
            }
            write.commit();
        } catch (const CdbException& e) {
            if (e.number() == errLockedByOther) throw CdbException(errCouldNotLock);
            throw;
        }
    }

    // ---- finds ----------------------------------------------------------
    const std::unordered_set<int64_t>& matches(const std::string& criteria) {
        const int64_t version = core->dataVersion();
        if (criteria == findCriteria && findChanges == core->changes && findDataVersion == version) return findSet;
        const std::string where = translateCriteria(criteria, core->resolver());
        const std::string sql =
            keyed ? "SELECT rowid" + fromTable() + " WHERE (" + where + ")"
                  : "SELECT jet_row FROM (SELECT row_number() OVER () - 1 AS jet_row, * FROM (" + snapshotSql +
                        ")) WHERE (" + where + ")";
        ExternalDatabase external(*core, keyed ? std::string() : externalConnect);
        Statement s(core->db, sql);
        findSet.clear();
        while (s.step()) findSet.insert(s.integer(0));
        findCriteria = criteria;
        findChanges = core->changes;
        findDataVersion = version;
        return findSet;
    }

    // With keys in the table's own order, SQLite looks for the next match
    // itself and stops at the first: the match with the lowest row number
    // from the start on (the highest, backwards) that is in the set. Rows
    // not in the set (added since, or left out by the query) are passed
    // over; after a few of them, or keys out of order, the finds fall back
    // to the set of all matches.
    std::string orderedFindCriteria;
    std::unique_ptr<Statement> orderedFindForward, orderedFindBackward;

    std::optional<bool> findInKeyOrder(const std::string& criteria, long from, int step) {
        if (!keyed || !exists(from) || !keys.ascending()) return std::nullopt;
        if (criteria != orderedFindCriteria) {
            orderedFindForward.reset();
            orderedFindBackward.reset();
            orderedFindCriteria = criteria;
        }
        // Each direction's statement is prepared on its first use: most
        // criteria are looked for in one direction only.
        std::unique_ptr<Statement>& statement = step > 0 ? orderedFindForward : orderedFindBackward;
        if (!statement) {
            const std::string where = translateCriteria(criteria, core->resolver());
            const std::string select = "SELECT rowid" + fromTable() + " WHERE (" + where + ") AND rowid ";
            statement = std::make_unique<Statement>(core->db, select + (step > 0 ? ">= ?1 ORDER BY rowid LIMIT 1"
                                                                               : "<= ?1 ORDER BY rowid DESC LIMIT 1"));
        }
        Statement& next = *statement;
        int64_t bound = keys[from];
        for (int passedOver = 0; passedOver < 16; ++passedOver) {
            next.reset();
            next.bindInt(1, bound);
            if (!next.step()) {
                next.reset();
                return false;
            }
            const int64_t key = next.integer(0);
            next.reset();
            const std::optional<long> position = keys.findAscending(key);
            if (!position) return std::nullopt;
            if (*position >= 0) {
                moveTo(*position);
                return true;
            }
            bound = step > 0 ? key + 1 : key - 1;
        }
        return std::nullopt;
    }

    bool find(const std::string& criteria, long from, int step) {
        requireOpen();
        if (!exists(from)) return false;  // nothing to look at: no query needed
        if (const std::optional<bool> found = findInKeyOrder(criteria, from, step)) return *found;
        const auto& set = matches(criteria);
        for (long i = from; exists(i); i += step) {
            if (set.count(id(i))) {
                moveTo(i);
                return true;
            }
        }
        return false;
    }

    // The start of FindNext and FindPrevious: the current record, or the
    // place of a deleted one.
    long findStart(int step) {
        if (currentDeleted) return step > 0 ? cur : cur - 1;
        if (!hasCurrent()) throw CdbException(errNoCurrentRecord);
        return cur + step;
    }
};

}  // namespace dao

using namespace dao;

namespace {

bool isQueryText(const std::string& source) {
    size_t at = source.find_first_not_of(" \t\r\n(");
    if (at == std::string::npos || strncasecmp(source.c_str() + at, "SELECT", 6) != 0) return false;
    const char next = source.size() > at + 6 ? source[at + 6] : ' ';
    return !(std::isalnum(static_cast<unsigned char>(next)) || next == '_');
}

}  // namespace

std::unique_ptr<CdbRecordset> CdbDatabase::OpenRecordset(const std::string& source, int type, int options) {
    core_->requireOpen();
    auto rs = std::make_unique<RecordSource>(core_);
    rs->type = type;
    rs->readOnly = (options & dbReadOnly) || type == dbOpenSnapshot;
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot) throw CdbException(errInvalidArgument);
    if (isQueryText(source)) {
        if (type == dbOpenTable) throw CdbException(errInvalidOperation);
        const JetStatement st = translateStatement(source, core_->resolver());
        if (st.kind != JetStatement::Kind::Select) throw CdbException(errInvalidOperation);
        rs->openQuery(st);
    } else {
        std::string name = source;
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
        rs->openTable(name);  // 3078 for a table that is not there
    }
    rs->indexFieldNames();
    rs->cur = rs->isEmpty() ? -1 : 0;
    return std::unique_ptr<CdbRecordset>(new CdbRecordset(std::move(rs)));
}

CdbRecordset::CdbRecordset(std::unique_ptr<RecordSource> source) : source_(std::move(source)), walk_(source_.get()) {}

CdbRecordset::~CdbRecordset() {
    if (source_->core->db) source_->unlock();
}

void CdbRecordset::Close() {
    source_->requireOpen();
    source_->cancelPending();
    source_->keys.abandon();
    source_->fetch.reset();
    source_->blocks.reset();
    source_->closed = true;
}

int CdbRecordset::Type() const { return source_->type; }

void CdbRecordset::AddNew() {
    RecordSource& s = *source_;
    s.requireUpdatable();
    s.cancelPending();
    s.buffer.assign(s.fields.size(), Value::null());
    s.dirty.assign(s.fields.size(), false);
    for (size_t i = 0; i < s.fields.size(); ++i) {
        if (s.fields[i].Attributes & dbAutoIncrField && !s.origins[i].empty()) {
            if (s.counters.empty()) s.counters.assign(s.fields.size(), RecordSource::kNoCounter);
            if (s.counters[i] == RecordSource::kNoCounter) s.counters[i] = s.core->counters.counterOf(s.place, s.fields[i].Name);
            s.buffer[i] = Value::longValue(s.core->counters.take(s.core->db, s.counters[i]));
            s.dirty[i] = true;
        }
    }
    s.editMode = dbEditAdd;
}

void CdbRecordset::Edit() {
    RecordSource& s = *source_;
    s.requireUpdatable();
    s.requireCurrent();
    s.cancelPending();
    const int64_t key = s.keys[s.cur];
    if (!s.place.locks->lockRecord(s.place.table, key)) throw CdbException(errCouldNotLock);
    s.locked = true;
    s.editKey = key;
    try {
        s.original = s.readRow(key);
    } catch (...) {
        s.unlock();
        throw;
    }
    s.buffer = s.original;
    s.cached = s.original;
    s.current = s.cached.data();
    s.cacheValid = true;
    s.dirty.assign(s.fields.size(), false);
    s.editMode = dbEditInProgress;
}

void CdbRecordset::Update() {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.editMode == dbEditNone) throw CdbException(errUpdateWithoutEdit);
    if (s.editMode == dbEditAdd) s.insertRow();
    else s.updateRow();
    s.cancelPending();
    s.changed();
}

void CdbRecordset::CancelUpdate() {
    source_->requireOpen();
    if (source_->editMode == dbEditNone) throw CdbException(errUpdateWithoutEdit);
    source_->cancelPending();
}

void CdbRecordset::Delete() {
    RecordSource& s = *source_;
    s.requireUpdatable();
    s.requireCurrent();
    s.cancelPending();
    const int64_t key = s.keys[s.cur];
    if (!s.place.locks->lockRecord(s.place.table, key)) throw CdbException(errCouldNotLock);
    try {
        if (!s.remove) s.remove = std::make_unique<Statement>(s.core->db, "DELETE FROM " + s.place.ref() + " WHERE rowid = ?1");
        s.remove->reset();
        s.remove->bindInt(1, key).run();
        s.remove->reset();
    } catch (const CdbException& e) {
        s.place.locks->unlockRecord(s.place.table, key);
        if (e.number() == errLockedByOther) throw CdbException(errCouldNotLock);
        throw;
    }
    s.place.locks->unlockRecord(s.place.table, key);
    s.keys.erase(s.cur);
    s.currentDeleted = true;
    s.changed();
}

int CdbRecordset::GetEditMode() const {
    source_->requireOpen();
    return source_->editMode;
}

void CdbRecordset::Requery() {
    source_->requireOpen();
    source_->cancelPending();
    source_->requery();
}

void CdbRecordset::MoveFirst() {
    source_->requireOpen();
    if (source_->isEmpty()) throw CdbException(errNoCurrentRecord);
    source_->moveTo(0);
}

void CdbRecordset::MoveLast() {
    source_->requireOpen();
    const long n = source_->count();
    if (n == 0) throw CdbException(errNoCurrentRecord);
    source_->moveTo(n - 1);
}

void CdbRecordset::MoveNext() {
    RecordSource& s = *source_;
    s.requireOpen();
    // After a delete the record that followed the deleted one has its place.
    if (s.currentDeleted) return s.moveTo(s.cur);
    if (s.cur >= 0 ? !s.exists(s.cur) : s.isEmpty()) throw CdbException(errNoCurrentRecord);
    s.moveTo(s.cur + 1);
}

void CdbRecordset::MovePrevious() {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.isEmpty() || s.cur < 0) throw CdbException(errNoCurrentRecord);
    s.moveTo(s.cur - 1);
}

void CdbRecordset::Move(long rows) {
    RecordSource& s = *source_;
    s.requireOpen();
    if (!s.hasCurrent() && !s.currentDeleted) throw CdbException(errNoCurrentRecord);
    long target = std::max(-1L, s.cur + rows - (s.currentDeleted && rows > 0 ? 1 : 0));
    if (target >= 0 && !s.exists(target)) target = s.count();
    s.moveTo(target);
}

long CdbRecordset::GetAbsolutePosition() const {
    source_->requireOpen();
    return source_->hasCurrent() ? source_->cur : -1;
}

bool CdbRecordset::IsEOF() const {
    source_->requireOpen();
    if (source_->keyed) source_->keys.countWhenCheap();
    return source_->cur >= 0 ? !source_->exists(source_->cur) : source_->isEmpty();
}

bool CdbRecordset::IsBOF() const {
    source_->requireOpen();
    return source_->isEmpty() || source_->cur < 0;
}

long CdbRecordset::GetRecordCount() const {
    source_->requireOpen();
    return source_->count();
}

int64_t CdbRecordset::GetBookmark() const {
    source_->requireCurrent();
    return source_->id(source_->cur);
}

void CdbRecordset::SetBookmark(int64_t bookmark) {
    RecordSource& s = *source_;
    s.requireOpen();
    const long position = s.keyed ? s.positionOf(bookmark) : (s.exists(static_cast<long>(bookmark)) ? bookmark : -1);
    if (position < 0) throw CdbException(errBadBookmark);
    s.moveTo(position);
}

bool CdbRecordset::FindFirst(const std::string& criteria) { return source_->find(criteria, 0, 1); }
bool CdbRecordset::FindLast(const std::string& criteria) {
    source_->requireOpen();
    return source_->find(criteria, source_->count() - 1, -1);
}

bool CdbRecordset::FindNext(const std::string& criteria) {
    source_->requireOpen();
    return source_->find(criteria, source_->findStart(1), 1);
}

bool CdbRecordset::FindPrevious(const std::string& criteria) {
    source_->requireOpen();
    return source_->find(criteria, source_->findStart(-1), -1);
}

void CdbRecordset::SetIndex(const std::string& name) {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.type != dbOpenTable) throw CdbException(errNotSupported);
    Statement list(s.core->db, "SELECT name FROM pragma_index_list(?1, ?2) WHERE origin = 'c'");
    list.bindText(1, s.place.table).bindText(2, s.place.schema);
    std::string field;
    while (field.empty() && list.step()) {
        const std::string stored = list.text(0);
        if (strcasecmp(stored.substr(stored.rfind('|') + 1).c_str(), name.c_str()) != 0) continue;
        Statement info(s.core->db, "SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno LIMIT 1");
        info.bindText(1, stored).bindText(2, s.place.schema);
        if (info.step()) field = info.text(0);
    }
    if (field.empty()) throw CdbException(errItemNotFound);
    s.cancelPending();
    s.indexField = field;
    s.reload();
}

bool CdbRecordset::Seek(const std::string& comparison, const Value& key) {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.type != dbOpenTable) throw CdbException(errNotSupported);
    if (s.indexField.empty()) throw CdbException(errNoCurrentIndex);
    static const char* const forward[] = {"=", ">=", ">"};
    static const char* const backward[] = {"<=", "<"};
    bool ascending = false, known = false;
    for (const char* c : forward) known |= (ascending |= comparison == c);
    for (const char* c : backward) known |= comparison == c;
    if (!known) throw CdbException(errInvalidArgument);
    const std::string f = quoteName(s.indexField);
    Statement q(s.core->db, "SELECT rowid FROM " + s.place.ref() + " WHERE " + f + " " + comparison + " ?1 ORDER BY " +
                                f + (ascending ? ", rowid" : " DESC, rowid DESC") + " LIMIT 1");
    q.bind(1, key);
    if (!q.step()) return false;
    const long position = s.positionOf(q.integer(0));
    if (position < 0) return false;
    s.moveTo(position);
    return true;
}

const std::vector<CdbField>& CdbRecordset::Fields() const {
    source_->requireOpen();
    return source_->fields;
}

const CdbField& CdbRecordset::Field(const std::string& name) const {
    source_->requireOpen();
    return source_->fields[source_->fieldIndex(name)];
}

size_t CdbRecordset::FieldIndex(std::string_view name) const {
    source_->requireOpen();
    return source_->fieldIndex(name);
}

size_t CdbRecordset::FieldIndexOfText(const char* name) const {
    source_->requireOpen();
    const size_t known = recentNames_.find(name);
    if (known != RecentNames::kUnknown) return known;
    const size_t index = source_->fieldIndex(std::string_view(name));
    recentNames_.remember(name, index);
    return index;
}

Value CdbRecordset::GetField(const std::string& name) {
    const size_t index = FieldIndex(name);
    return CurrentRecord()[index].value();
}

Value CdbRecordset::GetField(const char* name) {
    if (!name) throw CdbException(errItemNotFound);
    const size_t index = FieldIndex(name);
    return CurrentRecord()[index].value();
}

CdbRecordset::RecordValues CdbRecordset::CurrentRecord() {
    source_->requireOpen();
    return source_->currentRecord();
}

// Every way out gives back the one object, which is so made where the
// caller keeps it: a copy would read it back in larger pieces than it was
// written in, which waits until the writes are done.
std::optional<CdbRecordset::RecordValues> CdbRecordset::WalkingRecord() {
    std::optional<RecordValues> walking;
    RecordSource& s = *source_;
    if (!s.narrowable || s.closed || !s.core->db || s.editMode != dbEditNone || s.currentDeleted ||
        s.core->settlesNext())
        return walking;
    // The fields carried are looked at before the query reads on.
    if (s.carryCheck && s.cur == s.keys.loaded()) return walking;
    s.core->settleKeySets();  // counts the call
    const QueryRow row = s.keys.walkOnto(s.cur, s.core->stamp(s.place.schema, s.file));
    if (row) s.rowValues(row, walking.emplace());
    return walking;
}

ValueView CdbRecordset::RecordValues::uncarried(size_t index) const { return source_->uncarriedValue(index); }

ValueView CdbRecordset::CurrentValue(const char* name) {
    const size_t index = FieldIndex(name);
    return CurrentRecord()[index];
}

void CdbRecordset::SetField(const std::string& name, const Value& value) { SetFieldValue(FieldIndex(name), value); }

void CdbRecordset::SetFieldValue(size_t index, Value value) {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.editMode == dbEditNone) throw CdbException(errUpdateWithoutEdit);
    const CdbField& f = s.fields[index];
    if (s.origins[index].empty() || (f.Attributes & dbAutoIncrField)) throw CdbException(errFieldNotUpdatable, f.Name);
    s.buffer[index] = convertForField(std::move(value), f);
    s.dirty[index] = true;
}
