// The record-edit dialog (command 3455) on the archive's current record:
// typed values are written in place with the change date and time, looked
// at with SQLite's own shell.
#include <ctime>

#include "archive_fixture.h"
#include "view_fields.h"
#include "edit_record_dialog.h"
#include "vault.h"

namespace {

using arctest::itemText;
using arctest::typeInto;

constexpr int kEntryView = 5;
constexpr int kTitleField = 4, kNameField = 10, kAcquisitionDate = 20, kAcquisitionTime = 21;
constexpr int kChangeDate = 32, kChangeTime = 33;

class EditRecord : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Edits");
        addRecords(active(), 3);
        sql("update images set [" + column(kAcquisitionDate) + "] = '2025-11-02', [" + column(kAcquisitionTime) +
            "] = '1899-12-30 08:15:00';");
        arctest::setViewFields(active(), kEntryView, "10,4");
        ASSERT_TRUE(active().Requery(nullptr, false));
        active().SetCurrentPosition(1);
    }
    void TearDown() override {
        arcSetFdaSecurity(false);
        ArchiveTest::TearDown();
    }
    std::string column(int id) { return active().GetFieldName(id, true); }
    std::string sql(const std::string& statement) { return sqliteShell(active().Paths().GetRecordDbFile(), statement); }
    // A field of record 2 as SQLite reads it.
    std::string stored(int id) {
        std::string value = sql("select [" + column(id) + "] from images where [" + column(1) + "] = 2;");
        if (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    int control(int id) { return arctest::entryControl(active(), kEntryView, id); }
    // The edit dialog: it shows the record's name, the user types name
    // over it and presses button.
    void editDialog(const std::string& name, int button) {
        dialogs.push_back([=, this](HWND dialog) {
            EXPECT_EQ(itemText(dialog, control(kNameField)), "record 2");
            typeInto(dialog, control(kNameField), name);
            return button;
        });
    }
    std::string cachedName() {
        const int row = active().CurrentPosition() - active().CacheTop();
        std::string shown;
        arcUtil().FormatFieldValue(10, active().CacheValue(row, active().FindFieldIndex(kNameField)), &shown, 0);
        return shown;
    }
    static std::string today() {
        char text[16];
        const std::time_t now = std::time(nullptr);
        std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
        return text;
    }
};

TEST_F(EditRecord, OkWritesTheValuesWithTheChangeDateAndTime) {
    dialogs.push_back([this](HWND dialog) {
        EXPECT_EQ(itemText(dialog, control(kNameField)), "record 2");
        arctest::render(dialog, "edit_record");
        typeInto(dialog, control(kNameField), "dividing cell");
        return IDOK;
    });
    EXPECT_EQ(arcEditRecord(&active()), 0);
    EXPECT_EQ(stored(kNameField), "dividing cell");
    EXPECT_EQ(stored(kChangeDate).substr(0, 10), today());
    EXPECT_EQ(stored(kChangeTime).substr(0, 10), "1899-12-30");
    // The title follows only when the archive says so; the acquisition
    // stays as it was, the other records are untouched, the record is no
    // longer held, and the cache shows the new value.
    EXPECT_EQ(stored(kTitleField), "c");
    EXPECT_EQ(stored(kAcquisitionDate).substr(0, 10), "2025-11-02");
    EXPECT_EQ(stored(kAcquisitionTime), "1899-12-30 08:15:00");
    EXPECT_EQ(sql("select count(*) from images where [" + column(kChangeDate) + "] is not null;"), "1\n");
    int mode = -1;
    EXPECT_EQ(dbGetEditMode(active().Images(), &mode), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(cachedName(), "dividing cell");
}

TEST_F(EditRecord, TheNameBecomesTheTitleWhenTheArchiveSaysSo) {
    ASSERT_TRUE(active().Settings().SetNameBecomesTitle(true));
    dialogs.push_back([this](HWND dialog) {
        typeInto(dialog, control(kNameField), "renamed");
        return IDOK;
    });
    EXPECT_EQ(arcEditRecord(&active()), 0);
    EXPECT_EQ(stored(kNameField), "renamed");
    EXPECT_EQ(stored(kTitleField), "renamed");
}

TEST_F(EditRecord, CancelWritesNothingAndFreesTheRecord) {
    editDialog("not kept", IDCANCEL);
    EXPECT_EQ(arcEditRecord(&active()), 0);
    EXPECT_EQ(stored(kNameField), "record 2");
    EXPECT_EQ(stored(kChangeDate), "");
    int mode = -1;
    EXPECT_EQ(dbGetEditMode(active().Images(), &mode), 0);
    EXPECT_EQ(mode, 0);
}

TEST_F(EditRecord, ARecordHeldByAnotherDialogIsRefused) {
    ASSERT_EQ(dbMoveTo(active().Images(), 1), 0);
    ASSERT_EQ(dbEditRec(active().Images()), 0);
    answers = {IDOK};
    EXPECT_EQ(arcEditRecord(&active()), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], arcUtil().GetString(3955));
    dbCancelUpdate(active().Images());
    EXPECT_EQ(stored(kChangeDate), "");
}

TEST_F(EditRecord, UnderVaultSecurityAnEditThatIsNotCheckedInIsTakenBack) {
    // No vault answers here: the refresh finds nothing to take, and the
    // check-in after OK fails, so the record keeps its values.
    arcSetFdaSecurity(true);
    answerWhenEmpty = IDOK;
    editDialog("not checked in", IDOK);
    dialogs.push_back([](HWND dialog) {
        typeInto(dialog, 1000, "new title");
        return IDOK;
    });
    EXPECT_EQ(arcEditRecord(&active()), 0);
    EXPECT_EQ(stored(kNameField), "record 2");
    EXPECT_EQ(stored(kChangeDate), "");
    EXPECT_EQ(cachedName(), "record 2");
}

}  // namespace
