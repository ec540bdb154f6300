// Copying records between two open archives: values, structure question,
// batches bounded by the temporary folder's room, Escape, documents and
// records that keep their files; checked with SQLite's own shell.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "archive_fixture.h"
#include "commands.h"
#include "copy_records.h"
#include "hosa/hooks.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "record_files.h"
#include "win/files.h"
#include "win/user.h"
#include "zylutil/messages.h"

namespace {

namespace fs = std::filesystem;

// At exactly this many bytes free, the copy finds no room for even one record. Room for images
// therefore has to come on top of it, as in kSpare + 2 * image + image / 2.
constexpr uint64_t kSpare = 10485760;

// The largest image file below a folder (0 without any).
uint64_t largestImageBelow(const std::string& folder) {
    // The overloads with an error code keep a missing folder from throwing. The iterator then
    // equals end at once and the result is 0, which is what a test relies on when nothing may have
    // been placed in the images folder.
    std::error_code ec;
    uint64_t largest = 0;
    // A failed step sets ec and ends the walk, so the result then covers only the files reached
    // before it.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".tif") largest = std::max(largest, it->file_size());
    return largest;
}

// The image files waiting in a folder and its subfolders.
int imageFilesBelow(const std::string& folder) {
    // As above, a folder that does not exist counts as holding no files.
    std::error_code ec;
    int count = 0;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        count += it->is_regular_file() && it->path().extension() == ".tif" ? 1 : 0;
    return count;
}

// Each test starts with "Source", holding five records with one image each on one volume, and an
// empty "Target" in folders of its own. Both are open and the target is active. Tests select
// records in the source, call arcCopyRecords and then read the target's database files from
// outside the program through the SQLite shell.
class CopyRecords : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // The copies wait in a temporary folder of this test's own, never in
        // the one other programs of the user share.
        fs::create_directories(folder("tmp"));
        // This has to precede the last line of SetUp, where work is derived from the private
        // temporary directory.
        setenv("TMPDIR", folder("tmp").c_str(), 1);
        sourceFile = createArchive("Source");
        acceptNewVolume();
        for (int i = 1; i <= 5; ++i) {
            const WORD image = imgAlloc(40, 30, 1);
            // One pixel moves with the record, from x = 5 for the first to x = 25 for the fifth,
            // within the width of 40, so no two images are alike.
            bmpWritePixel(image, i * 5, 5, 250, 1);
            ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image), "sample " + std::to_string(i)}), 1);
            imgFree(image);
        }
        // Taken before the next command, because the new archive becomes the active one.
        sourceDoc = &active();
        // The last argument is -1 here and leaves the new archive empty.
        // NewArchiveFromTheActiveOneHoldsTheSelection passes 1 instead and gets the selected
        // records.
        ASSERT_EQ(runCommand(&arcCmdNewArchive, {"Target", folder("db2"), folder("images2"), std::string(), -1L}), 1);
        targetDoc = &active();
        targetFile = folder("db2") + "/Target.oar";
        fs::create_directories(folder("images2"));
        // The folder in which the copies wait. Tests set the free space reported for this path and
        // expect the folder to be gone after a run.
        work = CArcUtil::JoinPath(CArcUtil::PrivateTempDirectory(), arcUtil().GetString(3790).c_str());
    }
    void TearDown() override {
        // The pretended free space is not tied to the fixture's lifetime, so it is taken back
        // here, whether or not the test had set one.
        winSetFreeSpaceOf(work.c_str(), WIN_REAL_FREE_SPACE);
        ArchiveTest::TearDown();
        unsetenv("TMPDIR");
    }
    // Both archives get the user field "Stain" (the target's under
    // targetName, of targetType), the source's records the stains given;
    // both are opened again, the source last (active).
    void addStainField(const std::string& targetName, int targetType, const std::vector<std::string>& stains) {
        // The shell changes the database files directly, so both archives are closed first and
        // read the new field when openBoth opens them.
        arcCloseAllArchives();
        // The row that declares the field in the archive file. The fixed id 100 lets
        // DifferentStructuresAskFirstAndNoCopiesWithout delete it again.
        const auto field = [](const std::string& name, int type) {
            return "insert into fields (id, Name, \"group\", Type, \"default\", attributes) values (100, '" + name +
                   "', 2, " + std::to_string(type) + ", '', 0);";
        };
        // The matching column in the records file. Type 10 becomes a text column and any other
        // type, such as the 4 used below, an integer one.
        const auto column = [](const std::string& name, int type) {
            return "alter table images add column \"" + name + "\" " +
                   (type == 10 ? "VARCHAR ZEROLENGTH(50)" : "INTEGER") + ";";
        };
        // The column has to exist before the updates run. Stain i goes to record i + 1, so {"HE",
        // "PAS"} fills records 1 and 2 and leaves the other three without a value.
        std::string values = column("Stain", 10);
        for (size_t i = 0; i < stains.size(); ++i)
            values += "update images set Stain = '" + stains[i] + "' where \"Record ID\" = " +
                      std::to_string(i + 1) + ";";
        // A field lives in two places, its declaration in the .oar file and its values in the
        // _Records.orr file, so each archive needs both changes.
        sqliteShell(folder("db") + "/Source.oar", field("Stain", 10));
        sqliteShell(folder("db") + "/Source_Records.orr", values);
        sqliteShell(targetFile, field(targetName, targetType));
        sqliteShell(folder("db2") + "/Target_Records.orr", column(targetName, targetType));
        openBoth();
    }
    void openBoth() {
        // Closing the archives makes the earlier pointers useless, so both are set anew. The order
        // matters: the archive opened last is the active one.
        ASSERT_NE(targetDoc = arcOpenArchive(targetFile), nullptr);
        ASSERT_NE(sourceDoc = arcOpenArchive(sourceFile), nullptr);
    }
    // Selects the source's records at these positions, in this order.
    void select(const std::vector<int>& positions) {
        CArcDoc& source = *sourceDoc;
        // Requeried without a filter, so that positions count from 0 over all records: position 3
        // is the record with ID 4.
        ASSERT_TRUE(source.Requery(nullptr, false));
        // The first call replaces any earlier selection and the later ones add to it, so a test
        // can select twice, as {0, 2} and then {4}.
        source.SelectRecords(positions.front(), true, true);
        for (size_t i = 1; i < positions.size(); ++i) source.SelectRecords(positions[i], false, true);
        // The selection has to keep the given order, since the copies get their record IDs in that
        // order.
        ASSERT_EQ(source.Selection().Selected(), positions);
    }
    // The documents folder of a record, on its volume.
    static std::string documentsFolder(CArcDoc& doc, int record) {
        std::string volume;
        // The record's folder is relative to its volume, so the volume's location is looked up
        // first. A failed lookup fails the test, but a path is still returned.
        EXPECT_EQ(CArcImgFiles::HandleGetSafeVolLocation(&volume, &doc, record), 0);
        return CArcUtil::JoinPath(volume, CArcImgFiles::GetRecordFolder(doc.ArchiveId(), &doc, record, true).c_str());
    }
    std::string targetRows(const std::string& columns) const {
        // Sorted by record ID to make the expected text fixed. The shell puts "|" between columns
        // and ends each row with a line break, and an empty value leaves nothing between the bars.
        return sqliteShell(folder("db2") + "/Target_Records.orr",
                           "select " + columns + " from images order by \"Record ID\"");
    }
    std::string sourceFile, targetFile, work;
    // Both pointers hold only until arcCloseAllArchives. openBoth or arcOpenArchive has to supply
    // new ones before the next use.
    CArcDoc* sourceDoc = nullptr;
    CArcDoc* targetDoc = nullptr;
};

