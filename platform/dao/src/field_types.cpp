/*
 * Translates between the engine's fields and what SQLite stores, in both directions. A field
 * definition is written out as a declared column type and read back from it, so the declaration is
 * the only record of type, size and attributes, and both sides must agree on its words and their
 * order. Values read from a statement are shaped by the field's type, while values to be stored
 * are first converted or refused by the field's rules.
 */
#include "field_types.h"
#include "text_case.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dao/errors.h"
#include "sqlite_util.h"

namespace dao {
namespace {

struct TypeName {
    int type;
    const char* name;
};

// Used both to write and to recognise declarations; a name changed here would make columns already
// declared with the old one fall back to the affinity rules.
const TypeName kTypeNames[] = {
    {dbBoolean, "BIT"},     {dbByte, "TINYINT"},       {dbInteger, "SMALLINT"}, {dbLong, "INTEGER"},
    {dbCurrency, "CURRENCY"}, {dbSingle, "REAL"},      {dbDouble, "DOUBLE"},    {dbDate, "DATETIME"},
    {dbBinary, "VARBINARY"}, {dbText, "VARCHAR"},      {dbLongBinary, "LONGBINARY"}, {dbMemo, "LONGTEXT"},
    {dbGUID, "GUID"},
};

constexpr int kDefaultTextSize = 255;

}  // namespace

// A text field City of size 50 that allows zero length becomes the quoted name followed by VARCHAR
// ZEROLENGTH(50) COLLATE NOCASE. The marker words stand before the size because SQLite's grammar
// takes the parentheses only at the end of a type.
std::string columnDefinition(const CdbField& f) {
    const TypeName* entry = nullptr;
    for (const TypeName& t : kTypeNames)
        if (t.type == f.Type) entry = &t;
    if (!entry) throw CdbException(errFieldTypeInvalid);
    std::string decl = entry->name;
    if (f.Type == dbLong && (f.Attributes & dbAutoIncrField)) decl += " COUNTER";
    if ((f.Type == dbText || f.Type == dbMemo) && f.AllowZeroLength) decl += " ZEROLENGTH";
    if (f.Type == dbText || f.Type == dbBinary) decl += "(" + std::to_string(f.Size > 0 ? f.Size : kDefaultTextSize) + ")";
    std::string def = quoteName(f.Name) + " " + decl;
    // Texts compare and sort without regard to case, as the engine does.
    if (f.Type == dbText || f.Type == dbMemo) def += " COLLATE NOCASE";
    return def;
}

// Tables are described column by column on every open: the declared type
// is looked at in place, without copies of it.
CdbField fieldFromDeclaredType(const std::string& name, const char* declared) {
    CdbField f;
    f.Name = name;
    const size_t length = declared ? std::strlen(declared) : 0;
    char shortText[64];
    std::string longText;
    char* upperText = shortText;
    // Up to 63 characters fit on the stack together with the terminator; longer declarations use
    // the string.
    if (length >= sizeof shortText) {
        longText.resize(length);
        upperText = longText.data();
    }
    for (size_t i = 0; i < length; ++i) upperText[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(declared[i])));
    upperText[length] = '\0';  // for the size read after "("
    const std::string_view decl(upperText, length);
    const auto holds = [&](std::string_view part) { return decl.find(part) != std::string_view::npos; };
    // The first word alone decides a known type: VARCHAR ZEROLENGTH(50) is looked up as VARCHAR.
    const std::string_view head = decl.substr(0, decl.find_first_of(" ("));
    bool known = false;
    for (const TypeName& t : kTypeNames)
        if (head == t.name) f.Type = t.type, known = true;
    // The order of the tests matters, as in SQLite: a type holding both INT and CHAR counts as an
    // integer.
    if (!known) {
        // Columns made elsewhere: by SQLite's affinity rules.
        if (holds("INT")) f.Type = dbLong;
        else if (holds("CHAR") || holds("CLOB") || holds("TEXT")) f.Type = dbMemo;
        else if (decl.empty() || holds("BLOB")) f.Type = dbLongBinary;
        else f.Type = dbDouble;
    }
    // A written size wins over the type's fixed one, and reading stops at the first non-digit:
    // DECIMAL(10,2) becomes a dbDouble of size 10.
    if (auto open = decl.find('('); open != std::string_view::npos) f.Size = std::atoi(upperText + open + 1);
    else if (f.Type == dbBoolean || f.Type == dbByte) f.Size = 1;
    else if (f.Type == dbInteger) f.Size = 2;
    else if (f.Type == dbLong || f.Type == dbSingle) f.Size = 4;
    else if (f.Type == dbDouble || f.Type == dbDate || f.Type == dbCurrency) f.Size = 8;
    if (holds(" COUNTER")) f.Attributes |= dbAutoIncrField;
    // Foreign types carry no marker of ours, so zero-length texts are allowed in them.
    f.AllowZeroLength = holds(" ZEROLENGTH") || !known;
    return f;
}

