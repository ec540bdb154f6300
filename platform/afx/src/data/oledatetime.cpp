/*
 * Converts between calendar fields, text and the DATE number, which counts days from 30 December
 * 1899 with the time as a fraction. Before that day the whole part is negative but the fraction
 * still counts forward, so sums and differences go through linear and fromLinear. SetDateTime
 * checks field values on the way in and split takes them out again; the getters and Format give
 * real values only while m_status is valid.
 */
#include "afx/oledatetime.h"

#include "locale_dates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kMinDate = -657434.0;   // 0100-01-01
constexpr double kMaxDate = 2958465.99999;  // 9999-12-31 23:59:59

}  // namespace

// Puts dates on an even time line: -1.25 is day -1 plus 0.25, that is 06:00 on 29 December 1899,
// and becomes -0.75.
double COleDateTime::linear() const {
    const double day = std::trunc(m_dt);
    const double frac = std::fabs(m_dt - day);
    return day + frac;
}

// Reverses linear. Using floor keeps the fraction positive: -0.75 gives day -1 and fraction 0.25,
// hence -1.25.
DATE COleDateTime::fromLinear(double days) {
    const double day = std::floor(days);
    const double frac = days - day;
    return day >= 0 ? day + frac : day - frac;
}

void COleDateTime::checkRange() {
    m_status = (m_dt >= kMinDate && m_dt <= kMaxDate) ? valid : invalid;
}

COleDateTime::COleDateTime(time_t t) {
    tm local{};
    localtime_r(&t, &local);
    SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(time(nullptr)); }

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // Out-of-range numbers must not wrap into valid ones on the way to WORD fields.
    const bool inRange = std::min({year, month, day, hour, minute, second}) >= 0 &&
                         std::max({year, month, day, hour, minute, second}) <= 9999;
    // A month of 65548 would arrive here as 12, which is why inRange is taken from the ints.
    const SYSTEMTIME st{WORD(year), WORD(month), 0, WORD(day), WORD(hour), WORD(minute), WORD(second), 0};
    if (!inRange || !SystemTimeToVariantTime(&st, &m_dt)) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_status = valid;
    return 0;
}

bool COleDateTime::split(Parts& p) const {
    SYSTEMTIME st{};
    if (m_status != valid || !VariantTimeToSystemTime(m_dt, &st)) return false;
    // The weekday is shifted so that Sunday is 1, and the day of the year so that 1 January is 1:
    // 1 February lies 31 days on and gives 32.
    p = Parts{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wDayOfWeek + 1,
              int(winDaysFromCivil(st.wYear, st.wMonth, st.wDay) - winDaysFromCivil(st.wYear, 1, 1)) + 1};
    return true;
}

#define ORV_DATE_PART(name, field)          \
    int COleDateTime::name() const {        \
        Parts p;                            \
        return split(p) ? p.field : AFX_OLE_DATETIME_ERROR; \
    }
ORV_DATE_PART(GetYear, year)
ORV_DATE_PART(GetMonth, month)
ORV_DATE_PART(GetDay, day)
ORV_DATE_PART(GetHour, hour)
ORV_DATE_PART(GetMinute, minute)
ORV_DATE_PART(GetSecond, second)
ORV_DATE_PART(GetDayOfWeek, dayOfWeek)
ORV_DATE_PART(GetDayOfYear, dayOfYear)
#undef ORV_DATE_PART

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    Parts p;
    if (!split(p)) return FALSE;
    st = SYSTEMTIME{WORD(p.year), WORD(p.month), WORD(p.dayOfWeek - 1), WORD(p.day),
                    WORD(p.hour), WORD(p.minute), WORD(p.second), 0};
    return TRUE;
}

CString COleDateTime::Format(const char* format) const {
    Parts p;
    if (m_status == null) return CString();
    if (!split(p)) return CString("Invalid DateTime");
    if (!format) {
        CString text;
        const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        text.Format("%d/%d/%d %d:%02d:%02d %s", p.month, p.day, p.year, hour12, p.minute, p.second,
                    p.hour < 12 ? "AM" : "PM");
        return text;
    }
    tm t{};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    t.tm_wday = p.dayOfWeek - 1;
    t.tm_yday = p.dayOfYear - 1;
    char buffer[512];
    const size_t n = strftime(buffer, sizeof buffer, format, &t);
    // strftime returns 0 when the text does not fit and leaves the buffer undefined, so the string
    // is built from the length and not from a terminator.
    return CString(buffer, int(n));
}