// The copy hook notes how many image files wait in the temporary folder
// whenever the target files one of them.
std::string g_work;
// One entry for each image filed, in order. It outlives a test, so it is cleared before the hook
// is joined.
std::vector<int> g_waiting;
HHOSAHOOK g_counter;
LRESULT countWaiting(LPARAM record) {
    // Counted before the call is passed on, so the file being filed is still among those waiting.
    g_waiting.push_back(imageFilesBelow(g_work));
    return menuCallNextHook(g_counter, record);
}

}  // namespace

// With equal fields the values are taken over and the files are filed anew under the target's own
// archive ID. "Source Archive" stays empty, unlike in records that keep their files.
TEST_F(CopyRecords, SameStructureCopiesValuesAndFilesWithoutAsking) {
    addStainField("Stain", 10, {"HE", "PAS", "Giemsa", "HE", "Gram"});
    select({0, 3});
    // The target has no volume yet, so its first filed image brings up the new-volume question.
    acceptNewVolume();
    boxes.clear();
    ASSERT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), 0) << testing::PrintToString(boxes);
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    // New records of the target with the values of the sources, and image
    // files of their own in its volume.
    EXPECT_EQ(targetRows("\"Record ID\", \"Record Name\", Stain, \"Source Archive\""),
              "1|sample 1|HE|\n2|sample 4|HE|\n");
    const std::string id = targetDoc->ArchiveId();
    for (int record : {1, 2}) {
        std::string image;
        // The image file is looked up for the current record, so the target is moved there first.
        // Record IDs start at 1 and positions at 0.
        ASSERT_EQ(dbMoveTo(targetDoc->Images(), record - 1), 0);
        ASSERT_EQ(CArcImgFiles::GetImageFile(&image, targetDoc, record, 1, false), 0);
        // A result of 0 from rfind with start 0 means that the path begins with the target's image
        // folder.
        EXPECT_EQ(image.rfind(folder("images2"), 0), 0u) << image;
        EXPECT_EQ(fs::path(image).filename(), id + "f" + std::to_string(record) + ".tif");
    }
    EXPECT_EQ(sqliteShell(folder("db2") + "/Target_Thumbs1.ort", "select count(*) from Thumbnails1"), "2\n");
    EXPECT_FALSE(fs::exists(work)) << "the temporary folder is removed";
}