// Text and null both end up as dbText.
int typeFromStorage(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER: return dbLong;
    case SQLITE_FLOAT: return dbDouble;
    case SQLITE_BLOB: return dbLongBinary;
    default: return dbText;
    }
}

Value readColumn(sqlite3_stmt* stmt, int col, int type) {
    Value v;
    readColumnInto(stmt, col, type, v);
    return v;
}

// Kind, numbers and bytes are all overwritten, so nothing of the previous row remains in a reused
// value.
void readColumnInto(sqlite3_stmt* stmt, int col, int type, Value& out) {
    const ValueView view = columnView(stmt, col, type);
    out.kind = view.kind;
    out.integer = view.integer;
    out.real = view.real;
    // Copied into the memory the value has: rows of a walk mostly keep the
    // length. Numbers and nulls, most of a row, have no bytes to copy.
    if (!view.bytes.empty()) out.bytes.assign(view.bytes);
    else if (!out.bytes.empty()) out.bytes.clear();
}

// Dates may be stored as ISO text or as a number. Text that does not parse as a date falls through
// to SQLite's own conversion, which takes its leading number, or 0 if there is none.
ValueView dateColumnView(sqlite3_value* v, int storage) {
    double date = 0;
    if (storage == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (dateFromText(std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))), date))
            return {Value::Kind::Date, 0, date, {}};
    }
    return {Value::Kind::Date, 0, sqlite3_value_double(v), {}};
}

// On failure oleDate is left untouched.
bool dateFromText(std::string_view text, double& oleDate) {
    DateParts parts;
    if (!partsFromIsoText(std::string(text), parts)) return false;
    oleDate = oleDateFromParts(parts);
    return true;
}

// Null passes for every field type. Numbers, booleans and dates convert into one another, but text
// is never parsed: "12" for a dbLong field is refused with errConversion.
Value convertForField(Value v, const CdbField& f) {
    if (v.isNull()) return v;
    const bool numeric = v.kind == Value::Kind::Long || v.kind == Value::Kind::Boolean ||
                         v.kind == Value::Kind::Double || v.kind == Value::Kind::Date;
    const double number = v.kind == Value::Kind::Double || v.kind == Value::Kind::Date ? v.real
                                                                                      : static_cast<double>(v.integer);
    switch (f.Type) {
    case dbBoolean:
        if (!numeric) throw CdbException(errConversion);
        return Value::boolean(number != 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        if (!numeric) throw CdbException(errConversion);
        // A Long keeps its 64-bit integer, since a detour through double would lose digits beyond
        // 2^53. Others are rounded, in the default mode with halves to even: 2.5 gives 2 and 3.5
        // gives 4.
        return Value::longValue(v.kind == Value::Kind::Long ? v.integer : static_cast<int64_t>(std::nearbyint(number)));
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        if (!numeric) throw CdbException(errConversion);
        return Value::doubleValue(number);
    case dbDate:
        if (!numeric) throw CdbException(errConversion);
        return Value::date(number);
    case dbText:
    case dbMemo:
        if (v.kind != Value::Kind::Text) throw CdbException(errConversion);
        // The limit counts characters, not bytes, and holds for dbText only; a size of 0 means no
        // limit.
        if (f.Type == dbText && f.Size > 0 && characterCount(v.bytes) > f.Size) throw CdbException(errFieldTooSmall);
        if (v.bytes.empty() && !f.AllowZeroLength) throw CdbException(errZeroLengthText, f.Name);
        return v;
    // The binary types and dbGUID end here; text is taken over byte for byte.
    default:
        if (v.kind != Value::Kind::Binary && v.kind != Value::Kind::Text) throw CdbException(errConversion);
        return Value::binary(std::move(v.bytes));
    }
}

}  // namespace dao
