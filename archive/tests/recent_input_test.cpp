// The recent input of the record-entry dialog: short values in the user's
// profile, memo values in the archive's table of this computer, apart
// for each user profile.
#include <cstdlib>

#include "archive_fixture.h"
#include "document.h"
#include "maintenance_commands.h"
#include "orvtest/orvtest.h"
#include "recent_input.h"
#include "util.h"
#include "zylutil/profile.h"

namespace {

// These are field ids, not positions. arcWriteRecentInput takes positions, so index() converts the
// ids first, while the memo calls and the profile keys take the id itself. kNotes is the 14 in the
// table row expected further down.
constexpr int kAuthor = 8, kNotes = 14, kName = 10;

// Each test starts with a two-record archive whose view 5 holds the name, Author, Notes and the
// record id. The two stores are read back by separate helpers, profileValue() for short values and
// loadMemo() for memo text, so a value in the wrong store shows up.
class RecentInput : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Recent");
        addRecords(active(), 2);
        ASSERT_TRUE(active().Requery(nullptr, false));
        // Author (text) and Notes (memo) as user-editable fields of the
        // record-entry view, beside the record name.
        for (ARC_FIELD& field : active().FieldTable())
            if (field.id == kAuthor || field.id == kNotes) field.attributes = 0;
        const std::string views = arcUtil().Format(3729, active().ArchiveId().c_str());
        // The record id, field 1, is listed too, so the first test can show that it is left out
        // even when the view contains it. The document reads its view fields only when
        // LoadViewFieldSettings runs, hence the call after the write.
        appWriteProfileString(views.c_str(), "View5", "10,8,14,1", 1);
        ASSERT_TRUE(active().LoadViewFieldSettings());
        // A std::string cannot be assigned a null pointer, so the variable has to be set by now.
        // The copy stays valid when a test calls setenv, which may invalidate the pointer getenv
        // returned.
        home = getenv("ORVANTIX_HOME");
    }
    void TearDown() override {
        setenv("ORVANTIX_HOME", home.c_str(), 1);
        if (window) DestroyWindow(window);
        ArchiveTest::TearDown();
    }
    static int index(int id) { return active().FindFieldIndex(id); }
    // A window with one edit control per field of the list (ids 1400 on).
    HWND entryWindow(const std::vector<std::string>& texts) {
        window = CreateWindow("STATIC", "entry", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        for (size_t i = 0; i < texts.size(); ++i)
            CreateWindow("EDIT", texts[i].c_str(), WS_CHILD, 0, 20 * static_cast<int>(i), 100, 20, window,
                         reinterpret_cast<HMENU>(1400 + i), nullptr, nullptr);
        return window;
    }
    std::string profileValue(int fieldId) {
        const auto r = orvtest::runTool("crudini", {"--get", std::string(appGetUserProfile()),
                                                    arcRecentInputSection(&active()), arcRecentInputKey(fieldId)});
        return r.exitCode == 0 ? r.out : "<none>";
    }
    std::string memoRows() {
        return sqliteShell(file, "select ProfileName, [Zyl-Ref], Content from [" + arcRecentMemoTableName() +
                                     "] order by 1, 2");
    }
    static std::string loadMemo() {
        std::string text = "stale";
        return arcLoadRecentMemo(&active(), kNotes, &text) ? text : "<none:" + text + ">";
    }
    static void useComputer(const char* name) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName",
                                 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size of a REG_SZ value includes the closing zero, hence the + 1.
        RegSetValueEx(key, "ComputerName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), strlen(name) + 1);
        RegCloseKey(key);
    }
    std::string file, home;
    HWND window = nullptr;
};

TEST_F(RecentInput, TheDialogsInputReplacesTheArchivesSection) {
    const std::string section = arcRecentInputSection(&active());
    EXPECT_EQ(section, "RecentInput-" + active().ArchiveId());
    appWriteProfileString(section.c_str(), arcRecentInputKey(99).c_str(), "old", 1);
    // The order must match the texts given to entryWindow: control 1400 belongs to the first field
    // here, 1401 to the second, and so on.
    const std::vector<int> fields{index(kName), index(kAuthor), index(kNotes), index(1)};
    arcWriteRecentInput(fields, &active(), entryWindow({"Slide 4", "", "line one\r\nline two", "77"}), 1400);
    EXPECT_EQ(profileValue(kName), "Slide 4\n");
    EXPECT_EQ(profileValue(kAuthor), "<none>") << "an emptied field leaves no key";
    EXPECT_EQ(profileValue(99), "<none>") << "the section was deleted first";
    EXPECT_EQ(profileValue(1), "<none>") << "the record id is never remembered";
    EXPECT_EQ(profileValue(kNotes), "<none>") << "memo values go to the table";
    EXPECT_EQ(loadMemo(), "line one\r\nline two");
}

