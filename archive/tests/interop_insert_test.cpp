// Images inserted as records: their files in the record folders, their
// thumbnails (checked with ImageMagick) and the database links written
// into them, followed back to the record.
#include <filesystem>

#include "archive/links.h"
#include "archive_fixture.h"
#include "commands.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "record_files.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

namespace {

// Buffers put into the list are freed in TearDown() before the base class takes the archive down,
// so tests never free them by hand.
class Insertion : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Photos");
        // Each test inserts into the new archive: its first volume.
        acceptNewVolume();
    }
    void TearDown() override {
        for (WORD b : buffers) imgFree(b);
        ArchiveTest::TearDown();
    }
    // An RGB image of the size with a diagonal gradient.
    WORD makeImage(int width, int height) {
        const WORD b = imgAlloc(width, height, 3);
        // 0xFFFF is the number that stands for no buffer.
        EXPECT_NE(b, 0xFFFF);
        buffers.push_back(b);
        // Every seventh row and column is enough for a gradient. At x = 140, y = 140 the value is
        // 280 % 256 = 24, shifted into the second byte of the colour.
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7) bmpWritePixel(b, x, y, static_cast<DWORD>((x + y) % 256) << 8, 1);
        return b;
    }
    std::string file;
    std::vector<WORD> buffers;
};

}  // namespace

TEST_F(Insertion, RecordFileThumbnailAndLink) {
    CArcDoc& doc = active();
    const WORD image = makeImage(1000, 500);
    answers = {};
    ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image), std::string("Sample")}), 1)
        << testing::PrintToString(boxes);
    ASSERT_EQ(doc.RecordCount(), 1);

    // The volume made in the image directory, the record's folders below it.
    const std::string volume = folder("images") + "/" + doc.ArchiveId() + "_Vol1/";
    // Record 1 lies three folders deep, and its name is the archive's id followed by "f1" and the
    // extension.
    const std::string recordFile =
        volume + "Archive " + doc.ArchiveId() + "/d00/d00/d00/" + doc.ArchiveId() + "f1.tif";
    EXPECT_TRUE(std::filesystem::exists(recordFile)) << recordFile;
    EXPECT_TRUE(std::filesystem::exists(volume + "archive.vol"));
    EXPECT_EQ(std::filesystem::file_size(volume + "archive.vol"), 77u);
    const auto identify = orvtest::runTool("identify", {"-format", "%w %h", recordFile});
    EXPECT_EQ(identify.out, "1000 500");

    std::string path;
    int found = 0;
    ASSERT_EQ(dbFindFirst(doc.Images(), "[Record ID] = 1", &found), 0);
    EXPECT_EQ(CArcImgFiles::GetImageFile(&path, &doc, 1, 1, false), 0);
    EXPECT_EQ(path, recordFile);
    char buffer[300] = {};
    int size = sizeof buffer;
    EXPECT_EQ(dbGetImagePath(buffer, &size, 1, 0, 0), 0);
    EXPECT_EQ(std::string(buffer), recordFile);
    size = 10;
    // The buffer still holds the path of the call before, so a changed first byte is what shows
    // that nothing was written. The size goes in as the capacity and comes out as the path's
    // length; the result is 0 either way, so a caller has to compare the size.
    buffer[0] = 'x';
    EXPECT_EQ(dbGetImagePath(buffer, &size, 1, 0, 0), 0);
    EXPECT_EQ(size, static_cast<int>(recordFile.size())) << "a small buffer learns the length";
    EXPECT_EQ(buffer[0], 'x');

    arcCloseAllArchives();
    const std::string db = folder("db");
    // The exact file size is not fixed, so the comparison "> 0" is selected in its place; it gives
    // the 1 that stands before the width.
    EXPECT_EQ(sqliteShell(db + "/Photos_Records.orr",
                          "select \"Record Name\", \"Volume ID\", \"Image File\", \"Image Path\", \"Volume Name\", "
                          "\"Image File Size\" > 0, Width, Height from images"),
              "Sample|1|" + std::filesystem::path(recordFile).filename().string() + "|" + recordFile +
                  "|Photos Volume 1|1|1000|500\n");
    EXPECT_EQ(sqliteShell(file, "select VolumeID, VolumeName from Volumes"), "1|Photos Volume 1\n");
    const std::string thumb = folder("thumb.jpg");
    sqliteShell(db + "/Photos_Thumbs1.ort", "select writefile('" + thumb + "', Thumbnail) from Thumbnails1");
    const auto t = orvtest::runTool("identify", {"-format", "%w %h", thumb});
    // 1000 x 500 is fitted to a long side of 128: 128 * 500 / 1000 = 64.
    EXPECT_EQ(t.out, "128 64") << t.err;
}

