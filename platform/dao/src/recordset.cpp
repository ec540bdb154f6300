// Recordsets. A recordset over one table (a table-type recordset, or a
// dynaset of a query on one table) keeps the keys (rowids) of its rows and
// reads each row when it becomes current, so it sees other users' changes
// and can edit its rows; other queries are read into memory as snapshots.
#include <strings.h>

#include <cctype>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "dao/dao.h"
#include "database_core.h"
#include "external_database.h"
#include "field_types.h"
#include "sqlite_util.h"

namespace dao {

class RecordSource {
public:
    std::shared_ptr<DatabaseCore> core;
    int type = dbOpenDynaset;
    bool readOnly = false;
    bool closed = false;

    bool keyed = false;
    TablePlace place;
    std::string selectList;   // keyed: SQLite select list
    std::string keyTail;      // keyed: WHERE / ORDER BY / LIMIT of the query
    std::string snapshotSql;  // snapshots: the whole query
    std::string externalConnect;
    std::string indexField;   // table type: the current index's field
    std::vector<CdbField> fields;
    std::vector<std::string> origins;  // keyed: the table column behind each field, "" when computed

    std::vector<int64_t> keys;
    std::vector<std::vector<Value>> rows;
    long cur = -1;
    bool currentDeleted = false;

    std::unique_ptr<Statement> fetch;
    bool cacheValid = false;
    std::vector<Value> cached;

    int editMode = dbEditNone;
    std::vector<Value> buffer;
    std::vector<bool> dirty;
    std::vector<Value> original;
    int64_t editKey = 0;
    bool locked = false;

    std::unordered_map<int64_t, long> positions;
    bool positionsValid = false;

    std::string findCriteria;
    std::unordered_set<int64_t> findSet;
    int64_t findChanges = -1, findDataVersion = -1;

    long size() const { return static_cast<long>(keyed ? keys.size() : rows.size()); }
    bool hasCurrent() const { return !currentDeleted && cur >= 0 && cur < size(); }
    int64_t id(long position) const { return keyed ? keys[static_cast<size_t>(position)] : position; }

    void requireOpen() const {
        if (closed) throw CdbException(errObjectInvalid);
        core->requireOpen();
    }
    void requireCurrent() const {
        requireOpen();
        if (currentDeleted) throw CdbException(errRecordDeleted);
        if (!hasCurrent()) throw CdbException(errNoCurrentRecord);
    }
    void requireUpdatable() const {
        requireOpen();
        if (!keyed || readOnly || core->readOnly) throw CdbException(errReadOnly);
    }

    size_t fieldIndex(const std::string& name) const {
        for (size_t i = 0; i < fields.size(); ++i)
            if (strcasecmp(fields[i].Name.c_str(), name.c_str()) == 0) return i;
        throw CdbException(errItemNotFound);
    }

    void changed() {
        cacheValid = false;
        positionsValid = false;
        ++core->changes;
    }

    // ---- loading --------------------------------------------------------
    void openTable(const std::string& name) {
        place = core->place(name);
        if (!core->tableExists(place.schema, place.table)) throw CdbException(errInputTableMissing, name);
        for (const CdbField& f : tableColumns()) {
            selectList += (selectList.empty() ? "" : ", ") + quoteName(f.Name);
            fields.push_back(f);
            origins.push_back(f.Name);
        }
        keyed = true;
        prepareKeyed();
    }

    std::vector<CdbField> tableColumns() const {
        std::vector<CdbField> out;
        Statement s(core->db, "SELECT name, type FROM pragma_table_info(?1, ?2) ORDER BY cid");
        s.bindText(1, place.table).bindText(2, place.schema);
        while (s.step()) out.push_back(fieldFromDeclaredType(s.text(0), s.text(1).c_str()));
        return out;
    }