// A field that differs in name or in type makes the structures differ. The third case has the same
// difference as the second, but with warnings off the question is not shown and counts as answered
// with No.
TEST_F(CopyRecords, DifferentStructuresAskFirstAndNoCopiesWithout) {
    struct Case {
        const char* what;
        std::string targetName;
        int targetType;
        bool warnings;
    };
    const Case cases[] = {{"another name", "Staining", 10, true},
                          {"another type", "Stain", 4, true},
                          {"warnings off answer No", "Stain", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addStainField(c.targetName, c.targetType, {"HE"});
        select({0});
        boxes.clear();
        // An answer is queued only where a box is expected, so none is left over for a later
        // question.
        if (c.warnings) answers = {IDNO};
        utlEnableWarnings(c.warnings);
        EXPECT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), kCopyStructureDeclined);
        // Switched on again before anything is checked, because the setting would outlast this
        // case.
        utlEnableWarnings(true);
        EXPECT_EQ(boxes, c.warnings ? std::vector<std::string>{"The two archives have different fields. Copy the "
                                                               "records through the record-entry dialog?"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(targetRows("count(*)"), "0\n");
        // Every pass adds field 100 and its columns again, so they are removed from both archives
        // first. The archives are closed for this, as in addStainField.
        arcCloseAllArchives();
        // Back to the target without the field.
        sqliteShell(targetFile, "delete from fields where id = 100;");
        sqliteShell(folder("db2") + "/Target_Records.orr", "alter table images drop column \"" + c.targetName + "\";");
        sqliteShell(folder("db") + "/Source.oar", "delete from fields where id = 100;");
        sqliteShell(folder("db") + "/Source_Records.orr", "alter table images drop column Stain;");
    }
}

// Yes leads to the record-entry dialog instead of a direct copy. The selected record 2 holds the
// stain "PAS", yet the new record's "Staining" stays empty.
TEST_F(CopyRecords, DifferentStructuresCopyThroughTheRecordEntryDialogOnYes) {
    addStainField("Staining", 10, {"HE", "PAS"});
    select({1});
    answers = {IDYES};
    // The record-entry dialog and the target's volume dialogs take what
    // they propose.
    answerEachDialog = [](HWND) { return IDOK; };
    EXPECT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), 0) << testing::PrintToString(boxes);
    // One selected record brings up the dialog once.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "New Record"), 1) << testing::PrintToString(shown);
    // A new record with an image file of its own; the source's values are
    // not taken over into the other fields.
    EXPECT_EQ(targetRows("\"Record ID\", Staining, \"Source Archive\""), "1||\n");
    // Equal sizes show that a full image arrived, not just a record.
    EXPECT_EQ(largestImageBelow(folder("images2")), largestImageBelow(folder("images")));
}

