// Paths that exist, names Windows keeps for devices, strings of a module's
// string table, and the theme switch.
#include <gtest/gtest.h>

#include <afx/string.h>

#include "orvtest/orvtest.h"
#include "zylutil.h"

namespace {

TEST(ZylutilPaths, ExistingPathsAndReservedNames) {
    EXPECT_TRUE(sysExistsPath(orvtest::tempDir().c_str()));
    EXPECT_FALSE(sysExistsPath((orvtest::tempDir() / "nothing").c_str()));
    EXPECT_FALSE(sysExistsPath(""));
    EXPECT_FALSE(sysExistsPath(nullptr));
    // Only the last part of a path counts, without regard to case, extension or trailing blanks,
    // and with either kind of slash. COM and LPT need a single digit from 1 to 9, so COM0 and
    // COM10 are ordinary names, as is "console", which merely begins like CON.
    const struct {
        const char* path;
        BOOL reserved;
    } names[] = {{"CON", TRUE},          {"/tmp/nul.bar", TRUE}, {"C:\\data\\Com1.txt", TRUE}, {"lpt9", TRUE},
                 {"clock$", TRUE},       {"COM0", FALSE},        {"COM10", FALSE},             {"console", FALSE},
                 {"/tmp/x.bar", FALSE},  {"prn ", TRUE},         {"", FALSE}};
    for (const auto& name : names) EXPECT_EQ(sysIsReservedFileName(name.path), name.reserved) << name.path;
    EXPECT_FALSE(sysIsReservedFileName(nullptr));
}

TEST(ZylutilStrings, AModulesStrings) {
    // The old text makes visible that a failed load empties the string.
    CString text = "old";
    // The test program has no string 60000.
    EXPECT_FALSE(strLoadString(GetModuleHandle(nullptr), 60000, &text, 1));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(strLoadString(GetModuleHandle(nullptr), 1, nullptr, 1));
}

TEST(ZylutilTheme, OffUnlessSwitchedOn) {
    EXPECT_FALSE(sysIsAppThemed());
    EXPECT_FALSE(sysIsThemeAvailable());
    // Both queries follow this switch. It is set back at the end because it outlasts the test.
    sysSetAppThemed(TRUE);
    EXPECT_TRUE(sysIsAppThemed());
    EXPECT_TRUE(sysIsThemeAvailable());
    sysSetAppThemed(FALSE);
    EXPECT_FALSE(sysIsThemeAvailable());
}

}  // namespace
