/*
 * Checks that macCommand answers the profile's language for one macro command however it is
 * spaced, and -1 for null and for the other texts tried.
 */
#include "zylbase/macro_language.h"

#include <zylutil/profile.h>

#include <gtest/gtest.h>

TEST(MacroLanguage, CommandsByTheirText) {
    appWriteProfileInt("System", "Language", 2, 1);
    const struct {
        const char* command;
        LONG value;
    } cases[] = {{"macGetLanguage ()", 2}, {"macGetLanguage()", 2}, {" macGetLanguage ( ) ", 2},
                 {"macGetLanguag ()", -1}, {"", -1},                {"macGetLanguage (1)", -1}};
    for (const auto& c : cases) EXPECT_EQ(macCommand(c.command), c.value) << c.command;
    EXPECT_EQ(macCommand(nullptr), -1);
}
