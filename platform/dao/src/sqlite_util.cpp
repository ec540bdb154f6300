/*
 * Wraps the SQLite C interface so that failures surface as CdbException. Results of prepare, bind
 * and exec pass through check, and a failed step through stepEnded; both end in throwSqlite, which
 * picks the engine's error from the code and, where that is too coarse, from the message text. A
 * Statement is prepared, bound, stepped and then reset or destroyed, and WriteScope groups several
 * of them into one write.
 */
#include "sqlite_util.h"

#include <cstring>

#include "dao/errors.h"

namespace dao {
namespace {

// The name SQLite puts after "no such table: " and similar messages.
std::string after(const std::string& message, const char* prefix) {
    auto at = message.find(prefix);
    return at == std::string::npos ? std::string() : message.substr(at + std::strlen(prefix));
}

}  // namespace

void throwSqlite(sqlite3* db, int rc) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    // The low byte of an extended code is its primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) & 0xFF
    // = 19 (SQLITE_CONSTRAINT).
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw CdbException(errLockedByOther);
    case SQLITE_READONLY: throw CdbException(errReadOnly);
    case SQLITE_NOTADB: throw CdbException(errNotADatabase, db ? sqlite3_db_filename(db, "main") : "");
    case SQLITE_CORRUPT: throw CdbException(errDatabaseCorrupt, db ? sqlite3_db_filename(db, "main") : "");
    case SQLITE_CANTOPEN: throw CdbException(errFileNotFound, message);
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw CdbException(errDuplicateKey);
        break;
    default: break;
    }
    // SQLite reports these failures with the same general code, so only the message tells them
    // apart.
    if (auto name = after(message, "no such table: "); !name.empty()) throw CdbException(errInputTableMissing, name);
    if (auto name = after(message, "no such column: "); !name.empty()) throw CdbException(errTooFewParameters, name);
    if (auto name = after(message, "duplicate column name: "); !name.empty()) throw CdbException(errFieldExists, name);
    // "table Orders already exists": the name starts at 6 and " already exists" at 12, so 12 - 6 =
    // 6 characters give "Orders".
    if (message.rfind("table ", 0) == 0 && message.find(" already exists") != std::string::npos)
        throw CdbException(errTableExists, message.substr(6, message.find(" already exists") - 6));
    if (message.find("syntax error") != std::string::npos) throw CdbException(errSyntax, message);
    if (message.find("no such function: ") != std::string::npos)
        throw CdbException(errUndefinedFunction, after(message, "no such function: "));
    throw CdbException(errGeneric, message);
}

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throwSqlite(db, rc);
}

std::string quoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // The name a"b becomes "a""b", so a quote can't end the name early.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string pragmaOn(const std::string& schema, const char* pragma, const std::string& object) {
    return "PRAGMA " + quoteName(schema) + "." + pragma + "(" + quoteName(object) + ")";
}

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    // If this throws, the destructor does not run; nothing leaks, as SQLite leaves stmt_ null when
    // preparing fails.
    check(db, sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, const Value& v) { return bindValue(index, v, SQLITE_TRANSIENT); }

Statement& Statement::bindUntilReset(int index, const Value& v) { return bindValue(index, v, SQLITE_STATIC); }

Statement& Statement::bindValue(int index, const Value& v, sqlite3_destructor_type bytes) {
    int rc = SQLITE_OK;
    switch (v.kind) {
    case Value::Kind::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case Value::Kind::Boolean:
    case Value::Kind::Long: rc = sqlite3_bind_int64(stmt_, index, v.integer); break;
    case Value::Kind::Double: rc = sqlite3_bind_double(stmt_, index, v.real); break;
    case Value::Kind::Date: {
        const std::string iso = isoTextFromParts(partsFromOleDate(v.real));
        // Copied even for bindUntilReset, because iso is gone at the end of this block.
        rc = sqlite3_bind_text(stmt_, index, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Kind::Text:
        rc = sqlite3_bind_text(stmt_, index, v.bytes.data(), static_cast<int>(v.bytes.size()), bytes);
        break;
    case Value::Kind::Binary:
        rc = sqlite3_bind_blob(stmt_, index, v.bytes.data(), static_cast<int>(v.bytes.size()), bytes);
        break;
    }
    check(db_, rc);
    return *this;
}

// Needs the copying bind: the Value made here is destroyed when the call returns.
Statement& Statement::bindText(int index, const std::string& text) { return bind(index, Value::text(text)); }
Statement& Statement::bindInt(int index, int64_t v) { return bind(index, Value::longValue(v)); }

bool Statement::stepEnded(int rc) {
    if (rc == SQLITE_DONE) return false;
    // Resetting ends the failed statement, so it holds no locks while the exception travels.
    sqlite3_reset(stmt_);
    throwSqlite(db_, rc);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int col) const {
    // The text must be asked for before its length, since the conversion to text can change the
    // byte count. NULL comes back as an empty string; isNull tells the two apart.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}

void exec(sqlite3* db, const std::string& sql) { check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)); }

// Autocommit is off inside a transaction. SQLite can't nest BEGIN, hence the savepoint there.
WriteScope::WriteScope(sqlite3* db) : db_(db), savepoint_(!sqlite3_get_autocommit(db)) {
    exec(db_, savepoint_ ? "SAVEPOINT dao_write" : "BEGIN IMMEDIATE");
}

WriteScope::~WriteScope() {
    if (done_) return;
    // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow.
    // sqlite3_exec is called directly because exec could throw from a destructor.
    if (savepoint_)
        sqlite3_exec(db_, "ROLLBACK TO dao_write; RELEASE dao_write", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteScope::commit() {
    exec(db_, savepoint_ ? "RELEASE dao_write" : "COMMIT");
    // Set only after success, so a COMMIT that fails is still rolled back by the destructor.
    done_ = true;
}

bool fileKeepsLog(sqlite3* db, const char* schema) {
    sqlite3_file* file = nullptr;
    unsigned char header[20] = {};
    // An empty file gives a short read, which is not SQLITE_OK, so the answer is false.
    return sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
           file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK && header[18] == 2 &&
           header[19] == 2;
}

}  // namespace dao
