#pragma once
// A result column's current value read as an engine field type, where it
// lies in SQLite's row.
#include <sqlite3.h>

#include "dao/constants.h"
#include "dao/value.h"

namespace dao {

// A date column's value of the storage class (a text in the stored form,
// or a number).
ValueView dateColumnView(sqlite3_value* v, int storage);
// The column's value as the field's type, valid until the statement moves
// on. In line: a walk reads every field of every row through here.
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

}  // namespace dao
