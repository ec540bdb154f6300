// The room check before a file is attached to a record: the record's files
// with the new one must fit its volume; a full volume moves the record to
// the next one, and the document follows it there.
#include <filesystem>
#include <fstream>

#include "archive/documents.h"
#include "archive_fixture.h"
#include "file_buffer.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "open_documents.h"
#include "orvtest/orvtest.h"
#include "record_files.h"
#include "win/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kMB = 1048576;

void fill(const std::string& directory, int64_t bytes) {
    fs::create_directories(directory);
    std::ofstream(directory + "/filler.bin", std::ios::binary) << std::string(static_cast<size_t>(bytes), 'x');
}

// Starts a test with one record whose image is already on a volume, that volume's directory in
// first, and a note of 1000 bytes outside the archive waiting to be attached.
class AttachRoom : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Room");
        image = imgAlloc(24, 16, 1);
        // The first insertion into an archive asks for a volume, so the answers must be queued
        // before the image is filed.
        acceptNewVolume();
        ASSERT_EQ(arcFileBuffer(&active(), image, "stained", &id), 0);
        ASSERT_TRUE(active().Requery(nullptr, false));
        std::string name;
        int32_t volumeId = -1;
        // Asks for the volume that insertions now use; its directory is where the record's image
        // went.
        ASSERT_EQ(active().Volumes().ChooseInsertVolume(&active(), &first, 0, false, &volumeId, &name), 1);
        ASSERT_TRUE(active().Settings().SetImageDirectory(first));
        note = folder("outside") + "/note.txt";
        fs::create_directories(folder("outside"));
        orvtest::writeFile(note, std::string(1000, 'n'));
    }
    void TearDown() override {
        // The pretended free space is kept outside the fixture, so it is lifted here to keep it
        // from reaching a later test.
        winSetFreeSpaceOf(first.c_str(), WIN_REAL_FREE_SPACE);
        imgFree(image);
        ArchiveTest::TearDown();
    }
    std::string documentsFolder() {
        std::string documents;
        EXPECT_TRUE(arcRecordDocumentsFolder(&active(), id, &documents));
        return documents;
    }
    // Reads the column from the database file with SQLite's shell. The result ends in a newline,
    // so an empty value comes back as a newline alone.
    std::string recordColumn(const char* column) {
        return sqliteShell(folder("db") + "/Room_Records.orr",
                           std::string("select \"") + column + "\" from images where \"Record ID\" = " +
                               std::to_string(id));
    }

    WORD image = 0xFFFF;
    int id = -1;
    std::string first, note;
};

TEST_F(AttachRoom, NoRoomOnTheRecordsVolumeAttachesNothing) {
    // The record's volume is a small disk: its files take their share, the
    // 1000 bytes of the note do not fit beside them.
    uint64_t used = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first))
        if (entry.is_regular_file()) used += entry.file_size();
    // The record's files and the note need used + 1000 bytes, 500 more than the disk is said to
    // offer.
    winSetFreeSpaceOf(first.c_str(), used + 500);
    answers = {IDOK};
    EXPECT_EQ(dbInsertDocumentFile(note.c_str(), id), -1);
    EXPECT_EQ(boxes, std::vector<std::string>{"There is not enough room for the files in " + first + "."});
    EXPECT_FALSE(fs::exists(documentsFolder() + "/note.txt"));
    EXPECT_EQ(recordColumn("Documents"), "\n") << "the record was never written";
    // With room it goes in.
    winSetFreeSpaceOf(first.c_str(), used + 4 * kMB);
    // The same call with only the space changed, which ties the earlier refusal to the room check.
    EXPECT_EQ(dbInsertDocumentFile(note.c_str(), id), 0);
    EXPECT_EQ(orvtest::readFile(documentsFolder() + "/note.txt"), std::string(1000, 'n'));
    EXPECT_EQ(recordColumn("Documents"), "1\n");
}

TEST_F(AttachRoom, AFullVolumeMovesTheRecordToTheNextWithItsDocument) {
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Settings().SetVolumeSize(2));
    // The filler alone reaches the volume size of 2, so the note cannot fit whatever the image
    // takes.
    fill(first, 2 * kMB);
    const int before = doc.Volumes().Count();
    // Worked out before attaching, while the count is still the old one: with one volume, the next
    // is number 2.
    const std::string next = CArcUtil::GetVolumeDirName(first, doc.ArchiveId(), before + 1);
    std::string image;
    // The path is taken before the move, because afterwards the same call gives the new place and
    // the old file could no longer be checked.
    ASSERT_EQ(CArcImgFiles::GetImageFile(&image, &doc, id, 1, false), 0);
    // rfind with position 0 matches only at the start, so this tests that the path begins with the
    // volume's directory.
    ASSERT_EQ(image.rfind(first, 0), 0u) << image;
    answerWhenEmpty = IDOK;
    EXPECT_EQ(dbInsertDocumentFile(note.c_str(), id), 0) << testing::PrintToString(boxes);
    EXPECT_EQ(doc.Volumes().Count(), before + 1);
    // The record's image and its new document are on the next volume.
    const std::string documents = documentsFolder();
    EXPECT_EQ(documents.rfind(next, 0), 0u) << documents;
    EXPECT_EQ(orvtest::readFile(documents + "/note.txt"), std::string(1000, 'n'));
    // Goes to the record's row again after the move, before its image path is asked for a second
    // time.
    ASSERT_EQ(dbMoveTo(doc.Images(), doc.CurrentPosition()), 0);
    std::string moved;
    ASSERT_EQ(CArcImgFiles::GetImageFile(&moved, &doc, id, 1, false), 0);
    EXPECT_EQ(moved.rfind(next, 0), 0u) << moved;
    EXPECT_TRUE(fs::exists(moved));
    EXPECT_FALSE(fs::exists(image)) << "the old volume keeps nothing of the record";
    EXPECT_EQ(recordColumn("Documents"), "1\n");
}

}  // namespace
