// Word fields shown and read in another base than decimal.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "zylutil/numeric_fields.h"

// The base property is a code, not the base itself: 0 is hexadecimal, 1 decimal, 2 octal and 3
// binary. The rows depend on their order, since each shows what the row before left in the
// variable: 300 read as decimal appears as octal 454, which is 4*64 + 5*8 + 4.
TEST(NumericFieldBase, ShowsAndReadsTheWordInItsBase) {
    HWND edit = CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    WORD value = 255;
    ASSERT_TRUE(nedInit(edit, &value, 0, 65535));
    struct Case {
        WORD base;
        const char* shown;
        const char* typed;
        bool taken;
        WORD read;
    } cases[] = {{0, "FF", "1a", true, 26},   {1, "26", "300", true, 300},     {2, "454", "17", true, 15},
                 {3, "1111", "101", true, 5}, {3, "101", "102", false, 5},     {0, "5", "10000", false, 5},
                 {0, "5", "-1", false, 5},    {0, "5", "", false, 5}};
    // Setting the base rewrites the text from the variable, which is why 5 reappears after a
    // refused text. Hexadecimal 10000 is 65536, one more than the field's maximum.
    for (const Case& c : cases) {
        ASSERT_TRUE(nedSetPropWord(edit, NED_PROP_BASE, c.base));
        char text[32] = "";
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.base;
        SetWindowText(edit, c.typed);
        EXPECT_EQ(nedUpdate(edit, TRUE) != FALSE, c.taken) << c.typed;
        EXPECT_EQ(value, c.read) << c.typed;
    }
    EXPECT_FALSE(nedSetPropWord(edit, NED_PROP_BASE, 4));
    double number = 1;
    // Binding the same window again replaces the word variable by a double.
    ASSERT_TRUE(nedInit(edit, &number, 0.0, 2.0));
    EXPECT_FALSE(nedSetPropWord(edit, NED_PROP_BASE, 0)) << "only word fields have a base";
    DestroyWindow(edit);
}

// An unknown code such as 7 prints decimal. The buffer holds the 32 binary digits of a full DWORD
// and the terminator.
TEST(NumericFieldBase, NumbersPrintedAsTheFieldsShowThem) {
    const struct {
        int base;
        DWORD value;
        const char* text;
    } cases[] = {{0, 255, "FF"}, {1, 255, "255"}, {2, 255, "377"}, {3, 5, "101"},
                 {0, 0, "0"},    {3, 65535, "1111111111111111"}, {7, 42, "42"}};
    for (const auto& c : cases) {
        char text[33] = "";
        EXPECT_EQ(utlPrintIntegerBase(c.base, text, c.value), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text) << "base " << c.base;
    }
}
