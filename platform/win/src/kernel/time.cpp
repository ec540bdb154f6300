/*
 * Converts between FILETIME ticks, SYSTEMTIME fields, Unix seconds and variant day numbers, and
 * reads the system clocks. The calendar conversions go through a count of days from 1970-01-01,
 * made by winDaysFromCivil and undone by winCivilFromDays, so no time zone takes part in them.
 * Local time comes in only through localtime_r. The conversions that answer TRUE or FALSE check
 * their input first and write no result when they answer FALSE.
 */
#include "win/kernel.h"

#include <cmath>
#include <ctime>

namespace {

// 369 years with 89 leap days are 134774 days of 86400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kTicksPerSecond = 10000000LL;  // FILETIME counts 100 ns

int64_t fileTicks(const FILETIME& f) {
    // A file time with its top bit set becomes negative, which FileTimeToSystemTime uses to refuse
    // it.
    return int64_t((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

FILETIME fromTicks(int64_t ticks) {
    return FILETIME{DWORD(uint64_t(ticks) & 0xffffffffu), DWORD(uint64_t(ticks) >> 32)};
}

void fillSystemTime(const tm& t, int millis, LPSYSTEMTIME out) {
    out->wYear = WORD(t.tm_year + 1900);
    out->wMonth = WORD(t.tm_mon + 1);
    out->wDayOfWeek = WORD(t.tm_wday);
    out->wDay = WORD(t.tm_mday);
    out->wHour = WORD(t.tm_hour);
    out->wMinute = WORD(t.tm_min);
    out->wSecond = WORD(t.tm_sec);
    out->wMilliseconds = WORD(millis);
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
int64_t localOffset(int64_t unixSeconds) {
    time_t t = time_t(unixSeconds);
    tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC, with daylight saving included when it applies at that instant.
    return local.tm_gmtoff;
}

constexpr int64_t kVariantEpochDays = -25569;  // 1899-12-30 counted from 1970-01-01

}  // namespace

int64_t winDaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    const int64_t y = year - (month <= 2);
    // An era is 400 years or 146097 days. Subtracting 399 makes the division round down for
    // negative years too.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61 and
    // so on.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 days lie between 0000-03-01 and 1970-01-01. For 1970-01-01 the era is 4, yoe 369, doy
    // 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void winCivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460, the leap day ending the fourth
    // year, becomes 1459 and stays in year 3 instead of starting year 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// The month must be 1 to 12, as it indexes the table; callers test it before they call.
int winDaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

INT SystemTimeToVariantTime(const SYSTEMTIME* st, double* variantTime) {
    if (!st || !variantTime || st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 ||
        st->wDay < 1 || st->wDay > winDaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59)
        return FALSE;
    const int64_t days = winDaysFromCivil(st->wYear, st->wMonth, st->wDay) - kVariantEpochDays;
    // The time of day is added to the size of the number, so before the epoch it is subtracted:
    // 1899-12-29 06:00 is -1.25. Milliseconds are ignored.
    const double time = (st->wHour * 3600 + st->wMinute * 60 + st->wSecond) / 86400.0;
    *variantTime = days >= 0 ? double(days) + time : double(days) - time;
    return TRUE;
}

INT VariantTimeToSystemTime(double variantTime, LPSYSTEMTIME st) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!st || !(variantTime >= -657434.0 && variantTime < 2958466.0)) return FALSE;
    // The whole days count towards zero; the fraction is the time of day either way.
    int64_t days = int64_t(std::trunc(variantTime));
    // For -1.25 the whole days are -1 and the fraction 0.25 gives 21600 seconds, 06:00.
    int64_t seconds = std::llround(std::fabs(variantTime - double(days)) * 86400.0);
    if (seconds >= 86400) {  // rounded up to the next midnight
        seconds -= 86400;
        days += 1;
    }
    int year, month, day;
    winCivilFromDays(days + kVariantEpochDays, year, month, day);
    // Rounding up in the last second of 9999 can reach the year 10000.
    if (year > 9999) return FALSE;
    const int64_t sinceEpoch = days + kVariantEpochDays;
    st->wYear = WORD(year);
    st->wMonth = WORD(month);
    st->wDay = WORD(day);
    // The remainder may be as low as -6; adding 11 keeps it positive and makes day 0 a 4. Day -1
    // gives 10 % 7 = 3, Wednesday.
    st->wDayOfWeek = WORD(((sinceEpoch % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    st->wHour = WORD(seconds / 3600);
    st->wMinute = WORD(seconds / 60 % 60);
    st->wSecond = WORD(seconds % 60);
    st->wMilliseconds = 0;
    return TRUE;
}

FILETIME winFileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    return fromTicks((seconds + kSecondsFrom1601To1970) * kTicksPerSecond + nanoseconds / 100);
}

int64_t winUnixFromFileTime(const FILETIME& file) {
    int64_t ticks = fileTicks(file);
    int64_t seconds = ticks / kTicksPerSecond;
    return seconds - kSecondsFrom1601To1970;
}

// Wraps to 0 after 2^32 milliseconds, about 49.7 days.
DWORD GetTickCount() { return DWORD(GetTickCount64()); }

ULONGLONG GetTickCount64() {
    timespec ts{};
    // The monotonic clock does not jump when the system time is set.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ULONGLONG(ts.tv_sec) * 1000u + ULONGLONG(ts.tv_nsec / 1000000);
}

void Sleep(DWORD milliseconds) {
    timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // When a signal interrupts it, nanosleep stores the time left in ts, so the next round sleeps
    // only for the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void GetSystemTime(LPSYSTEMTIME out) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    gmtime_r(&ts.tv_sec, &t);
    fillSystemTime(t, int(ts.tv_nsec / 1000000), out);
}

void GetLocalTime(LPSYSTEMTIME out) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    fillSystemTime(t, int(ts.tv_nsec / 1000000), out);
}

void GetSystemTimeAsFileTime(LPFILETIME out) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    *out = winFileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME out) {
    // The month is tested before winDaysInMonth uses it. 30827 is the last whole year whose ticks
    // fit a signed 64-bit number.
    if (!st || !out || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > winDaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999 ||
        st->wYear < 1601 || st->wYear > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t days = winDaysFromCivil(st->wYear, st->wMonth, st->wDay);
    const int64_t seconds = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
    *out = winFileTimeFromUnix(seconds, int64_t(st->wMilliseconds) * 1000000);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME out) {
    if (!file || !out || fileTicks(*file) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t ticks = fileTicks(*file);
    int64_t seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
    const int millis = int((ticks % kTicksPerSecond) / 10000);
    int64_t days = seconds / 86400;
    int64_t rem = seconds % 86400;
    // Before 1970 the remainder is negative: second -1 becomes 86399 of day -1, which is
    // 1969-12-31 23:59:59.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    int year, month, day;
    winCivilFromDays(days, year, month, day);
    out->wYear = WORD(year);
    out->wMonth = WORD(month);
    out->wDay = WORD(day);
    out->wDayOfWeek = WORD(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    out->wHour = WORD(rem / 3600);
    out->wMinute = WORD(rem / 60 % 60);
    out->wSecond = WORD(rem % 60);
    out->wMilliseconds = WORD(millis);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file, LPFILETIME local) {
    if (!file || !local) return FALSE;
    *local = fromTicks(fileTicks(*file) + localOffset(winUnixFromFileTime(*file)) * kTicksPerSecond);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME file) {
    if (!local || !file) return FALSE;
    // The offset depends on the UTC instant, which is not known yet. The local time read as UTC
    // gives a first offset, and the offset used is the one at the corrected instant: for 12:00 at
    // UTC+2 it is looked up at 10:00 UTC.
    const int64_t guess = winUnixFromFileTime(*local);
    *file = fromTicks(fileTicks(*local) - localOffset(guess - localOffset(guess)) * kTicksPerSecond);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    // Compared unsigned, so a time with the top bit set sorts after the others and not before
    // them.
    const uint64_t x = uint64_t(fileTicks(*a)), y = uint64_t(fileTicks(*b));
    return x < y ? -1 : (x > y ? 1 : 0);
}
