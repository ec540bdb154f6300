#pragma once
// A field's value handed on by its form, where it lies: a result column's
// current value or a captured row's value read as an engine field type, or
// a value view.
#include <sqlite3.h>

#include <cstdint>
#include <string_view>

#include "dao/captured_row.h"
#include "dao/constants.h"
#include "dao/value.h"

namespace dao {

// A date column's value of the storage class (a text in the stored form,
// or a number).
ValueView dateColumnView(sqlite3_value* v, int storage);
// The date of a text in the stored form; false for any other text.
bool dateFromText(std::string_view text, double& oleDate);

// Tells `take`, when it asks to know (take.computing()), that what comes
// next may compute with floating-point numbers: a conversion between
// storage classes, a date's parts, a value read by key.
template <class Take>
[[gnu::always_inline]] inline void beforeComputing(Take& take) {
    if constexpr (requires { take.computing(); }) take.computing();
}

// Gives the column's value as the field's type to `take`: take() for a
// null value, else take(kind, value) with the value an int64_t (Boolean,
// Long), a double (Double, Date) or its bytes as a std::string_view (Text,
// Binary), valid until the statement moves on. A value of the storage class
// of its type is handed on as it lies; any other is converted, after
// beforeComputing(). In line: a walk reads every field of every row through
// here.
template <class Take>
[[gnu::always_inline]] inline decltype(auto) takeColumn(sqlite3_stmt* stmt, int col, int type, Take&& take) {
    sqlite3_value* v = sqlite3_column_value(stmt, col);
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) return take();
    Value::Kind kind = Value::Kind::Text;
    switch (type) {
    case dbBoolean:
        if (storage != SQLITE_INTEGER) beforeComputing(take);
        return take(Value::Kind::Boolean, int64_t{sqlite3_value_int64(v) != 0});
    case dbByte:
    case dbInteger:
    case dbLong:
        if (storage != SQLITE_INTEGER) beforeComputing(take);
        return take(Value::Kind::Long, int64_t{sqlite3_value_int64(v)});
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        if (storage != SQLITE_FLOAT) beforeComputing(take);
        return take(Value::Kind::Double, sqlite3_value_double(v));
    case dbDate: beforeComputing(take); return take(Value::Kind::Date, dateColumnView(v, storage).real);
    case dbBinary:
    case dbLongBinary:
    case dbGUID: kind = Value::Kind::Binary; break;
    default: break;
    }
    // A number's text is written by SQLite.
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) beforeComputing(take);
    const void* p = storage == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v);
    return take(kind, std::string_view(static_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v))));
}

// The same for a value of a captured row, with the same forms: `otherwise()`
// hands on a value whose form a conversion by SQLite gives (a number read
// as another kind, a date of a text not in the stored form, a number read
// as text), which the row does not hold.
template <class Take, class Otherwise>
[[gnu::always_inline]] inline decltype(auto) takeCaptured(const CapturedRows& rows, const CapturedValue& v, int type,
                                                        Take&& take, Otherwise&& otherwise) {
    if (v.storage == SQLITE_NULL) return take();
    Value::Kind kind = Value::Kind::Text;
    switch (type) {
    case dbBoolean:
        if (v.storage != SQLITE_INTEGER) return otherwise();
        return take(Value::Kind::Boolean, int64_t{v.integer != 0});
    case dbByte:
    case dbInteger:
    case dbLong:
        if (v.storage != SQLITE_INTEGER) return otherwise();
        return take(Value::Kind::Long, v.integer);
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        if (v.storage != SQLITE_FLOAT) return otherwise();
        return take(Value::Kind::Double, v.real);
    case dbDate: {
        beforeComputing(take);
        double date = 0;
        if (v.storage == SQLITE_INTEGER) date = static_cast<double>(v.integer);
        else if (v.storage == SQLITE_FLOAT) date = v.real;
        else if (v.storage != SQLITE_TEXT || !dateFromText(rows.bytesOf(v), date)) return otherwise();
        return take(Value::Kind::Date, date);
    }
    case dbBinary:
    case dbLongBinary:
    case dbGUID: kind = Value::Kind::Binary; break;
    default: break;
    }
    if (v.storage == SQLITE_INTEGER || v.storage == SQLITE_FLOAT) return otherwise();
    return take(kind, rows.bytesOf(v));
}

// The same for a value view.
template <class Take>
decltype(auto) takeValue(const ValueView& v, Take&& take) {
    switch (v.kind) {
    case Value::Kind::Null: return take();
    case Value::Kind::Boolean:
    case Value::Kind::Long: return take(v.kind, v.integer);
    case Value::Kind::Double:
    case Value::Kind::Date: return take(v.kind, v.real);
    default: return take(v.kind, v.bytes);
    }
}

// What makes a value view of a value handed on.
struct ViewOf {
    ValueView operator()() const { return {}; }
    ValueView operator()(Value::Kind kind, int64_t integer) const { return {kind, integer, 0, {}}; }
    ValueView operator()(Value::Kind kind, double real) const { return {kind, 0, real, {}}; }
    ValueView operator()(Value::Kind kind, std::string_view bytes) const { return {kind, 0, 0, bytes}; }
};

// The column's value as the field's type, valid until the statement moves
// on.
inline ValueView columnView(sqlite3_stmt* stmt, int col, int type) { return takeColumn(stmt, col, type, ViewOf{}); }

}  // namespace dao