    void openQuery(const JetStatement& st) {
        if (st.singleTable && type != dbOpenSnapshot) {
            try {
                place = core->place(st.tableName);
                selectList = st.selectList;
                keyTail = st.tail + st.limit;
                keyed = true;
                prepareKeyed();
                describeKeyed();
                return;
            } catch (const CdbException&) {
                // Not addressable row by row (for example an ORDER BY on a
                // computed column): read it as a snapshot instead.
                keyed = false;
                fields.clear();
                origins.clear();
            }
        }
        snapshotSql = st.sql;
        externalConnect = st.externalConnect;
        loadSnapshot();
    }

    void prepareKeyed() {
        fetch = std::make_unique<Statement>(core->db, "SELECT " + selectList + " FROM " + place.ref() + " AS " +
                                                          quoteName(place.table) + " WHERE rowid = ?1");
        loadKeys();
    }

    // Field types come from the declared types of the table's columns.
    void describeKeyed() {
        const auto columns = tableColumns();
        sqlite3_stmt* stmt = fetch->handle();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const char* origin = sqlite3_column_origin_name(stmt, c);
            CdbField f = fieldFromDeclaredType(sqlite3_column_name(stmt, c), sqlite3_column_decltype(stmt, c));
            for (const CdbField& col : columns)
                if (origin && strcasecmp(col.Name.c_str(), origin) == 0) f = col, f.Name = sqlite3_column_name(stmt, c);
            if (!sqlite3_column_decltype(stmt, c)) f.Type = dbDouble;
            fields.push_back(f);
            origins.push_back(origin ? origin : "");
        }
    }

    void loadKeys() {
        std::string order = keyTail;
        if (!indexField.empty()) order = " ORDER BY " + quoteName(indexField) + ", rowid";
        Statement s(core->db, "SELECT rowid FROM " + place.ref() + " AS " + quoteName(place.table) + order);
        keys.clear();
        while (s.step()) keys.push_back(s.integer(0));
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
        for (CdbField& f : fields)
            if (f.Type < 0) f.Type = dbText;
    }

    void reload() {
        if (keyed) loadKeys();
        else loadSnapshot();
        cur = size() > 0 ? 0 : -1;
        currentDeleted = false;
        cacheValid = false;
        positionsValid = false;
    }

    // ---- rows -----------------------------------------------------------
    std::vector<Value> readRow(int64_t key) {
        fetch->reset();
        fetch->bindInt(1, key);
        if (!fetch->step()) throw CdbException(errRecordDeleted);
        std::vector<Value> row;
        for (size_t c = 0; c < fields.size(); ++c)
            row.push_back(readColumn(fetch->handle(), static_cast<int>(c), fields[c].Type));
        fetch->reset();
        return row;
    }

    const std::vector<Value>& currentRow() {
        requireCurrent();
        if (!keyed) return rows[static_cast<size_t>(cur)];
        if (!cacheValid) {
            cached = readRow(keys[static_cast<size_t>(cur)]);
            cacheValid = true;
        }
        return cached;
    }

    long positionOf(int64_t key) {
        if (!positionsValid) {
            positions.clear();
            for (size_t i = 0; i < keys.size(); ++i) positions[keys[i]] = static_cast<long>(i);
            positionsValid = true;
        }
        auto it = positions.find(key);
        return it == positions.end() ? -1 : it->second;
    }

