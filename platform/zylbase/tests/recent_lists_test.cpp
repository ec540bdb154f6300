// Recent-file lists of modules: entries read from and written to the user
// profile (checked with crudini), moved to the top when opened again,
// labels for the menus, and commands that open the files.
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "image_buffer.h"
#include "zylutil/profile.h"

namespace {

constexpr char kSection[] = "TestRecentList";
LPCSTR const kUserProfile = reinterpret_cast<LPCSTR>(1);

// Reads the profile with an outside tool, so the library's writing is not checked by its own
// reading. A failed lookup gives "<missing>", which keeps an absent key apart from an empty value.
std::string profileValue(const std::string& key) {
    orvtest::ToolResult r = orvtest::runTool("/usr/bin/crudini", {"--get", appGetUserProfile(), kSection, key});
    return r.exitCode == 0 ? r.out.substr(0, r.out.find('\n')) : "<missing>";
}

class RecentLists : public BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        appWriteProfileString(kSection, nullptr, nullptr, kUserProfile, nullptr);
    }
    void TearDown() override {
        // Runs after every test, also where the list was never set up or has already been ended,
        // so filExit has to cope with both. FALSE leaves the profile unwritten.
        filExit(&list, FALSE);
        BaseFixture::TearDown();
    }
    // Command 3490 belongs to the first of five entries, so 3490 to 3494 are the list's commands.
    // The argument kept limits how many of the entries are used.
    bool init(UINT kept = 5) { return filInit(&list, 3490, 5, entries, kSection, 0, 0, kept, 0) != FALSE; }
    std::string label(UINT id, BOOL description = FALSE, UINT size = 128) {
        // The size passed on must not exceed this array; 128 is the most a test may ask for.
        char text[128] = "unchanged";
        return filFormatIDF(&list, id, description, text, size) ? text : "<none>";
    }
    tagRECENTFILELIST list{};
    char entries[5][MAX_PATH] = {};
};

TEST_F(RecentLists, EntriesComeFromTheProfileWithGapsClosedAndOnlyTheKeptOnes) {
    appWriteProfileString(kSection, "File1", "/data/a.mdb", kUserProfile, nullptr);
    appWriteProfileString(kSection, "File3", "/data/c.mdb", kUserProfile, nullptr);
    appWriteProfileString(kSection, "File4", "/data/d.mdb", kUserProfile, nullptr);
    // Keeping 3 means looking at File1 to File3, not collecting three files. File2 is absent, so
    // c.mdb moves up to second place, and d.mdb under File4 is not taken even though a place is
    // free.
    ASSERT_TRUE(init(3));
    EXPECT_STREQ(entries[0], "/data/a.mdb");
    EXPECT_STREQ(entries[1], "/data/c.mdb");
    EXPECT_STREQ(entries[2], "");
    EXPECT_STREQ(entries[3], "");
}

TEST_F(RecentLists, BadInitialisationsAreRefused) {
    EXPECT_FALSE(filInit(nullptr, 3490, 5, entries, kSection, 0, 0, 5, 0));
    EXPECT_FALSE(filInit(&list, 3490, 5, nullptr, kSection, 0, 0, 5, 0));
    EXPECT_FALSE(filInit(&list, 3490, 5, entries, "", 0, 0, 5, 0));
    EXPECT_FALSE(filInit(&list, 3490, 0, entries, kSection, 0, 0, 5, 0));
    EXPECT_FALSE(filInit(&list, 3490, FIL_MAX_ENTRIES + 1, entries, kSection, 0, 0, 5, 0));
    // A name of exactly FIL_SECTION_SIZE characters leaves no room for the terminating zero.
    EXPECT_FALSE(filInit(&list, 3490, 5, entries, std::string(FIL_SECTION_SIZE, 's').c_str(), 0, 0, 5, 0));
    EXPECT_FALSE(filAddToRecentFileList(&list, "/data/a.mdb", 0)); // not ready
}

