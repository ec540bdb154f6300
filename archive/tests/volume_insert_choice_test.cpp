// Choosing the volume of a new record: a directory without a volume, the
// rounds of choices (a new volume here, another directory, a volume's
// medium), the volume stored in the record, and the warnings switch.
#include <filesystem>

#include "archive_fixture.h"
#include "commands.h"
#include "orvtest/orvtest.h"
#include "volumes.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

class InsertVolume : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Ins");
        // Opened shared: volumes are chosen freely only where a test says so.
        arcCloseAllArchives();
        CArcDoc::SetExclusiveRequest(false);
        ASSERT_NE(arcOpenArchive(file), nullptr);
    }
    // Volumes may be chosen freely: the archive's switch and the user's.
    void allowFreeChoice() {
        ASSERT_EQ(dbExecSQL(active().Database(), "update settings set FreeVolumePaths = 1"), 0);
        appWriteProfileInt("Database", "FreeVolumePaths", 1, 1);
    }
    std::string volumeRows() const {
        return sqliteShell(file, "select VolumeID, VolumeName from Volumes order by VolumeID;");
    }
    int choose(std::string* directory, int64_t needed = 0) {
        int32_t id = -1;
        std::string name;
        const int result = active().Volumes().ChooseInsertVolume(&active(), directory, needed, false, &id, &name);
        lastId = id;
        lastName = name;
        return result;
    }
    static Step pick(int choice) {
        return [choice](HWND dialog) {
            ::CheckRadioButton(dialog, 1001, 1003, 1000 + choice);
            return IDOK;
        };
    }
    static Step typeDirectory(const std::string& directory) {
        return [directory](HWND dialog) {
            arctest::typeInto(dialog, 1000, directory);
            return IDOK;
        };
    }
    static Step ok() {
        return [](HWND) { return IDOK; };
    }

    std::string file, lastName;
    int32_t lastId = -1;
};

TEST_F(InsertVolume, WithoutWarningsADirectoryWithoutVolumeFails) {
    const std::string before = volumeRows();
    std::string directory = folder("plain");
    fs::create_directories(directory);
    utlEnableWarnings(FALSE);
    EXPECT_EQ(choose(&directory), 0);
    utlEnableWarnings(TRUE);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(directory, folder("plain"));
    EXPECT_EQ(volumeRows(), before);
}

TEST_F(InsertVolume, AMissingDirectoryNeedsFreeChoice) {
    std::string directory = folder("absent");
    answers = {IDOK};
    EXPECT_EQ(choose(&directory), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(folder("absent")), std::string::npos) << boxes[0];
    EXPECT_FALSE(fs::exists(folder("absent")));
}

TEST_F(InsertVolume, ANewVolumeMadeInTheNextVolumeDirectory) {
    const std::string before = volumeRows();
    const int next = active().Volumes().Count() + 1;
    std::string directory = folder("media");
    fs::create_directories(directory);
    // The choice dialog first shows "a new volume here"; the name proposed
    // is confirmed.
    dialogs = {[](HWND dialog) {
                   EXPECT_EQ(::IsDlgButtonChecked(dialog, 1001), BST_CHECKED);
                   return IDOK;
               },
               ok()};
    ASSERT_EQ(choose(&directory), 1);
    const std::string expected = CArcUtil::GetVolumeDirName(folder("media"), active().ArchiveId(), next);
    EXPECT_EQ(directory, expected);
    std::string name, label;
    ASSERT_TRUE(CArcVolumes::ReadMarker(expected, &name, &label));
    EXPECT_EQ(name, lastName);
    EXPECT_EQ(active().Volumes().FindVolumeIdByLabel(label), lastId);
    EXPECT_EQ(volumeRows(), before + std::to_string(lastId) + "|" + lastName + "\n");
    // The volume is known now: a second choice takes it without a question.
    ASSERT_EQ(choose(&directory), 1);
    EXPECT_EQ(directory, expected);
    EXPECT_EQ(volumeRows(), before + std::to_string(lastId) + "|" + lastName + "\n");
}

TEST_F(InsertVolume, AnotherDirectoryRefusesAForeignVolume) {
    allowFreeChoice();
    // A volume of another archive.
    const std::string foreign = folder("foreign");
    fs::create_directories(foreign);
    std::string foreignLabel;
    ASSERT_TRUE(active().Volumes().WriteMarker(foreign, "Other", "ZZ4ZZ7ZZ", &foreignLabel));
    const std::string before = volumeRows();
    std::string directory = folder("start");
    fs::create_directories(directory);
    const std::string own = folder("own");
    answers = {IDOK};
    dialogs = {pick(2), typeDirectory(foreign), typeDirectory(own),
               // Without a volume there, the choice comes back with a new
               // volume preset.
               [](HWND dialog) {
                   EXPECT_EQ(::IsDlgButtonChecked(dialog, 1001), BST_CHECKED);
                   return IDOK;
               },
               ok()};
    ASSERT_EQ(choose(&directory), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(foreign), std::string::npos) << boxes[0];
    EXPECT_EQ(directory, own);
    EXPECT_TRUE(active().Volumes().IsOwnVolume(own));
    EXPECT_NE(volumeRows(), before);
    EXPECT_EQ(sqliteShell(file, "select count(*) from Volumes where VolumeName = 'Other';"), "0\n");
}

TEST_F(InsertVolume, AVolumesMediumWithoutMarkerAsksForADirectory) {
    allowFreeChoice();
    std::string directory = folder("nothing");
    fs::create_directories(directory);
    // "Use the volume here" on a directory without one goes on as "another
    // directory"; its Cancel leaves nothing accepted and the next round is
    // cancelled.
    dialogs = {pick(3), [](HWND) { return IDCANCEL; }, [](HWND) { return IDCANCEL; }};
    const std::string before = volumeRows();
    EXPECT_EQ(choose(&directory), 0);
    EXPECT_EQ(volumeRows(), before);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(InsertVolume, TheChosenVolumeIsStoredInTheCurrentRecord) {
    CArcDoc& doc = active();
    // The archive's first volume, made as an insertion makes it.
    std::string first, firstName;
    int32_t firstId = -1;
    // Shared, the archive makes its volume only in a directory that exists.
    std::filesystem::create_directories(folder("images"));
    acceptNewVolume();
    ASSERT_EQ(doc.Volumes().ChooseInsertVolume(&doc, &first, 0, false, &firstId, &firstName), 1);
    CArcUtil::SavePathList(first, &doc);
    addRecords(doc, 1);
    ASSERT_TRUE(doc.Requery(nullptr, false));
    ASSERT_EQ(dbMoveFirst(doc.Images()), 0);
    ASSERT_EQ(dbEditRec(doc.Images()), 0);
    std::string directory;
    int32_t id = -1;
    std::string name;
    ASSERT_EQ(doc.Volumes().ChooseInsertVolume(&doc, &directory, 0, true, &id, &name), 1);
    ASSERT_EQ(dbUpdateRec(doc.Images()), 0);
    EXPECT_EQ(sqliteShell(doc.Paths().GetRecordDbFile(), "select \"" + doc.GetFieldName(2, true) + "\", \"" +
                                                           doc.GetFieldName(26, true) + "\" from images;"),
              std::to_string(id) + "|" + name + "\n");
    EXPECT_EQ(id, firstId);
    EXPECT_EQ(directory, first);
}

}  // namespace