TEST_F(Insertion, LinkTravelsWithTheSavedImageAndLeadsBack) {
    CArcDoc& doc = active();
    const WORD image = makeImage(300, 200);
    // Records named by the name template: the image's title and the record id.
    ASSERT_TRUE(doc.Settings().SetColumn3687(1));
    imgSetPropStr(image, 1, "Photos");
    // One buffer is inserted three times, and each insertion writes its own link over the last, so
    // the link names record 3 afterwards.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image)}), 1);
    ASSERT_EQ(doc.RecordCount(), 3);
    tagDBLINK link{};
    ASSERT_EQ(dbGetImageDatabaseLink(image, &link, sizeof link), 1);
    EXPECT_EQ(static_cast<uint32_t>(link.size), 538u);
    EXPECT_EQ(static_cast<uint32_t>(link.recordId), 3u);
    EXPECT_EQ(std::string(link.archiveId), doc.ArchiveId());
    EXPECT_EQ(std::string(link.databasePath), file);
    // One byte less than the 538 of the structure is refused outright; the link is not copied in
    // part.
    EXPECT_EQ(dbGetImageDatabaseLink(image, &link, 537), 0) << "a short buffer reads nothing";

    const std::string copy = folder("copy.tif");
    ASSERT_TRUE(imgSave(image, copy.c_str(), TIF_COMPRESSION_LOSSLESS));
    // A separate buffer is loaded from the copy, so the link found in it can only have come
    // through the file.
    const WORD other = imgAlloc(1, 1, 1);
    buffers.push_back(other);
    ASSERT_TRUE(imgLoad(other, copy.c_str()));
    tagDBLINK loaded{};
    ASSERT_EQ(dbGetImageDatabaseLink(other, &loaded, sizeof loaded), 1);
    EXPECT_EQ(static_cast<uint32_t>(loaded.recordId), 3u);

    // Back at the first record, the link leads to record 3 again.
    ASSERT_EQ(dbGotoRecord("[Record ID] = 1"), 1);
    EXPECT_EQ(dbGetCurrentRecordPosition(), 0);
    EXPECT_EQ(dbGotoImageLinkedRecord(other), 1);
    EXPECT_EQ(dbGetCurrentRecordPosition(), 2);
    EXPECT_EQ(doc.GetCurrentRecordId(2), 3);
    // Three results have to be told apart: 1 for a record found, -1404 when no record matches, and
    // 0 when the condition itself is not accepted, as in the next line.
    EXPECT_EQ(dbGotoRecord("[Record ID] = 99"), -1404);
    EXPECT_EQ(dbGotoRecord("1=1) or (1=1"), 0) << "one condition only";
    // A record's name comes from the name format: "%n %i" by default.
    int found = 0;
    ASSERT_EQ(dbFindFirst(doc.Images(), "[Record ID] = 2", &found), 0);
    char name[64] = {};
    ASSERT_EQ(dbGetField(doc.Images(), "Record Name", name, 64), 0);
    EXPECT_STREQ(name, "Photos 2");
}

TEST_F(Insertion, LinkToAnUnknownArchiveIsFollowedOnlyWhenTheUserAgrees) {
    const WORD image = makeImage(20, 20);
    ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image)}), 1);
    // Closed first, so that the files copied below are complete.
    arcCloseAllArchives();
    // Copy the archive elsewhere and point the link there.
    const std::string elsewhere = folder("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // The records and thumbnail databases lie beside the archive's main file and have to go with
    // it.
    for (const auto& entry : std::filesystem::directory_iterator(folder("db")))
        std::filesystem::copy_file(entry.path(), elsewhere + "/" + entry.path().filename().string());
    tagDBLINK link{};
    ASSERT_EQ(dbGetImageDatabaseLink(image, &link, sizeof link), 1);
    // The path alone changes; the archive id and the record id in the link stay as the insertion
    // wrote them.
    std::snprintf(link.databasePath, sizeof link.databasePath, "%s/Photos.oar", elsewhere.c_str());
    ASSERT_TRUE(dbSetImageDatabaseLink(image, &link));
    answers = {IDNO};
    // A refusal must leave the link in the image as it is, since the same link is followed again
    // below.
    EXPECT_EQ(dbGotoImageLinkedRecord(image), 0);
    EXPECT_EQ(CArcUtil::GetActiveDoc(), nullptr) << "nothing opened";
    answers = {IDYES};
    EXPECT_EQ(dbGotoImageLinkedRecord(image), 1);
    ASSERT_NE(CArcUtil::GetActiveDoc(), nullptr);
    arcCloseAllArchives();
    // The archive was closed again and no further answer is queued, so the link has to be followed
    // without a question.
    EXPECT_EQ(dbGotoImageLinkedRecord(image), 1) << "once opened, the archive is known";
}
