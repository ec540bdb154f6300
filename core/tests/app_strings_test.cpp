// The core's messages in the languages of the user interface.
#include <gtest/gtest.h>

#include <string>

#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include "core_internal.h"

namespace {

// An id without a string comes back as empty text, which the tests use to detect a missing
// message. Text beyond 511 bytes would be cut.
std::string coreString(UINT id) {
    char text[512] = "";
    ::LoadString(zylmain::coreInstance(), id, text, sizeof text);
    return text;
}

// Counts without overlap by continuing after each match: "%s%s" matches at 0 and 2 and gives 2.
// The part must not be empty, or the search would find the same place for ever.
int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

struct LanguageCase {
    int code;
    UINT id;
    const char* text;
};

// Each language has its block of ids 1000 apart, so 1004 becomes 3004 for code 2. Codes 3, 6 and 7
// fall back to the English block. 0x10002 keeps only its low 16 bits, 2, and so finds 3004 too.
TEST(CoreStrings, EachLanguageCodeFindsItsBlock) {
    ASSERT_FALSE(orvtest::homeDir().empty());
    const LanguageCase cases[] = {
        {0, 1004, "Arbeitsbereich '%s' speichern?"},
        {1, 2004, "Save workspace '%s'?"},
        {2, 3004, "Enregistrer l'espace de travail '%s' ?"},
        {3, 2004, "Save workspace '%s'?"},
        {4, 4004, "ワークスペース '%s' を保存しますか?"},
        {5, 5004, "保存工作区 '%s' 吗？"},
        {6, 2004, "Save workspace '%s'?"},
        {7, 2004, "Save workspace '%s'?"},
        {0x10002, 3004, "Enregistrer l'espace de travail '%s' ?"},  // only the low 16 bits count
    };
    for (const LanguageCase& c : cases) {
        // The code changes between lookups without a restart, so the id must follow the current
        // profile value.
        appWriteProfileInt("System", "Language", c.code, 1);
        const UINT id = zylmain::languageRelativeId(1004);
        EXPECT_EQ(id, c.id) << "language " << c.code;
        EXPECT_EQ(coreString(id), c.text) << "language " << c.code;
    }
}

TEST(CoreStrings, EveryLanguageHasAllMessagesWithTheSameInserts) {
    const UINT offsets[] = {0, 1000, 2000, 3000, 4000};
    for (UINT base = 1001; base <= 1007; ++base) {
        // English, at base + 1000, is the measure for the other blocks.
        const std::string english = coreString(base + 1000);
        ASSERT_FALSE(english.empty()) << base;
        for (UINT offset : offsets) {
            const std::string text = coreString(base + offset);
            EXPECT_FALSE(text.empty()) << base + offset;
            EXPECT_EQ(countOf(text, "%s"), countOf(english, "%s")) << base + offset << ": " << text;
            // Every percent sign must belong to a "%s"; a text with "50%" would leave 1 here.
            EXPECT_EQ(countOf(text, "%") - countOf(text, "%s"), 0) << base + offset << ": " << text;
            EXPECT_EQ(countOf(text, "&") > 0, countOf(english, "&") > 0) << base + offset << ": " << text;
        }
    }
    EXPECT_EQ(coreString(2006), "&Back to '%s'");
    EXPECT_EQ(coreString(2007), "Hi&de '%s'");
    EXPECT_EQ(coreString(2003), "Opening workspace '%s'.\n\nThe following files could not be loaded:%s");
}

}  // namespace
