#pragma once
// Jet SQL, as the callers write it, translated to SQLite.
//
// The translator tokenises the whole text and accepts only what it knows:
// the statements SELECT, INSERT, UPDATE, DELETE and DROP TABLE, Jet's
// keywords, the functions it maps, bracketed names, '…' and "…" texts,
// #…# dates. Everything else fails with the engine's syntax errors, so no
// text ever reaches SQLite in a form the translator did not produce. Names
// are always emitted quoted and texts as quoted literals.
#include <functional>
#include <optional>
#include <string>

namespace dao {

// The SQLite reference of a table stored in another file (a linked table),
// or nothing for tables of the database itself.
using TableResolver = std::function<std::optional<std::string>(const std::string& name)>;

// The schema under which the statement's IN clause attaches its database.
inline constexpr const char* kExternalSchema = "jet_external";

struct JetStatement {
    enum class Kind { Select, Action, MakeTable, DropTable };
    Kind kind = Kind::Action;
    std::string sql;              // Select, Action; MakeTable: the query that fills the new table
    std::string externalConnect;  // the IN clause: a path or a connect text; empty without one
    std::string targetTable;      // MakeTable: the new table; DropTable: the table

    // Select: a query over one table without grouping, distinct rows or
    // aggregates, whose rows can be addressed one by one.
    bool singleTable = false;
    std::string tableName;   // the table as the caller named it
    std::string tableRef;    // its SQLite reference
    std::string selectList;  // SQLite text
    std::string tail;        // WHERE / ORDER BY clauses, SQLite text
    std::string where;       // the WHERE clause of tail alone (empty without one)
    std::string limit;       // " LIMIT n" from TOP n, or empty
};

JetStatement translateStatement(const std::string& jet, const TableResolver& resolve);
// A criteria text (a WHERE clause without the word WHERE).
std::string translateCriteria(const std::string& jet, const TableResolver& resolve);

}  // namespace dao
