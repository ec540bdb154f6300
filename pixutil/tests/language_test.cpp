// Language blocks: every language code finds the library's texts at its
// own offset.
#include <gtest/gtest.h>
#include <pixutil/frame.h>
#include <zylbase/application.h>
#include <zylutil/profile.h>

namespace {

struct LanguageCase {
    DWORD code;
    UINT offset;
};

TEST(Language, EachCodeSelectsItsBlockAndFindsTheTexts)
{
    // Codes 1, 3 and 7 share one block. With code 2, text 514 is looked up as 16514.
    for (LanguageCase c : {LanguageCase{0, 10000}, {1, 13000}, {2, 16000}, {3, 13000}, {4, 19000}, {5, 22000},
                           {7, 13000}}) {
        // The code is written anew in each round, so the lookup must follow the profile's current
        // value.
        appWriteProfileInt("System", "Language", int(c.code), appProfileSelector(1), nullptr);
        EXPECT_EQ(bmpxGetLangResId(514), 514 + c.offset) << c.code;
        EXPECT_STREQ(bmpxLoadString(514), "Out of memory.") << c.code;
    }
    // Leaves code 1 in the profile for whatever runs later.
    appWriteProfileInt("System", "Language", 1, appProfileSelector(1), nullptr);
}

TEST(Language, AMissingTextIsEmpty)
{
    EXPECT_STREQ(bmpxLoadString(1), "");
}

}  // namespace
