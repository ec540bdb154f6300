#include "afx/oledatetime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kMinDate = -657434.0;   // 0100-01-01
constexpr double kMaxDate = 2958465.99999;  // 9999-12-31 23:59:59
constexpr long kDaysTo1970 = 25569;      // 1899-12-30 to 1970-01-01

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
long daysFromCivil(long y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

}  // namespace

double COleDateTime::linear() const {
    const double day = std::trunc(m_dt);
    const double frac = std::fabs(m_dt - day);
    return day + frac;
}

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
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    const double days = double(daysFromCivil(year, month, day) + kDaysTo1970);
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    m_dt = days >= 0 ? days + time : days - time;
    m_status = valid;
    return 0;
}

bool COleDateTime::split(Parts& p) const {
    if (m_status != valid || !(m_dt >= kMinDate && m_dt <= kMaxDate)) return false;
    // Round to the nearest second, carrying into the day.
    double day = std::trunc(m_dt);
    long seconds = std::lround(std::fabs(m_dt - day) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
    }
    const long days1970 = long(day) - kDaysTo1970;
    civilFromDays(days1970, p.year, p.month, p.day);
    p.hour = int(seconds / 3600);
    p.minute = int(seconds / 60 % 60);
    p.second = int(seconds % 60);
    p.dayOfWeek = int(((days1970 % 7) + 11) % 7) + 1;  // 1970-01-01 was a Thursday (5)
    p.dayOfYear = int(days1970 - daysFromCivil(p.year, 1, 1)) + 1;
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
    return CString(buffer, int(n));
}

BOOL COleDateTime::ParseDateTime(const char* text, DWORD flags, LCID) {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    const char* s = text ? text : "";
    while (isspace(static_cast<unsigned char>(*s))) ++s;
    int a, b, c, used = 0;
    bool haveDate = false;
    if (!(flags & VAR_TIMEVALUEONLY)) {
        if (sscanf(s, "%d-%d-%d%n", &a, &b, &c, &used) == 3 && a >= 100) {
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
        const int n = sscanf(s, "%d:%d%n:%d%n", &hour, &minute, &used, &second, &used);
        if (n >= 2) {
            haveTime = true;
            s += used;
            while (isspace(static_cast<unsigned char>(*s))) ++s;
            if (strncasecmp(s, "PM", 2) == 0 || strncasecmp(s, "AM", 2) == 0) {
                if (hour < 1 || hour > 12) hour = -1;  // refused below
                else if (toupper(static_cast<unsigned char>(*s)) == 'P') hour = hour % 12 + 12;
                else hour %= 12;
                s += 2;
            }
        }
    }
    while (isspace(static_cast<unsigned char>(*s))) ++s;
    if ((!haveDate && !haveTime) || *s) {
        m_dt = 0;
        m_status = invalid;
        return FALSE;
    }
    return SetDateTime(year, month, day, hour, minute, second) == 0;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime r(fromLinear(linear() + span.m_span));
    if (m_status != valid) r.m_status = m_status;
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
    return *this + COleDateTimeSpan(-span.m_span);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    return COleDateTimeSpan(linear() - other.linear());
}
