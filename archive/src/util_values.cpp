// Field values as texts and texts as field values.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <afx/oledatetime.h>

#include "util.h"
#include "zylutil/texts.h"

namespace arc_util_values {

// A date text as the date parser reads it: the first ',' goes (a date and
// time "12.5.2024, 10:00" reads as one).
bool parseDate(std::string text, COleDateTime* date) {
    // Only the first comma is removed; a second one stays in the text for the parser to judge.
    const size_t comma = text.find(',');
    if (comma != std::string::npos) text.erase(comma, 1);
    return date->ParseDateTime(text.c_str(), 0, 1024) && date->GetStatus() == COleDateTime::valid;
}

}  // namespace arc_util_values

// VT_EMPTY (0) and VT_NULL (1) are the types below VT_I2 (2), so both count as null.
bool CArcUtil::IsNullVariant(const VARIANT& value) { return value.vt < VT_I2; }

bool CArcUtil::ParseLong(const std::string& text, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer must reach the terminator: "12a" stops at the "a" and is refused, and so is
    // "12 " with its trailing blank. out is then left alone.
    if (errno == ERANGE || *end) return false;
    *out = value;
    return true;
}

bool CArcUtil::ParseDouble(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // A number too large for a double, such as "1e999", is refused through ERANGE instead of
    // passing as infinity.
    if (errno == ERANGE || *end) return false;
    *out = value;
    return true;
}

bool CArcUtil::FormatFieldValue(int type, const VARIANT& value, std::string* out, int flags) const {
    out->clear();
    // The flags are tested before the value, so they apply to null values too; bit 0 wins when
    // both are set.
    if (flags & 1) return *out = GetString(3791), true;
    if (flags & 2) return *out = GetString(3792), true;
    if (IsNullVariant(value)) return true;
    char text[96] = {};
    switch (type) {
        case 4:
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(value.vt == VT_I2 ? value.iVal : value.lVal));
            break;
        // "%g" keeps six significant digits: 1234567 shows as 1.23457e+06.
        case 7: std::snprintf(text, sizeof text, "%g", value.vt == VT_R4 ? value.fltVal : value.dblVal); break;
        case 8: {
            const COleDateTime date(value.date);
            std::tm t{};
            // tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
            t.tm_year = date.GetYear() - 1900;
            t.tm_mon = date.GetMonth() - 1;
            t.tm_mday = date.GetDay();
            t.tm_hour = date.GetHour();
            t.tm_min = date.GetMinute();
            t.tm_sec = date.GetSecond();
            // 30 December 1899 is day zero of the date type, so a value on that day is taken as a
            // time without a date: 0.5 is 12:00 alone.
            const bool noDate = date.GetYear() == 1899 && date.GetMonth() == 12 && date.GetDay() == 30;
            const bool noTime = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
            // The parts present choose the form: neither, time only, date only, or both with mode
            // 1. A date at exactly midnight is therefore shown without a time.
            const DWORD mode = noDate && noTime ? UTL_DATETIME_NONE : noDate ? UTL_TIME : noTime ? UTL_DATE_SYSTEM : 1;
            utlFormatDateTime(&t, text, 80, mode);
            break;
        }
        case 10:
        // Texts return directly because a memo may be longer than the buffer above.
        case 12: *out = value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : ""; return true;
        // A type outside the list yields an empty text and still returns true.
        default: break;
    }
    *out = text;
    return true;
}

bool CArcUtil::TextToVariant(const std::string& text, int type, const char* fieldName, VARIANT* out, bool warn,
                             bool shortMessage) const {
    UINT message = 0;
    switch (type) {
        case 4: {
            long value = 0;
            if (!ParseLong(text, &value)) {
                message = shortMessage ? 3933 : 3926;
                break;
            }
            out->vt = VT_I4;
            out->lVal = static_cast<LONG>(value);
            return true;
        }
        case 7: {
            double value = 0;
            if (!ParseDouble(text, &value)) {
                message = shortMessage ? 3934 : 3927;
                break;
            }
            out->vt = VT_R8;
            out->dblVal = value;
            return true;
        }
        case 8: {
            COleDateTime date;
            if (!arc_util_values::parseDate(text, &date)) {
                message = shortMessage ? 3940 : 3939;
                break;
            }
            out->vt = VT_DATE;
            out->date = date;
            return true;
        }
        case 10:
        case 12:
            out->vt = VT_BSTR;
            // The string is allocated here and belongs to out, so the caller has to release it
            // with VariantClear.
            out->bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
            return true;
        // An unlisted type counts as success and leaves out as the caller cleared it.
        default: return true;
    }
    if (warn) {
        // The short messages are shown as they stand; the long ones take the field's name, with ""
        // in place of a null pointer.
        const std::string shown = shortMessage ? GetString(message) : Format(message, fieldName ? fieldName : "");
        arcMessageBox(0, shown.c_str(), MB_ICONEXCLAMATION, IDOK);
    }
    return false;
}

std::string CArcUtil::MakeSqlDateLiteral(const std::string& text) {
    COleDateTime date;
    if (!arc_util_values::parseDate(text, &date)) return "";
    char literal[64];
    // 12 May 2024 gives "#5/12/2024#", and at 10:00 "#5/12/2024 10:00:00#". Midnight cannot be
    // told from a missing time and gives the short form.
    if (date.GetHour() || date.GetMinute() || date.GetSecond())
        std::snprintf(literal, sizeof literal, "#%d/%d/%d %d:%02d:%02d#", date.GetMonth(), date.GetDay(),
                      date.GetYear(), date.GetHour(), date.GetMinute(), date.GetSecond());
    else
        std::snprintf(literal, sizeof literal, "#%d/%d/%d#", date.GetMonth(), date.GetDay(), date.GetYear());
    return literal;
}
