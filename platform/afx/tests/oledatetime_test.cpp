/*
 * Checks how COleDateTime turns calendar fields and text into a day count and back. The tests run
 * through tables: one compares fields with the stored double in both directions, one parses text
 * under different flags, and one parses under different locales. Parsed values are compared
 * through one fixed Format pattern, so a row shows which number was taken as the day and which as
 * the month. LocaleVariable changes the process environment for a single row and must be in place
 * before the parse.
 */
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(OleDateTime, DaysFrom1899WithForwardTimeBeforeTheBase) {
    struct Case {
        int y, mo, d, h, mi, s;
        double value;
        // Counts from 1 for Sunday to 7 for Saturday; day 0, 30 December 1899, was a Saturday.
        int dayOfWeek;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7},
        {1899, 12, 30, 6, 0, 0, 0.25, 7},
        {1899, 12, 29, 6, 0, 0, -1.25, 6},   // the fraction counts forward from midnight
        {1899, 12, 28, 18, 0, 0, -2.75, 5},
        {1900, 1, 1, 12, 0, 0, 2.5, 2},
        {2000, 2, 29, 0, 0, 0, 36585.0, 3},
        {100, 1, 1, 0, 0, 0, -657434.0, 6},
        {9999, 12, 31, 0, 0, 0, 2958465.0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(t.m_dt, c.value);
        COleDateTime back(c.value);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek);
    }
    // The sum is 29 December at noon, stored as -1.5. That is numerically below -1.25, which is
    // 06:00 the same day, so comparing the raw doubles would give the wrong order.
    EXPECT_LT(COleDateTime(-1.25), COleDateTime(-1.0) + COleDateTimeSpan(0.5));
    // Before the base the fraction must be turned round for arithmetic: -1.25 lies at -1 + 0.25 =
    // -0.75 on a straight scale, and one day more is 0.25. Adding to the raw double would give
    // -0.25.
    EXPECT_DOUBLE_EQ((COleDateTime(-1.25) + COleDateTimeSpan(1.0)).m_dt, 0.25);
    EXPECT_DOUBLE_EQ((COleDateTime(0.25) - COleDateTime(-1.25)).GetTotalDays(), 1.0);
}

TEST(OleDateTime, InvalidValuesAndParsing) {
    COleDateTime t;
    EXPECT_EQ(t.SetDateTime(2001, 2, 29, 0, 0, 0), 1);
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.GetYear(), AFX_OLE_DATETIME_ERROR);
    // The last valid day is 2958465, 31 December 9999.
    EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);

    struct Case {
        const char* text;
        DWORD flags;
        bool ok;
        const char* formatted;
    };
    // Slashes put the month first and dots the day first. A time alone falls on day 0, and a text
    // with a time is refused when only a date is allowed.
    const Case cases[] = {
        {"2024-03-05 14:07:09", 0, true, "2024-03-05 14:07:09"},
        {"3/5/2024 2:07 PM", 0, true, "2024-03-05 14:07:00"},
        {"5.3.2024", 0, true, "2024-03-05 00:00:00"},
        {"12:30", VAR_TIMEVALUEONLY, true, "1899-12-30 12:30:00"},
        {"2024-03-05 14:07", VAR_DATEVALUEONLY, false, ""},
        {"13:00 PM", 0, false, ""},
        {"2024-02-30", 0, false, ""},
        {"yesterday", 0, false, ""},
        {"", 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        COleDateTime p;
        EXPECT_EQ(bool(p.ParseDateTime(c.text, c.flags)), c.ok);
        if (c.ok) EXPECT_EQ(p.Format("%Y-%m-%d %H:%M:%S"), c.formatted);
        else EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
    }
    EXPECT_EQ(COleDateTime(2024, 3, 5, 14, 7, 9).Format(), "3/5/2024 2:07:09 PM");
}

namespace {

// Sets LC_ALL for one test and restores it.
class LocaleVariable {
public:
    explicit LocaleVariable(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) saved_ = old, had_ = true;
        setenv("LC_ALL", value, 1);
    }
    ~LocaleVariable() {
        // `had_` tells a variable that was unset from one that was set but empty, which the saved
        // string alone could not.
        if (had_) setenv("LC_ALL", saved_.c_str(), 1);
        else unsetenv("LC_ALL");
    }

private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace

TEST(OleDateTime, DatesInTheUsersLocale) {
    struct Case {
        const char* locale;
        const char* text;
        // In these rows 1024 and 2048 follow LC_ALL, while 0x409 ignores it.
        LCID lcid;
        const char* formatted;  // empty: refused
    };
    const Case cases[] = {
        {"en_GB.UTF-8", "03/04/2020", 1024, "2020-04-03 00:00:00"},
        {"en_GB.UTF-8", "03/04/2020 10:15", 2048, "2020-04-03 10:15:00"},
        {"en_GB.UTF-8", "12/31/2024", 1024, "2024-12-31 00:00:00"},  // no British date: the fixed form
        {"en_GB.UTF-8", "03/04/2020", 0x409, "2020-03-04 00:00:00"},  // another locale: the fixed forms
        {"en_US.UTF-8", "03/04/2020", 1024, "2020-03-04 00:00:00"},
        {"en_US.UTF-8", "5.3.2024", 1024, "2024-03-05 00:00:00"},
        {"de_DE.UTF-8", "05.03.2024 14:07:09", 1024, "2024-03-05 14:07:09"},
        {"nl_NL", "05-03-2024", 1024, "2024-03-05 00:00:00"},
        {"nl_NL", "2024-03-05", 1024, "2024-03-05 00:00:00"},
        {"ja_JP.UTF-8", "2024/03/05", 1024, "2024-03-05 00:00:00"},
        {"C", "3/4/2020", 1024, "2020-03-04 00:00:00"},
        {"en_GB.UTF-8", "31/02/2024", 1024, ""},
        {"en_GB.UTF-8", "2024", 1024, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // Declared inside the loop, so its destructor restores LC_ALL before the next row sets its
        // own.
        LocaleVariable locale(c.locale);
        COleDateTime p;
        const bool ok = p.ParseDateTime(c.text, 0, c.lcid);
        EXPECT_EQ(ok, *c.formatted != '\0');
        if (ok) EXPECT_EQ(p.Format("%Y-%m-%d %H:%M:%S"), c.formatted);
    }
}
