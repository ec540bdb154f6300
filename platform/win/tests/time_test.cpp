/*
 * Checks the conversions between calendar times, FILETIME ticks, Unix seconds and variant day
 * numbers against fixed reference values, and the running clocks against the C library's. The
 * tables are taken there and back, so each row tests both directions. Input outside a format's
 * range has to be refused by the return value. The tests share no data, though the time zone one
 * of them sets belongs to the whole process.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>

TEST(Time, SystemAndFileTimesConvertBothWays) {
    struct Case {
        SYSTEMTIME st;
        ULONGLONG ticks;
    };
    // Reference values: FILETIME counts 100 ns from 1601-01-01 UTC.
    const Case cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
        {{2000, 2, 2, 29, 12, 30, 15, 250}, 125963010152500000ULL},
        {{1899, 12, 6, 30, 0, 0, 0, 0}, 94353120000000000ULL},
    };
    // The third field of a row is the weekday, 0 for Sunday. The way out does not prove it, but
    // the way back has to work it out from the ticks: 1970-01-01 must come back as 4, Thursday.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.st.wYear);
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
        EXPECT_EQ((ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.ticks);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.st.wDayOfWeek);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    }
    SYSTEMTIME bad{2001, 2, 0, 30, 25, 0, 0, 0};
    FILETIME ft{};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(Time, ClocksAgreeWithTheSystem) {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&now, &ft));
    // Two seconds of leeway cover a second that turns between the two clock readings.
    EXPECT_LE(std::llabs(winUnixFromFileTime(ft) - int64_t(time(nullptr))), 2);

    const DWORD before = GetTickCount();
    Sleep(30);
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32.
    EXPECT_GE(GetTickCount() - before, 30u);

    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    FILETIME utc = winFileTimeFromUnix(1700000000), local{}, again{};  // November: UTC+1
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(winUnixFromFileTime(local) - 1700000000, 3600);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
    EXPECT_EQ(CompareFileTime(&utc, &again), 0);
}

TEST(Time, VariantTimesCountDaysFrom1899WithForwardTime) {
    struct Case {
        SYSTEMTIME st;
        double value;
    };
    const Case cases[] = {
        {{1899, 12, 6, 30, 0, 0, 0, 0}, 0.0},
        {{1899, 12, 5, 29, 6, 0, 0, 0}, -1.25},  // the time still counts forward from midnight
        {{1900, 1, 1, 1, 12, 0, 0, 0}, 2.5},
        {{100, 1, 5, 1, 0, 0, 0, 0}, -657434.0},
        {{9999, 12, 5, 31, 0, 0, 0, 0}, 2958465.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Not 0, so that the first row's 0.0 has to be written by the call.
        double v = 99;
        ASSERT_TRUE(SystemTimeToVariantTime(&c.st, &v));
        EXPECT_DOUBLE_EQ(v, c.value);
        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.value, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.st.wDayOfWeek);
        EXPECT_EQ(back.wHour, c.st.wHour);
    }
    // Rounding to the second carries into the next day, before 1899-12-30 too.
    SYSTEMTIME st{};
    // Day -1 is 29 December, and 0.9999999 of a day is 86399.99 seconds, which rounds to 86400:
    // midnight of the 30th.
    ASSERT_TRUE(VariantTimeToSystemTime(-1.9999999, &st));
    EXPECT_EQ(st.wDay, 30);
    EXPECT_EQ(st.wHour, 0);
    ASSERT_TRUE(VariantTimeToSystemTime(0.49999999, &st));
    EXPECT_EQ(st.wHour, 12);

    // A year below 100, 29 February outside a leap year, and hour 24.
    const SYSTEMTIME bad[] = {{99, 12, 0, 31, 0, 0, 0, 0}, {2001, 2, 0, 29, 0, 0, 0, 0}, {2000, 1, 0, 1, 24, 0, 0, 0}};
    for (const auto& b : bad) {
        double v;
        EXPECT_FALSE(SystemTimeToVariantTime(&b, &v));
    }
    EXPECT_FALSE(VariantTimeToSystemTime(3e6, &st));
    EXPECT_FALSE(VariantTimeToSystemTime(-700000, &st));
}
