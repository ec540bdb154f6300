/*
 * Compares date texts, the decimal separator, file names made from titles, unit characters and the
 * macro recorder with literal expected strings. The date and separator tests write a profile
 * setting first and then call the function whose result depends on it. The recorder test steps one
 * shared recording through off, on, off and on again, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "zylutil/profile.h"
#include "zylutil/recorder.h"
#include "zylutil/texts.h"

namespace {

// The macro text recorded so far.
std::string recordedMacroText() {
    // The call without a buffer supplies the length, and one more character makes room for the
    // terminator. The second result trims the string to the text itself.
    std::string text(recGetRecordedText(nullptr, 0) + 1, '\0');
    text.resize(recGetRecordedText(text.data(), DWORD(text.size())));
    return text;
}

}  // namespace

TEST(Texts, DateTimeModes) {
    struct tm t{};
    // Years count from 1900 and months from 0, so 98 and 11 mean December 1998.
    t.tm_year = 98;
    t.tm_mon = 11;
    t.tm_mday = 3;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 9;
    char text[40];
    const struct {
        DWORD mode;
        const char* expected;
    } cases[] = {{0, "03.12.1998, 07:05:09"}, {1, "03.12.1998, 07:05:09"}, {2, "03.12.1998"},
                 {3, "12.03.1998"}, {4, "07:05:09"}, {5, "07:05"}, {6, ""}};
    for (const auto& c : cases) {
        utlFormatDateTime(&t, text, sizeof text, c.mode);
        EXPECT_STREQ(text, c.expected) << c.mode;
    }
    // Six bytes hold five characters and the terminator, and the result counts the characters
    // kept.
    EXPECT_EQ(utlFormatDateTime(&t, text, 6, 2), 5) << "cut to the buffer";
    EXPECT_STREQ(text, "03.12");
}

TEST(Texts, SystemDateFollowsTheDateOrderAndSeparator) {
    struct tm t{};
    t.tm_year = 124;
    t.tm_mon = 0;
    t.tm_mday = 31;
    const struct {
        const char* order;
        const char* separator;
        const char* expected;
    } cases[] = {{"0", "/", "01/31/2024"}, {"1", ".", "31.01.2024"}, {"2", "-", "2024-01-31"},
                 {"1", "", "31.01.2024"}};
    char text[40];
    for (const auto& c : cases) {
        WriteProfileString("intl", "iDate", c.order);
        WriteProfileString("intl", "sDate", c.separator);
        utlFormatDateTime(&t, text, sizeof text, UTL_DATE_SYSTEM);
        EXPECT_STREQ(text, c.expected) << c.order << c.separator;
    }
}

TEST(Texts, DecimalSeparatorFromTheProfile) {
    // Holds only while no separator has been stored in the profile. The second check shows that a
    // later write takes effect.
    EXPECT_EQ(utlGetDecimalSeparator(), '.');
    appWriteProfileString("System", "DecimalSeparator", ",", 1);
    EXPECT_EQ(utlGetDecimalSeparator(), ',');
}

TEST(Texts, TitleToFileName) {
    const struct {
        const char* title;
        const char* expected;
    } cases[] = {{"EELS: a/b*c?", "EELS_ a_b_c_"}, {"  .spectrum.  ", "spectrum"}, {"plain", "plain"}, {"", ""}};
    for (const auto& c : cases) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.title);
        EXPECT_STREQ(utlCvtTitleToFileName(text), c.expected) << c.title;
    }
}

TEST(Texts, SpecialCharactersOfUnits) {
    char latin[16] = "\xB5m\xB2";  // µm² in Windows-1252
    EXPECT_EQ(strHandleCharExtension(latin, 1), 5);
    EXPECT_STREQ(latin, "\xC2\xB5m\xC2\xB2");
    char utf8[16] = "\xC2\xB0" "C";
    strHandleCharExtension(utf8, 1);
    EXPECT_STREQ(utf8, "\xC2\xB0" "C") << "UTF-8 stays";
    // Two converted characters and the terminator would need five bytes, so only the first fits
    // into four.
    char small[4] = "\xB5\xB5\xB5";
    strHandleCharExtension(small, 1, sizeof small);
    EXPECT_STREQ(small, "\xC2\xB5") << "no character cut in half";
}

TEST(Recorder, RecordsOnlyWhileOn) {
    EXPECT_FALSE(recIsEnabled());
    EXPECT_EQ(recPrintf("lost %d", 1), 0);
    EXPECT_FALSE(recApiFunction(256, 7550, 1));
    recEnable(TRUE);
    recPrintf("vurSetSelection(%d, TRUE);\r\n", 4);
    recApiFunction(256, 7550, 1);
    // The parameter 0xFFFFFFFF is left out of the recorded call, which becomes ApiCommand(7551).
    recApiFunction(256, 7551, 0xFFFFFFFFu);
    recMarkAsRecorded(TRUE);
    EXPECT_TRUE(recIsMarkedAsRecorded());
    EXPECT_STREQ(recordedMacroText().c_str(), "vurSetSelection(4, TRUE);\r\nApiCommand(7550, 1);\r\nApiCommand(7551);\r\n");
    recEnable(FALSE);
    recEnable(TRUE);
    EXPECT_STREQ(recordedMacroText().c_str(), "") << "a new recording starts empty";
    EXPECT_FALSE(recIsMarkedAsRecorded());
    recEnable(FALSE);
}
