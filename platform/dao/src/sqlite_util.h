#pragma once
// Small owners of SQLite connections and statements, binding of engine
// values, and the mapping of SQLite failures to the engine's errors.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "dao/value.h"

namespace dao {

// Throws the engine error that matches SQLite's last failure on `db`.
[[noreturn]] void throwSqlite(sqlite3* db, int rc);
// Calls throwSqlite unless rc is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void check(sqlite3* db, int rc);

// Quotes a name for SQLite: "name" with inner quotes doubled.
std::string quoteName(const std::string& name);

// A pragma that looks at one object of a schema, as PRAGMA "schema".pragma("object"):
// prepared on its own, it costs less than the pragma's table-valued function.
std::string pragmaOn(const std::string& schema, const char* pragma, const std::string& object);

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const Value& value);
    // The same without a copy of texts and binary values: the value must
    // stay as it is until the statement is reset.
    Statement& bindUntilReset(int index, const Value& value);
    Statement& bindText(int index, const std::string& text);
    Statement& bindInt(int index, int64_t v);
    // True while there is a row. In line: a walk steps once a row.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        return rc == SQLITE_ROW || stepEnded(rc);
    }
    // Runs to the end.
    void run();
    void reset();

    int columnCount() const { return sqlite3_column_count(stmt_); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    Statement& bindValue(int index, const Value& value, sqlite3_destructor_type bytes);
    // False at the end of the rows; throws the failure of any other step.
    bool stepEnded(int rc);

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement kept for reuse when the scope ends, also by an
// exception: a statement left on a row would hold the connection's view of
// the file.
class ResetAfterUse {
public:
    explicit ResetAfterUse(Statement& statement) : statement_(statement) {}
    ~ResetAfterUse() { statement_.reset(); }
    ResetAfterUse(const ResetAfterUse&) = delete;
    ResetAfterUse& operator=(const ResetAfterUse&) = delete;

private:
    Statement& statement_;
};

// Runs statements without results.
void exec(sqlite3* db, const std::string& sql);

// Whether the file of the schema is kept with a write-ahead log: its header's
// format versions (bytes 18 and 19) are 2. Read through the connection's own
// file, which costs no statement; a connection that has read such a file
// holds it in that mode.
bool fileKeepsLog(sqlite3* db, const char* schema);

// An atomic write: BEGIN IMMEDIATE … COMMIT outside a transaction, a
// savepoint inside one; rolled back unless commit() was called.
class WriteScope {
public:
    explicit WriteScope(sqlite3* db);
    ~WriteScope();
    void commit();

private:
    sqlite3* db_;
    bool savepoint_;
    bool done_ = false;
};

}  // namespace dao