TEST_F(RecentInput, AReadMakesNoTableAndFindsNothing) {
    EXPECT_EQ(loadMemo(), "<none:>");
    EXPECT_EQ(sqliteShell(file, "select count(*) from sqlite_master where name like 'LRMemo%'"), "0\n");
}

TEST_F(RecentInput, MemoValuesStayApartForProfilesAndComputers) {
    struct Case {
        const char* computer;
        const char* profile;
        const char* text;
    };
    const std::string profiles[] = {home, folder("second-user")};
    std::filesystem::create_directories(profiles[1]);
    // Two profiles share one computer, and the first profile returns on another. The profile digit
    // indexes the array above, so "1" picks second-user. The apostrophes would end an SQL string
    // early if the text were pasted in unquoted.
    const Case cases[] = {{"LAB-A", "0", "first's note"}, {"LAB-A", "1", "second's note"}, {"LAB-B", "0", "elsewhere"}};
    for (const Case& c : cases) {
        setenv("ORVANTIX_HOME", profiles[c.profile[0] - '0'].c_str(), 1);
        useComputer(c.computer);
        arcStoreRecentMemo(&active(), kNotes, c.text);
    }
    // Reading starts only after all three are stored, so a later store that overwrote an earlier
    // one would be noticed.
    for (const Case& c : cases) {
        setenv("ORVANTIX_HOME", profiles[c.profile[0] - '0'].c_str(), 1);
        useComputer(c.computer);
        EXPECT_EQ(loadMemo(), c.text) << c.computer << " " << c.profile;
    }
    // Storing again rewrites the row.
    arcStoreRecentMemo(&active(), kNotes, "it's new");
    EXPECT_EQ(loadMemo(), "it's new");
    // The last case left the first profile on LAB-B active, so the rewrite touches that row alone:
    // LAB-A keeps its two rows and LAB-B still has one.
    EXPECT_EQ(sqliteShell(file, "select count(*) from [LRMemo - LAB-A]"), "2\n");
    EXPECT_EQ(sqliteShell(file, "select [Zyl-Ref], Content from [LRMemo - LAB-B]"), "14|it's new\n");
    EXPECT_EQ(sqliteShell(file, "select name from pragma_table_info('LRMemo - LAB-A') order by cid"),
              "ProfileName\nZyl-Ref\nContent\n");
}

TEST_F(RecentInput, ARecordIsTakenOverWithItsValues) {
    HDBRECORDSET rs = active().Images();
    int found = 0;
    ASSERT_EQ(dbFindFirst(rs, "[Record ID] = 2", &found), 0);
    ASSERT_TRUE(found);
    ASSERT_EQ(dbSetFields(rs, 0, active().GetFieldName(kAuthor, true).c_str(), "O'Brien",
                          active().GetFieldName(kNotes, true).c_str(), "stained", nullptr),
              0);
    // Copying record 2 has to move away from position 0, so finding the recordset there again
    // proves that it was put back.
    ASSERT_EQ(dbMoveFirst(rs), 0);
    EXPECT_EQ(arcCopyRecordToRecentInput(2, &active(), 0), 0) << "nothing without the copy switch";
    EXPECT_EQ(profileValue(kName), "<none>");
    EXPECT_EQ(arcCopyRecordToRecentInput(2, &active(), kRecentCopy | kRecentKeepPosition), 1);
    EXPECT_EQ(profileValue(kName), "record 2\n");
    EXPECT_EQ(profileValue(kAuthor), "O'Brien\n");
    EXPECT_EQ(loadMemo(), "stained");
    int position = -1;
    EXPECT_EQ(dbGetPosition(rs, &position), 0);
    EXPECT_EQ(position, 0) << "the recordset went back";
    EXPECT_EQ(arcCopyRecordToRecentInput(99, &active(), kRecentCopy), 0) << "a record that is not there";
}

}  // namespace
