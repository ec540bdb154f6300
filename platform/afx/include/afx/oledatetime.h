#pragma once
// Automation dates: days since 1899-12-30 00:00 as a double, the fraction
// being the time of day. Before that day the fraction still counts forward
// from midnight: -1.25 is 1899-12-29 06:00. Valid from year 100 to 9999.
#include "afx/string.h"

#include <ctime>

using DATE = double;

#define VAR_TIMEVALUEONLY 0x00000001
#define VAR_DATEVALUEONLY 0x00000002
#define AFX_OLE_DATETIME_ERROR (-1)

class COleDateTimeSpan {
public:
    COleDateTimeSpan() = default;
    explicit COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0) {}
    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 1440; }
    double GetTotalSeconds() const { return m_span * 86400; }
    double m_span = 0;
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(DATE value) : m_dt(value) { checkRange(); }
    COleDateTime(int year, int month, int day, int hour, int minute, int second) {
        SetDateTime(year, month, day, hour, minute, second);
    }
    COleDateTime(time_t t);
    COleDateTime(const SYSTEMTIME& st) {
        SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    }

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // 0 on success; 1 (and status invalid) for a date or time out of range.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // AFX_OLE_DATETIME_ERROR when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    // strftime-style codes; without a format, the US form "M/D/YYYY h:mm:ss AM".
    CString Format(const char* format = nullptr) const;
    // Reads a date and/or a time "h:mm[:ss] [AM|PM]". Dates: with the locale
    // LOCALE_USER_DEFAULT (1024) or LOCALE_SYSTEM_DEFAULT (2048) first in the
    // numeric order of the user's locale (LC_ALL, LC_TIME, LANG), then in the
    // fixed forms "YYYY-MM-DD", "M/D/YYYY" and "D.M.YYYY". FALSE and status
    // invalid when the text is no date.
    BOOL ParseDateTime(const char* text, DWORD flags = 0, LCID locale = 1024);

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;
    bool operator==(const COleDateTime& o) const { return linear() == o.linear(); }
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const { return linear() < o.linear(); }
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

private:
    struct Parts {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool split(Parts& out) const;
    void checkRange();
    // Days on a continuous scale (the stored form is not continuous before 1899-12-30).
    double linear() const;
    static DATE fromLinear(double days);
};