namespace {

// A date in the numeric form of the user's locale ("31/12/2024" in a
// British locale): true with its parts when the text starts with three
// numbers between the locale's separators that make a valid date.
bool readLocaleDate(const char* s, int& year, int& month, int& day, int& used) {
    const afx_dates::LocaleDateForm form = afx_dates::userDateForm();
    if (form.order[0] == '\0') return false;
    // With the separator / this is "%d/%d/%d%n". The %n stores the characters consumed and does
    // not add to the count of sscanf, so 3 is full success.
    const char pattern[] = {'%', 'd', form.separator, '%', 'd', form.separator, '%', 'd', '%', 'n', '\0'};
    int n[3], length = 0;
    if (sscanf(s, pattern, &n[0], &n[1], &n[2], &length) != 3) return false;
    int parts[3] = {};
    // Sorts the numbers into year, month, day: order DMY and 31/12/2024 give 2024, 12, 31.
    for (int i = 0; i < 3; ++i) parts[form.order[i] == 'Y' ? 0 : form.order[i] == 'M' ? 1 : 2] = n[i];
    COleDateTime probe;
    // The outputs are written only after this check, so a failed try leaves the caller's defaults
    // intact for the next form.
    if (probe.SetDate(parts[0], parts[1], parts[2]) != 0) return false;
    year = parts[0], month = parts[1], day = parts[2], used = length;
    return true;
}

}  // namespace

BOOL COleDateTime::ParseDateTime(const char* text, DWORD flags, LCID locale) {
    // These defaults are day zero of DATE, so text with only a time yields a pure fraction: 06:00
    // becomes 0.25.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    const char* s = text ? text : "";
    while (isspace(static_cast<unsigned char>(*s))) ++s;
    int a, b, c, used = 0;
    bool haveDate = false;
    const bool userLocale = locale == 1024 || locale == 2048;
    if (!(flags & VAR_TIMEVALUEONLY)) {
        // The user's own form goes first because the fixed ones can clash with it: 1/2/2024 is 1
        // February in a British locale but 2 January in the slash form below. The dashed form
        // wants a first number of at least 100, so 31-12-2024 is not taken for the year 31.
        if (userLocale && readLocaleDate(s, year, month, day, used)) {
            haveDate = true;
        } else if (sscanf(s, "%d-%d-%d%n", &a, &b, &c, &used) == 3 && a >= 100) {
            year = a, month = b, day = c;
            haveDate = true;
        } else if (sscanf(s, "%d/%d/%d%n", &a, &b, &c, &used) == 3) {
            month = a, day = b, year = c;
            haveDate = true;
        } else if (sscanf(s, "%d.%d.%d%n", &a, &b, &c, &used) == 3) {
            day = a, month = b, year = c;
            haveDate = true;
        }
        if (haveDate) s += used;
    }
    while (isspace(static_cast<unsigned char>(*s)) || (haveDate && *s == 'T')) ++s;
    bool haveTime = false;
    if (*s && !(flags & VAR_DATEVALUEONLY)) {
        used = 0;
        // The first %n records the end of the minutes and the second overwrites it after the
        // seconds, so used is right for both 10:30 and 10:30:15.
        const int n = sscanf(s, "%d:%d%n:%d%n", &hour, &minute, &used, &second, &used);
        if (n >= 2) {
            haveTime = true;
            s += used;
            while (isspace(static_cast<unsigned char>(*s))) ++s;
            if (strncasecmp(s, "PM", 2) == 0 || strncasecmp(s, "AM", 2) == 0) {
                // The -1 fails the range check in SetDateTime. Taking hour % 12 in the branches
                // below turns 12 AM into 0 and keeps 12 PM at 12.
                if (hour < 1 || hour > 12) hour = -1;  // refused below
                else if (toupper(static_cast<unsigned char>(*s)) == 'P') hour = hour % 12 + 12;
                else hour %= 12;
                s += 2;
            }
        }
    }
    while (isspace(static_cast<unsigned char>(*s))) ++s;
    // Leftover text refuses the whole input, so a time after the date fails under
    // VAR_DATEVALUEONLY and is not silently dropped.
    if ((!haveDate && !haveTime) || *s) {
        m_dt = 0;
        m_status = invalid;
        return FALSE;
    }
    return SetDateTime(year, month, day, hour, minute, second) == 0;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    // Half a day added to -1.25 gives -0.25 in linear days and -1.75 as DATE, 18:00 on the same 29
    // December. Added to m_dt directly it would give -0.75, which is 18:00 a day later.
    COleDateTime r(fromLinear(linear() + span.m_span));
    if (m_status != valid) r.m_status = m_status;
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
    return *this + COleDateTimeSpan(-span.m_span);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    // From -1.75 to 0.25 is half a day on the linear scale, -0.25 to 0.25, although the raw
    // numbers differ by 2.
    return COleDateTimeSpan(linear() - other.linear());
}
