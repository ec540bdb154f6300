// Text searches of WEM, as the document functions use them to find windows
// by part of their title.
#include <gtest/gtest.h>

#include <string>

#include "wem.h"

TEST(WemStrings, IsStringContainedWithAndWithoutRegardToCase) {
    struct Case {
        const char* text;
        const char* within;
        DWORD flags;
        BOOL expected;
    };
    const Case cases[] = {
        {"cells", "Cells_01.tif", 0, TRUE},
        {"cells", "Cells_01.tif", 1, FALSE},
        {"Cells", "Cells_01.tif", 1, TRUE},
        {"01.TIF", "Cells_01.tif", 0, TRUE},
        {"02", "Cells_01.tif", 0, FALSE},
        {"Cells_01.tif ", "Cells_01.tif", 0, FALSE},  // longer than the title
        {"", "Cells_01.tif", 0, TRUE},
        {"", "", 1, TRUE},
        {nullptr, "anything", 0, TRUE},
        {"a", nullptr, 0, FALSE},
        {nullptr, nullptr, 0, TRUE},
        // Letters beyond ASCII fold too (UTF-8).
        {"ÄRZTE", "Befund für ärzte", 0, TRUE},
        {"ÄRZTE", "Befund für ärzte", 1, FALSE},
        {"ПРОБА", "проба 3", 0, TRUE},
        {"é", "Ecole", 0, FALSE},  // accents are not dropped
        // Bytes that are not UTF-8 match only themselves.
        {"\xE9t\xE9", "R\xC9T\xC9", 0, FALSE},
        {"\xE9t\xE9", "r\xE9T\xE9", 0, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? c.text : "(null)") << " in " << (c.within ? c.within : "(null)")
                                        << " flags " << c.flags);
        EXPECT_EQ(WEM_IsStringContained(c.text, c.within, c.flags), c.expected);
    }
}

TEST(WemPaths, SplitIntoFolderNameAndExtension)
{
    char folder[MAX_PATH], name[MAX_PATH], extension[MAX_PATH];
    ASSERT_TRUE(WEM_SplitPath("C:\\data/scans\\cell.01.tiff", folder, name, extension));
    EXPECT_STREQ("C:\\data/scans\\", folder);
    EXPECT_STREQ("cell.01", name);
    EXPECT_STREQ(".tiff", extension);
    ASSERT_TRUE(WEM_SplitPath(".profile", nullptr, name, extension));
    EXPECT_STREQ(".profile", name);
    EXPECT_STREQ("", extension);
    EXPECT_FALSE(WEM_SplitPath(nullptr, folder, name, extension));
    EXPECT_FALSE(WEM_SplitPath(std::string(300, 'a').c_str(), folder, name, extension));
}