TEST_F(CopyRecords, RoomForTwoImagesFilesFiveRecordsInThreeBatches) {
    select({0, 1, 2, 3, 4});
    // The largest file serves as the unit, so that room for two images is room for any two of the
    // five.
    const uint64_t image = largestImageBelow(folder("images"));
    ASSERT_GT(image, 0u);
    // Two and a half images of room: two fit and a third does not, which splits five records into
    // batches of 2, 2 and 1.
    winSetFreeSpaceOf(work.c_str(), kSpare + 2 * image + image / 2);
    g_work = work;
    g_waiting.clear();
    g_counter = menuSetHook(ARC_HOOK_COPY_FILE, &countWaiting);
    acceptNewVolume();
    EXPECT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), 0) << testing::PrintToString(boxes);
    menuRemoveHook(g_counter);
    // Copies stay in the temporary folder until their whole batch is filed. Both filings of a full
    // batch therefore see 2 files, and the single one of the last batch sees 1.
    EXPECT_EQ(g_waiting, (std::vector<int>{2, 2, 2, 2, 1}));
    EXPECT_EQ(targetRows("\"Record ID\", \"Record Name\""),
              "1|sample 1\n2|sample 2\n3|sample 3\n4|sample 4\n5|sample 5\n");
    EXPECT_FALSE(fs::exists(work));
}

// Escape takes effect between batches here: the two records already filed stay, and the other
// three are not begun in the target.
TEST_F(CopyRecords, EscapeInTheSecondBatchKeepsTheFirst) {
    select({0, 1, 2, 3, 4});
    const uint64_t image = largestImageBelow(folder("images"));
    winSetFreeSpaceOf(work.c_str(), kSpare + 2 * image + image / 2);
    // Escape goes down as the first batch's last image is filed.
    static int filed;
    // The hook takes a plain function, so its lambda cannot capture. The counter is static for
    // that reason and is reset by hand.
    filed = 0;
    g_counter = menuSetHook(ARC_HOOK_COPY_FILE, [](LPARAM record) -> LRESULT {
        // With two images in a batch, the second filing is the last of the first batch.
        if (++filed == 2) winSetKeyDown(VK_ESCAPE, true);
        return menuCallNextHook(g_counter, record);
    });
    acceptNewVolume();
    EXPECT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), -1);
    menuRemoveHook(g_counter);
    // The key state is global and would cut short later runs if it stayed down.
    winSetKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(filed, 2);
    EXPECT_EQ(targetRows("\"Record ID\", \"Record Name\""), "1|sample 1\n2|sample 2\n");
    EXPECT_FALSE(fs::exists(work));
}

TEST_F(CopyRecords, NoRoomForOneRecordAsksToRetryOrCancel) {
    select({0, 1});
    // Only the spare room is left, so not even the first record fits.
    winSetFreeSpaceOf(work.c_str(), kSpare);
    // Retry measures the room again, which has not changed, so the same box comes a second time.
    // Cancel then ends the run.
    answers = {IDRETRY, IDCANCEL};
    EXPECT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), kCopyNoRoom);
    const std::string text = "There is not enough room in the temporary directory " + work + ".";
    EXPECT_EQ(boxes, (std::vector<std::string>{text, text}));
    EXPECT_EQ(targetRows("count(*)"), "0\n");
    EXPECT_FALSE(fs::exists(work));
}

TEST_F(CopyRecords, RecordsThatKeepTheirFilesMapTheVolumeOnce) {
    // The second flag states that the structures agree, and the first leaves the image files where
    // they are.
    const int recordsOnly = kCopyRecordsOnly | kCopySameStructure;
    select({0, 2});
    ASSERT_EQ(arcCopyRecords(sourceDoc, targetDoc, recordsOnly), 0) << testing::PrintToString(boxes);
    // A second run into the same target has to find the volume mapped by the first and must not
    // add another row for it.
    select({4});
    ASSERT_EQ(arcCopyRecords(sourceDoc, targetDoc, recordsOnly), 0) << testing::PrintToString(boxes);
    const std::string volumes = "select VolumeID, VolumeName, VolumeLabel from Volumes";
    EXPECT_EQ(sqliteShell(targetFile, volumes), sqliteShell(sourceFile, volumes));
    EXPECT_EQ(sqliteShell(targetFile, "select count(*) from Volumes"), "1\n");
    // The copies name the source's archive ID, their record there and the source's own image file,
    // so target records 1 to 3 point to source records 1, 3 and 5.
    const std::string id = sourceDoc->ArchiveId();
    EXPECT_EQ(targetRows("\"Record Name\", \"Source Archive\", \"Source Record\", \"Volume ID\", \"Image File\""),
              "sample 1|" + id + "|1|1|" + id + "f1.tif\nsample 3|" + id + "|3|1|" + id + "f3.tif\nsample 5|" + id +
                  "|5|1|" + id + "f5.tif\n");
    // Nothing was placed in the target's image directory.
    EXPECT_EQ(largestImageBelow(folder("images2")), 0u);
}

