// The filter dialog's stored conditions: the condition typed is stored
// under a key from the dialog's Stored Queries button and loaded back into
// it later; the lookup table is read with SQLite's own shell.
#include "archive_fixture.h"
#include "commands.h"

namespace {

using arctest::click;
using arctest::itemText;
using arctest::typeInto;

// The key as the user types it into the stored-query dialog's key box.
void typeStoredKey(HWND dialog, const std::string& key) {
    ::SetDlgItemText(dialog, 4150, key.c_str());
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(4150, CBN_EDITCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 4150)));
}

class FilterConditions : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Conditions");
        addRecords(active(), 4);
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    std::string file;
};

TEST_F(FilterConditions, TheTypedConditionIsStoredAndLoadedBackIntoTheDialog) {
    const std::string second = "[Record Name] = 'it''s' or [Record Name] = 'record 2'";
    dialogs.push_back([&](HWND dialog) {
        typeInto(dialog, 1004, second);
        click(dialog, 1002);
        typeInto(dialog, 1004, "[Record Name] = 'record 3'");
        click(dialog, 1002);
        EXPECT_EQ(itemText(dialog, 1004), second) << "the loaded condition replaces the typed one";
        return IDOK;
    });
    // The stored-query dialog stores the typed condition under a key ...
    dialogs.push_back([](HWND dialog) {
        typeStoredKey(dialog, "second");
        typeInto(dialog, 4151, "the second record");
        click(dialog, 4152);
        return IDCANCEL;
    });
    // ... and loads it the next time.
    dialogs.push_back([](HWND dialog) {
        typeStoredKey(dialog, "SECOND");
        click(dialog, 4153);
        return 0;
    });
    EXPECT_EQ(runCommand(&arcCmdFilter, {}), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Filter", "Stored Queries", "Stored Queries"}));
    EXPECT_EQ(active().Filter(), second);
    EXPECT_EQ(active().RecordCount(), 1);
    EXPECT_EQ(sqliteShell(file, "select [Key], [Text], [Number], [Comment] from Lookup"),
              "SECOND|the second record|1|" + second + "\n");
}

}  // namespace
