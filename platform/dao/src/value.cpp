/*
 * Converts dates between calendar parts, OLE dates (days since 30 December 1899, with the time as
 * the fraction) and ISO text, going through SYSTEMTIME. Check parts with isValidDate before
 * oleDateFromParts, which reports no failure.
 */
#include "dao/value.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace dao {
namespace {

SYSTEMTIME systemTimeOf(const DateParts& p) {
    return SYSTEMTIME{WORD(p.year), WORD(p.month), 0, WORD(p.day), WORD(p.hour), WORD(p.minute), WORD(p.second), 0};
}

}  // namespace

bool isValidDate(const DateParts& p) {
    // Out-of-range numbers must not wrap into valid ones on the way to WORD fields.
    const int parts[] = {p.year, p.month, p.day, p.hour, p.minute, p.second};
    // A month of 65537 would become 1 in a 16-bit WORD and pass as January.
    if (*std::min_element(parts, parts + 6) < 0 || *std::max_element(parts, parts + 6) > 9999) return false;
    double unused;
    const SYSTEMTIME st = systemTimeOf(p);
    return SystemTimeToVariantTime(&st, &unused);
}

double oleDateFromParts(const DateParts& p) {
    double value = 0;
    const SYSTEMTIME st = systemTimeOf(p);
    SystemTimeToVariantTime(&st, &value);
    return value;
}

DateParts partsFromOleDate(double oleDate) {
    SYSTEMTIME st{};
    // For example, 1.5 gives 1899-12-31 12:00:00.
    VariantTimeToSystemTime(oleDate, &st);
    DateParts p;
    p.year = st.wYear;
    p.month = st.wMonth;
    p.day = st.wDay;
    p.hour = st.wHour;
    p.minute = st.wMinute;
    p.second = st.wSecond;
    return p;
}

std::string isoTextFromParts(const DateParts& p) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

bool partsFromIsoText(const std::string& text, DateParts& p) {
    DateParts q;
    int used = 0;
    // %n stores the characters read and is not counted among the six. "2024-05-06 07:08:09x" fills
    // all six but stops at 19 of 20, so it is refused; p is then left unchanged.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &q.year, &q.month, &q.day, &q.hour, &q.minute,
                    &q.second, &used) != 6 ||
        static_cast<size_t>(used) != text.size() || !isValidDate(q))
        return false;
    p = q;
    return true;
}

}  // namespace dao