TEST_F(CopyRecords, AttachedDocumentsComeAlong) {
    // The second record has two documents in its documents folder.
    CArcDoc& source = *sourceDoc;
    const std::string documents = documentsFolder(source, 2);
    fs::create_directories(documents);
    std::ofstream(documents + "/notes.txt") << "stained at 9";
    std::ofstream(documents + "/protocol.csv") << "step,minutes\nfix,10\n";
    // The column's name is taken from the archive by field number. This field holds the number of
    // attached documents.
    const std::string count = source.GetFieldName(11, true);
    int found = 0;
    ASSERT_EQ(dbFindFirst(source.Images(), "[Record ID] = 2", &found), 0);
    ASSERT_EQ(found, 1);
    // The record has to be current before it is opened for editing, and the new value is stored
    // only by dbUpdateRec.
    ASSERT_EQ(dbEditRec(source.Images()), 0);
    ASSERT_EQ(dbSetField(source.Images(), count.c_str(), 2), 0);
    ASSERT_EQ(dbUpdateRec(source.Images()), 0);
    select({1});
    acceptNewVolume();
    ASSERT_EQ(arcCopyRecords(sourceDoc, targetDoc, kCopyDroppedRecords), 0) << testing::PrintToString(boxes);
    const std::string copied = documentsFolder(*targetDoc, 1);
    EXPECT_EQ(copied.rfind(folder("images2"), 0), 0u) << copied;
    std::vector<std::string> names;
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    for (const auto& entry : fs::directory_iterator(copied)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "protocol.csv"}));
    const std::string columns = "\"Record Name\", \"" + count + "\", \"" + source.GetFieldName(16, true) + "\"";
    // Field 16 holds the documents' total size. The two files have 12 and 20 bytes, so the
    // expected row is "sample 2|2|32".
    const uintmax_t bytes = fs::file_size(documents + "/notes.txt") + fs::file_size(documents + "/protocol.csv");
    EXPECT_EQ(targetRows(columns), "sample 2|2|" + std::to_string(bytes) + "\n");
}

TEST_F(CopyRecords, NewArchiveFromTheActiveOneHoldsTheSelection) {
    // SetUp leaves the target active. Opening an archive that is open already returns the same
    // document and brings it to the front.
    ASSERT_EQ(arcOpenArchive(sourceFile), sourceDoc) << "the source becomes the active archive";
    select({1, 3});
    ASSERT_EQ(runCommand(&arcCmdNewArchive, {"Selection", folder("db3"), folder("images3"), std::string(), 1L}), 1)
        << testing::PrintToString(boxes);
    CArcDoc& made = active();
    EXPECT_TRUE(made.IsReadOnly());
    EXPECT_EQ(made.RecordCount(), 2);
    // The records name their source archive and source record, as those copied with
    // kCopyRecordsOnly do.
    const std::string id = sourceDoc->ArchiveId();
    EXPECT_EQ(sqliteShell(folder("db3") + "/Selection_Records.orr",
                          "select \"Record Name\", \"Source Archive\", \"Source Record\" from images order by 1"),
              "sample 2|" + id + "|2\nsample 4|" + id + "|4\n");
    // Its file has the read-only attribute, which binds the administrator
    // too: opened again, the archive is read-only once more.
    const std::string file = folder("db3") + "/Selection.oar";
    EXPECT_TRUE(CArcUtil::HasReadOnlyAttribute(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The permission bits are examined because an attempt to write would tell nothing when the
    // tests run as administrator.
    EXPECT_EQ(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
    // Closed and opened again, so that the read-only state has to come from the file and not from
    // the document in memory.
    arcCloseAllArchives();
    CArcDoc* reopened = arcOpenArchive(file);
    ASSERT_NE(reopened, nullptr) << testing::PrintToString(boxes);
    EXPECT_TRUE(reopened->IsReadOnly());
    EXPECT_EQ(reopened->RecordCount(), 2);
    arcCloseAllArchives();
    EXPECT_EQ(sqliteShell(folder("db3") + "/Selection_Records.orr", "select count(*) from images"), "2\n");
}