    void moveTo(long position) {
        cancelPending();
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

    // Statements that a recordset runs again and again, prepared once.
    // Each is reset after use: a statement left on a row would hold the
    // connection's view of the file and hide other users' changes.
    std::map<std::string, std::unique_ptr<Statement>> statements;
    Statement& statement(const std::string& sql) {
        auto& s = statements[sql];
        if (!s) s = std::make_unique<Statement>(core->db, sql);
        s->reset();
        return *s;
    }

    // Counter values are handed out from MSysCounters of the table's file;
    // the first value follows the highest one stored.
    int64_t nextCounter(const CdbField& f) {
        sqlite3* db = core->db;
        const std::string counters = quoteName(place.schema) + ".MSysCounters";
        WriteScope write(db);
        exec(db, "CREATE TABLE IF NOT EXISTS " + counters + " (TableName TEXT COLLATE NOCASE, FieldName TEXT "
                 "COLLATE NOCASE, NextValue INTEGER, PRIMARY KEY (TableName, FieldName))");
        Statement& stored = statement("SELECT NextValue FROM " + counters + " WHERE TableName = ?1 AND FieldName = ?2");
        stored.bindText(1, place.table).bindText(2, f.Name);
        int64_t next = 1;
        if (stored.step()) {
            next = stored.integer(0);
        } else {
            Statement& highest = statement("SELECT max(" + quoteName(f.Name) + ") FROM " + place.ref());
            if (highest.step() && !highest.isNull(0)) next = highest.integer(0) + 1;
            highest.reset();
        }
        stored.reset();
        Statement& save = statement("INSERT OR REPLACE INTO " + counters + " VALUES (?1, ?2, ?3)");
        save.bindText(1, place.table).bindText(2, f.Name).bindInt(3, next + 1).run();
        write.commit();
        return next;
    }

    void insertRow() {
        std::string columns, params;
        std::vector<const Value*> values;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!dirty[i] || buffer[i].isNull()) continue;
            columns += (columns.empty() ? "" : ", ") + quoteName(origins[i]);
            params += (params.empty() ? "?" : ", ?");
            values.push_back(&buffer[i]);
        }
        const std::string sql = "INSERT INTO " + place.ref() +
                                (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + params + ")");
        try {
            Statement& s = statement(sql);
            for (size_t i = 0; i < values.size(); ++i) s.bind(static_cast<int>(i + 1), *values[i]);
            s.run();
        } catch (const CdbException& e) {
            if (e.number() == errLockedByOther) throw CdbException(errCouldNotSave);
            throw;
        }
        const int64_t key = sqlite3_last_insert_rowid(core->db);
        if (!indexField.empty()) {
            const int64_t current = hasCurrent() ? keys[static_cast<size_t>(cur)] : 0;
            loadKeys();
            if (cur >= 0 && cur < size()) cur = std::max(0L, positionOf(current));
        } else {
            keys.push_back(key);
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
            std::string assignments;
            std::vector<const Value*> values;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!dirty[i]) continue;
                assignments += (assignments.empty() ? "" : ", ") + quoteName(origins[i]) + " = ?";
                values.push_back(&buffer[i]);
            }
            if (!assignments.empty()) {
                Statement& s = statement("UPDATE " + place.ref() + " SET " + assignments + " WHERE rowid = ?");
                for (size_t i = 0; i < values.size(); ++i) s.bind(static_cast<int>(i + 1), *values[i]);
                s.bindInt(static_cast<int>(values.size() + 1), editKey);
                s.run();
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
            keyed ? "SELECT rowid FROM " + place.ref() + " AS " + quoteName(place.table) + " WHERE (" + where + ")"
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

    bool find(const std::string& criteria, long from, int step) {
        requireOpen();
        const auto& set = matches(criteria);
        for (long i = from; i >= 0 && i < size(); i += step) {
            if (set.count(id(i))) {
                moveTo(i);
                return true;
            }
        }
        return false;
    }

    // The start of FindNext and FindPrevious: the current record, or the
    // place of a deleted one.
    long findStart(int step) const {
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
    auto rs = std::make_unique<RecordSource>();
    rs->core = core_;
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
        if (!core_->findLink(name) && !core_->tableExists("main", name)) throw CdbException(errInputTableMissing, name);
        rs->openTable(name);
    }
    rs->cur = rs->size() > 0 ? 0 : -1;
    return std::unique_ptr<CdbRecordset>(new CdbRecordset(std::move(rs)));
}

CdbRecordset::CdbRecordset(std::unique_ptr<RecordSource> source) : source_(std::move(source)) {}

CdbRecordset::~CdbRecordset() {
    if (source_->core->db) source_->unlock();
}

