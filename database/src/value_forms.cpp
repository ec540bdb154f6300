/*
 * Converts field values between the engine's Value and the forms callers hold: variadic arguments,
 * struct tm and VARIANT. Reading an argument or a variant leads inward; dateToTm and
 * valueToVariant lead outward. Both date directions treat 1899-12-30 as "no date", so a bare time
 * survives the round trip. Null pointers mostly become null values, while an impossible date or an
 * unsupported variant type throws CdbException.
 */
#include "value_forms.h"

#include <cstring>

#include "dao/dao.h"

namespace zyldb {

using dao::Value;

// A day of month of 0 is a time without a date (1899-12-30). A date that is
// not in the calendar is refused rather than stored as another value.
Value valueFromDate(const std::tm& t) {
    dao::DateParts p{1899, 12, 30, t.tm_hour, t.tm_min, t.tm_sec};
    // struct tm counts years from 1900 and months from 0: 120, 0, 5 becomes 2020-01-05.
    if (t.tm_mday != 0) p.year = t.tm_year + 1900, p.month = t.tm_mon + 1, p.day = t.tm_mday;
    if (!dao::isValidDate(p)) throw CdbException(dao::errConversion);
    return Value::date(dao::oleDateFromParts(p));
}

// Reverses valueFromDate: a day of 0 marks a time without a date. Only these six members are
// written; the weekday, day of year and daylight saving flag keep what the caller had there.
void dateToTm(double oleDate, std::tm& t) {
    const dao::DateParts p = dao::partsFromOleDate(oleDate);
    const bool noDate = p.year == 1899 && p.month == 12 && p.day == 30;
    t.tm_year = noDate ? 0 : p.year - 1900;
    t.tm_mon = noDate ? 0 : p.month - 1;
    t.tm_mday = noDate ? 0 : p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
}

// Takes the list by pointer so that the caller's own list moves on to the next field name. Each
// va_arg must name the type the caller really passed, after promotion, or the rest of the list is
// misread.
Value readArgument(int type, va_list* args) {
    switch (type) {
    case dao::dbBoolean: return Value::boolean(va_arg(*args, int) != 0);
    case dao::dbLong: return Value::longValue(va_arg(*args, int));
    case dao::dbDouble: return Value::doubleValue(va_arg(*args, double));
    case dao::dbDate: {
        const std::tm* t = va_arg(*args, const std::tm*);
        return t ? valueFromDate(*t) : Value::null();
    }
    case dao::dbText:
    case dao::dbMemo: {
        const char* s = va_arg(*args, const char*);
        return s ? Value::text(s) : Value::null();
    }
    case dao::dbLongBinary: {
        const DB_BINARY* b = va_arg(*args, const DB_BINARY*);
        // A size of 0 gives an empty binary, not a null value.
        if (!b || b->size < 0 || (b->size > 0 && !b->data)) return Value::null();
        return Value::binary(std::string(reinterpret_cast<const char*>(b->data), static_cast<size_t>(b->size)));
    }
    default: return Value::null();
    }
}

Value valueFromVariant(const VARIANT& v) {
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: return Value::null();
    case VT_BOOL: return Value::boolean(v.boolVal != 0);
    case VT_UI1: return Value::longValue(v.bVal);
    case VT_I2: return Value::longValue(v.iVal);
    case VT_I4: return Value::longValue(v.lVal);
    case VT_R4: return Value::doubleValue(v.fltVal);
    case VT_R8: return Value::doubleValue(v.dblVal);
    case VT_DATE: return Value::date(v.date);
    // The length comes from the BSTR itself, so zero bytes inside the text are kept. A null BSTR
    // counts as an empty text, by the usual BSTR convention.
    case VT_BSTR: return v.bstrVal ? Value::text(std::string(v.bstrVal, SysStringByteLen(v.bstrVal))) : Value::text("");
    case VT_ARRAY | VT_UI1:
        if (!v.parray) return Value::null();
        return Value::binary(std::string(static_cast<const char*>(v.parray->pvData), v.parray->rgsabound[0].cElements));
    default: throw CdbException(dao::errConversion);
    }
}

// Old contents are overwritten without being released, hence the need for a cleared variant. The
// string or array allocated here belongs to the variant, and VariantClear frees it.
void valueToVariant(const dao::ValueView& value, VARIANT& v) {
    switch (value.kind) {
    case Value::Kind::Null: v.vt = VT_NULL; break;
    case Value::Kind::Boolean: v.vt = VT_BOOL, v.boolVal = value.integer ? VARIANT_TRUE : VARIANT_FALSE; break;
    case Value::Kind::Long: v.vt = VT_I4, v.lVal = static_cast<LONG>(value.integer); break;
    case Value::Kind::Double: v.vt = VT_R8, v.dblVal = value.real; break;
    case Value::Kind::Date: v.vt = VT_DATE, v.date = value.real; break;
    case Value::Kind::Text:
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(value.bytes.data(), static_cast<UINT>(value.bytes.size()));
        break;
    case Value::Kind::Binary:
        v.vt = VT_ARRAY | VT_UI1;
        v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(value.bytes.size()));
        std::memcpy(v.parray->pvData, value.bytes.data(), value.bytes.size());
        break;
    }
}

}  // namespace zyldb