TEST_F(RecentLists, OpenedFilesGoToTheTopAndTheProfileFollows) {
    ASSERT_TRUE(init());
    // After the first five the order is 5, 4, 3, 2, 1. Opening 3 again moves it up without a
    // second entry, giving 3, 5, 4, 2, 1. Then 6 goes on top and 1 drops off the end.
    for (const char* path : {"/d/1.mdb", "/d/2.mdb", "/d/3.mdb", "/d/4.mdb", "/d/5.mdb", "/d/3.mdb", "/d/6.mdb"})
        ASSERT_TRUE(filAddToRecentFileList(&list, path, 0)) << path;
    const char* expected[] = {"/d/6.mdb", "/d/3.mdb", "/d/5.mdb", "/d/4.mdb", "/d/2.mdb"};
    for (UINT i = 0; i < 5; ++i) {
        EXPECT_STREQ(entries[i], expected[i]) << i;
        EXPECT_EQ(profileValue("File" + std::to_string(i + 1)), expected[i]) << i;
    }
    EXPECT_FALSE(filAddToRecentFileList(&list, "", 0));
    EXPECT_FALSE(filAddToRecentFileList(&list, nullptr, 0));
    EXPECT_FALSE(filAddToRecentFileList(&list, ("/" + std::string(MAX_PATH, 'x')).c_str(), 0));
    // The three refused paths have left the list as it was.
    EXPECT_STREQ(entries[0], "/d/6.mdb");
}

TEST_F(RecentLists, LabelsNameTheFileOrGiveItsPathAndAreCutToTheBuffer) {
    ASSERT_TRUE(init());
    filAddToRecentFileList(&list, "/data/old.mdb", 0);
    filAddToRecentFileList(&list, "/data/archives/cells.mdb", 0);
    struct Case {
        UINT id;
        BOOL description;
        UINT size;
        const char* text;
    };
    // The "&" marks the digit as the menu's shortcut key. A size of 6 holds five characters and
    // the terminating zero, hence "&1 ce". 3492 is an entry still empty, while 3489 and 3495 lie
    // just outside the list's commands.
    for (const Case& c :
         {Case{3490, FALSE, 128, "&1 cells.mdb"}, Case{3491, FALSE, 128, "&2 old.mdb"},
          Case{3490, TRUE, 128, "/data/archives/cells.mdb"}, Case{3490, FALSE, 6, "&1 ce"},
          Case{3492, FALSE, 128, "<none>"}, Case{3489, FALSE, 128, "<none>"}, Case{3495, FALSE, 128, "<none>"}})
        EXPECT_EQ(label(c.id, c.description, c.size), c.text) << c.id << " " << c.size;
    char text[32] = {};
    EXPECT_TRUE(filGetLabelProc(&list, 3491, text, sizeof text, 0));
    EXPECT_STREQ(text, "&2 old.mdb");
}

TEST_F(RecentLists, CommandsOpenTheirFileAndForgetOnesThatAreGone) {
    ASSERT_TRUE(init());
    const std::string present = testPath("recent.txt");
    orvtest::writeFile(present, "notes\n");
    // Added first, so the missing file ends up second, under 3491, and the present one on top
    // under 3490.
    filAddToRecentFileList(&list, testPath("gone.txt").c_str(), 0);
    filAddToRecentFileList(&list, present.c_str(), 0);

    // With TRUE the call only tells whether the command has an entry. It opens nothing and does
    // not look for the file, so the missing one answers 1 as well.
    EXPECT_EQ(filLoadFromFileMenu(&list, 3490, TRUE), 1);
    EXPECT_EQ(filLoadFromFileMenu(&list, 3491, TRUE), 1);
    EXPECT_EQ(filLoadFromFileMenu(&list, 3492, TRUE), 0);
    EXPECT_EQ(filLoadFromFileMenu(&list, 3500, TRUE), 0);
    EXPECT_EQ(app->forwardedOpens, 0);

    EXPECT_EQ(filLoadFromFileMenu(&list, 3490, FALSE), 1);
    EXPECT_EQ(app->forwardedOpens, 1);
    // Only a real attempt to open finds the file gone. The entry is then removed from the list and
    // from the profile, and nothing is passed to the application.
    EXPECT_EQ(filLoadFromFileMenu(&list, 3491, FALSE), 0); // gone: off the list
    EXPECT_EQ(app->forwardedOpens, 1);
    EXPECT_STREQ(entries[1], "");
    EXPECT_EQ(profileValue("File2"), "<missing>");
    EXPECT_EQ(profileValue("File1"), present);
}

TEST_F(RecentLists, ExitWritesTheEntriesWhenAsked) {
    ASSERT_TRUE(init());
    filAddToRecentFileList(&list, "/d/kept.mdb", 0);
    // Adding the file has already written the profile, so the section is wiped first. The value
    // found afterwards can then come only from filExit.
    appWriteProfileString(kSection, nullptr, nullptr, kUserProfile, nullptr);
    filExit(&list, TRUE);
    EXPECT_EQ(profileValue("File1"), "/d/kept.mdb");
    EXPECT_EQ(filLoadFromFileMenu(&list, 3490, TRUE), 0); // ended
}

} // namespace
