#pragma once
// How engine field types are kept in SQLite: the declared column type
// carries the engine type, the text size and the field attributes, e.g.
// "VARCHAR ZEROLENGTH(50)", "INTEGER COUNTER", "DATETIME", "LONGTEXT".
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "dao/dao.h"

namespace dao {

// The column definition for CREATE TABLE / ADD COLUMN (3259 for a type the
// engine does not know).
std::string columnDefinition(const CdbField& field);
// The field that a declared column type describes.
CdbField fieldFromDeclaredType(const std::string& name, const char* declared);
// A column of a result without a declared type takes its type from a value.
int typeFromStorage(int sqliteType);

// The current value of a result column, read as the field's type.
Value readColumn(sqlite3_stmt* stmt, int col, int type);
// The same into an existing value, reusing its memory.
void readColumnInto(sqlite3_stmt* stmt, int col, int type, Value& out);
// A value converted for storing in the field: 3421 when it cannot be
// converted, 3163 for a text longer than the field, 3315 for a zero-length
// text in a field that does not allow one.
Value convertForField(Value value, const CdbField& field);

}  // namespace dao