void CdbRecordset::Close() {
    source_->requireOpen();
    source_->cancelPending();
    source_->fetch.reset();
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
            s.buffer[i] = Value::longValue(s.nextCounter(s.fields[i]));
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
    const int64_t key = s.keys[static_cast<size_t>(s.cur)];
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
    const int64_t key = s.keys[static_cast<size_t>(s.cur)];
    if (!s.place.locks->lockRecord(s.place.table, key)) throw CdbException(errCouldNotLock);
    try {
        Statement del(s.core->db, "DELETE FROM " + s.place.ref() + " WHERE rowid = ?1");
        del.bindInt(1, key).run();
    } catch (const CdbException& e) {
        s.place.locks->unlockRecord(s.place.table, key);
        if (e.number() == errLockedByOther) throw CdbException(errCouldNotLock);
        throw;
    }
    s.place.locks->unlockRecord(s.place.table, key);
    s.keys.erase(s.keys.begin() + s.cur);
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
    source_->reload();
}

void CdbRecordset::MoveFirst() {
    source_->requireOpen();
    if (source_->size() == 0) throw CdbException(errNoCurrentRecord);
    source_->moveTo(0);
}

void CdbRecordset::MoveLast() {
    source_->requireOpen();
    if (source_->size() == 0) throw CdbException(errNoCurrentRecord);
    source_->moveTo(source_->size() - 1);
}

void CdbRecordset::MoveNext() {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.currentDeleted) return s.moveTo(std::min(s.cur, s.size()));
    if (s.size() == 0 || s.cur >= s.size()) throw CdbException(errNoCurrentRecord);
    s.moveTo(s.cur + 1);
}

void CdbRecordset::MovePrevious() {
    RecordSource& s = *source_;
    s.requireOpen();
    if (s.size() == 0 || s.cur < 0) throw CdbException(errNoCurrentRecord);
    s.moveTo(s.cur - 1);
}

void CdbRecordset::Move(long rows) {
    RecordSource& s = *source_;
    s.requireOpen();
    if (!s.hasCurrent() && !s.currentDeleted) throw CdbException(errNoCurrentRecord);
    long target = s.cur + rows - (s.currentDeleted && rows > 0 ? 1 : 0);
    s.moveTo(std::clamp(target, -1L, s.size()));
}

long CdbRecordset::GetAbsolutePosition() const {
    source_->requireOpen();
    return source_->hasCurrent() ? source_->cur : -1;
}

bool CdbRecordset::IsEOF() const {
    source_->requireOpen();
    return source_->size() == 0 || source_->cur >= source_->size();
}

bool CdbRecordset::IsBOF() const {
    source_->requireOpen();
    return source_->size() == 0 || source_->cur < 0;
}

long CdbRecordset::GetRecordCount() const {
    source_->requireOpen();
    return source_->size();
}

int64_t CdbRecordset::GetBookmark() const {
    source_->requireCurrent();
    return source_->id(source_->cur);
}

void CdbRecordset::SetBookmark(int64_t bookmark) {
    RecordSource& s = *source_;
    s.requireOpen();
    const long position = s.keyed ? s.positionOf(bookmark) : (bookmark >= 0 && bookmark < s.size() ? bookmark : -1);
    if (position < 0) throw CdbException(errBadBookmark);
    s.moveTo(position);
}

bool CdbRecordset::FindFirst(const std::string& criteria) { return source_->find(criteria, 0, 1); }
bool CdbRecordset::FindLast(const std::string& criteria) { return source_->find(criteria, source_->size() - 1, -1); }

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

Value CdbRecordset::GetField(const std::string& name) {
    RecordSource& s = *source_;
    s.requireOpen();
    const size_t i = s.fieldIndex(name);
    if (s.editMode != dbEditNone) return s.buffer[i];
    return s.currentRow()[i];
}

void CdbRecordset::SetField(const std::string& name, const Value& value) {
    RecordSource& s = *source_;
    s.requireOpen();
    const size_t i = s.fieldIndex(name);
    if (s.editMode == dbEditNone) throw CdbException(errUpdateWithoutEdit);
    const CdbField& f = s.fields[i];
    if (s.origins[i].empty() || (f.Attributes & dbAutoIncrField)) throw CdbException(errFieldNotUpdatable, f.Name);
    s.buffer[i] = convertForField(value, f);
    s.dirty[i] = true;
}
