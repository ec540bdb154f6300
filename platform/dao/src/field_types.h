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
// A date column's value of the storage class (a text in the stored form,
// or a number).
ValueView dateColumnView(sqlite3_value* v, int storage);
// The same where it lies, valid until the statement moves on. In line: a
// walk reads every field of every row through here.
inline ValueView columnView(sqlite3_stmt* stmt, int col, int type) {
    sqlite3_value* v = sqlite3_column_value(stmt, col);
    const int storage = sqlite3_value_type(v);
    auto bytes = [&](Value::Kind kind) {
        const void* p = storage == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v);
        const size_t n = static_cast<size_t>(sqlite3_value_bytes(v));
        return ValueView{kind, 0, 0, std::string_view(static_cast<const char*>(p), n)};
    };
    if (storage == SQLITE_NULL) return {};
    switch (type) {
    case dbBoolean: return {Value::Kind::Boolean, sqlite3_value_int64(v) != 0, 0, {}};
    case dbByte:
    case dbInteger:
    case dbLong: return {Value::Kind::Long, sqlite3_value_int64(v), 0, {}};
    case dbCurrency:
    case dbSingle:
    case dbDouble: return {Value::Kind::Double, 0, sqlite3_value_double(v), {}};
    case dbDate: return dateColumnView(v, storage);
    case dbBinary:
    case dbLongBinary:
    case dbGUID: return bytes(Value::Kind::Binary);
    default: return bytes(Value::Kind::Text);
    }
}
// A value converted for storing in the field: 3421 when it cannot be
// converted, 3163 for a text longer than the field, 3315 for a zero-length
// text in a field that does not allow one.
Value convertForField(Value value, const CdbField& field);

}  // namespace dao
