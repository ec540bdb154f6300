// Choosing the volume of moved files: the volume size and room tests, the
// silent next volume when one is full, and a move across a full volume.
#include <filesystem>
#include <fstream>

#include "file_buffer.h"
#include "archive/selection.h"
#include "archive_fixture.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// The 64-bit type carries over to products: 4095 * kMB is 4293918720, more than a 32-bit int can
// hold.
constexpr int64_t kMB = 1048576;

// Fills a directory with one file of exactly bytes bytes, the last block being cut to what is
// left; 2 MB takes 32 whole blocks. The stream closes on return, so the full size is on disk when
// a test goes on to choose a volume.
void fill(const std::string& directory, int64_t bytes) {
    fs::create_directories(directory);
    std::ofstream out(directory + "/filler.bin", std::ios::binary);
    const std::string block(65536, 'x');
    for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(left, block.size())));
}

// Gives each test an archive with one page filed, and in first the directory of the volume it went
// to. That directory is also the archive's image directory setting, which the choice falls back
// on.
class VolumeChoice : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Vol");
        image = imgAlloc(24, 16, 1);
        int id = -1;
        // Set up before the filing, since a new archive's first page needs a volume to be made.
        acceptNewVolume();
        ASSERT_EQ(arcFileBuffer(&active(), image, "", &id), 0);
        ASSERT_TRUE(active().Requery(nullptr, false));
        // The first volume: where the archive's files go now.
        std::string name;
        int32_t volumeId = -1;
        // first goes in empty and comes back as the directory chosen; a result of 1 means a volume
        // was found.
        ASSERT_EQ(active().Volumes().ChooseInsertVolume(&active(), &first, 0, false, &volumeId, &name), 1);
        ASSERT_TRUE(active().Settings().SetImageDirectory(first));
    }
    void TearDown() override {
        imgFree(image);
        ArchiveTest::TearDown();
    }
    // The directory of the archive's volume number n, derived from first. Tests pass the volume
    // count plus one to foretell where the next volume will be made.
    std::string nextVolume(int n) const {
        return CArcUtil::GetVolumeDirName(first, active().ArchiveId(), n);
    }

    WORD image = 0xFFFF;
    std::string first;
};

TEST_F(VolumeChoice, FilesLargerThanAVolumeAreRefused) {
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Settings().SetVolumeSize(1));
    answers = {IDOK, IDOK};
    std::string directory = first;
    // Both calls are refused against a volume size of 1 MB, for different reasons: here the 2 MB
    // to place are too much, while below half a megabyte would fit but the 2 MB given as the fifth
    // argument do not. Each has its own message.
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, 2 * kMB, &doc, false, -1, nullptr), 2);
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, kMB / 2, &doc, false, 2 * kMB, nullptr), 2);
    EXPECT_EQ(boxes, (std::vector<std::string>{"The files are larger than a whole volume of this archive.",
                                                "The files to copy are larger than a whole volume of the target archive."}));
    EXPECT_EQ(directory, first);
}

TEST_F(VolumeChoice, VolumeSizesAreNeverCutTo32Bits) {
    CArcDoc& doc = active();
    // 4096 megabytes are 2^32 bytes.
    ASSERT_TRUE(doc.Settings().SetVolumeSize(4096));
    std::string directory = first;
    int32_t id = -1;
    // Cut to 32 bits, the volume size would become 0 bytes; kept whole, it leaves 1 MB beside
    // these files for the page already there.
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, 4095 * kMB, &doc, false, -1, &id), 1);
    EXPECT_EQ(directory, first);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(VolumeChoice, NoRoomOnTheDiskIsReported) {
    CArcDoc& doc = active();
    // A size of 0 sets no volume limit, so the 2^60 bytes can only fail for lack of disk room.
    ASSERT_TRUE(doc.Settings().SetVolumeSize(0));
    std::string directory = first;
    const int64_t huge = int64_t{1} << 60;
    answers = {IDOK};
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, huge, &doc, false, -1, nullptr), 2);
    EXPECT_EQ(boxes, std::vector<std::string>{"There is not enough room for the files in " + first + "."});
    // With warnings off nothing is asked or shown.
    utlEnableWarnings(FALSE);
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, huge, &doc, false, -1, nullptr), 2);
    utlEnableWarnings(TRUE);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(VolumeChoice, AFullVolumeIsFollowedByANewOne) {
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Settings().SetVolumeSize(2));
    // The filler alone reaches the 2 MB limit, so even 1000 bytes no longer fit.
    fill(first, 2 * kMB);
    const int before = doc.Volumes().Count();
    std::string directory = first;
    int32_t id = -1;
    answers = {IDOK};
    ASSERT_EQ(doc.Volumes().ChooseTargetVolume(&directory, 1000, &doc, true, -1, &id), 1);
    EXPECT_EQ(directory, nextVolume(before + 1));
    std::string name, label;
    ASSERT_TRUE(CArcVolumes::ReadMarker(directory, &name, &label));
    // The id returned, the marker on disk and the archive's own list must all mean the same
    // volume.
    EXPECT_EQ(id, doc.Volumes().FindVolumeIdByLabel(label));
    EXPECT_GT(id, 0);
    EXPECT_EQ(doc.Volumes().Count(), before + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The new volume '" + name + "' was made in " + directory + ".");
    // Remembered: the next volume is where the archive's files go now.
    EXPECT_TRUE(arcIsArchiveImageDirectory(directory, &doc));

    // Quietly, when the profile asks for it.
    appWriteProfileInt("Database", "SilentCopy", 1, 1);
    // Fills the volume just made, so the next choice starts from there and has to make number
    // before + 2. The box count stays at 1, from the first call.
    fill(directory, 2 * kMB);
    std::string again = directory;
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&again, 1000, &doc, false, -1, nullptr), 1);
    EXPECT_EQ(again, nextVolume(before + 2));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(VolumeChoice, TheNextVolumeMustNotBeOneAlready) {
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Settings().SetVolumeSize(2));
    fill(first, 2 * kMB);
    // Someone made the next volume's directory a volume before us.
    const std::string next = nextVolume(doc.Volumes().Count() + 1);
    fs::create_directories(next);
    std::string label;
    ASSERT_TRUE(doc.Volumes().WriteMarker(next, "Stray", doc.ArchiveId(), &label));
    std::string directory = first;
    answers = {IDOK};
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, 1000, &doc, false, -1, nullptr), 2);
    EXPECT_EQ(boxes, std::vector<std::string>{"No new volume could be made in " + next +
                                              ": the directory is a volume already."});
    // A refused choice leaves the caller's directory untouched.
    EXPECT_EQ(directory, first);
}

TEST_F(VolumeChoice, AFullDirectoryOutsideTheSettingFallsBackToIt) {
    CArcDoc& doc = active();
    ASSERT_TRUE(doc.Settings().SetVolumeSize(2));
    // This directory is over the limit and is not the archive's setting, whereas first holds just
    // one small page and still has room.
    const std::string elsewhere = folder("elsewhere");
    fill(elsewhere, 3 * kMB);
    const int before = doc.Volumes().Count();
    std::string directory = elsewhere;
    int32_t id = -1;
    EXPECT_EQ(doc.Volumes().ChooseTargetVolume(&directory, 1000, &doc, false, -1, &id), 1);
    // The archive's own volume is taken as it is: nothing is made.
    EXPECT_EQ(directory, first);
    EXPECT_EQ(doc.Volumes().Count(), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(VolumeChoice, AMoveContinuesOnTheNextVolume) {
    CArcDoc& doc = active();
    // With the page from SetUp, three pages are filed to be moved.
    for (int i = 0; i < 2; ++i) {
        int id = -1;
        ASSERT_EQ(arcFileBuffer(&doc, image, "", &id), 0);
    }
    ASSERT_TRUE(doc.Requery(nullptr, false));
    // The target volume is full.
    std::string target = folder("target"), name;
    int32_t targetId = -1;
    fs::create_directories(target);
    acceptNewVolume();
    ASSERT_EQ(doc.Volumes().ChooseInsertVolume(&doc, &target, 0, false, &targetId, &name), 1);
    // Without this the full target would not be the archive's setting, and the move would fall
    // back to first instead of going on to a new volume.
    ASSERT_TRUE(doc.Settings().SetImageDirectory(target));
    ASSERT_TRUE(doc.Settings().SetVolumeSize(2));
    fill(target, 2 * kMB);
    // Counted after target has become a volume, so before + 1 is the number of the one that
    // follows it.
    const int before = doc.Volumes().Count();
    doc.SetCurrentPosition(0);
    // The two calls together select everything from the first record to the last; the loop below
    // relies on no record being left out.
    doc.SelectRecords(0, true, true);
    doc.SelectRecords(doc.RecordCount() - 1, false, false);
    answerWhenEmpty = IDOK;
    ASSERT_EQ(doc.Selection().MoveFiles(target), 1);
    const std::string next = CArcUtil::GetVolumeDirName(target, doc.ArchiveId(), before + 1);
    ASSERT_TRUE(active().Requery(nullptr, false));
    for (int p = 0; p < doc.RecordCount(); ++p) {
        char path[261] = {};
        ASSERT_EQ(dbMoveTo(doc.Images(), p), 0);
        ASSERT_EQ(dbGetField(doc.Images(), doc.GetFieldName(25, true).c_str(), path, 261), 0);
        // rfind from position 0 tests only the start of the path, so this says the file lies under
        // next.
        EXPECT_EQ(std::string(path).rfind(next, 0), 0u) << path;
        EXPECT_TRUE(fs::exists(path));
    }
    // The small pages share one new volume; a count any higher would mean that one was made for
    // each file.
    EXPECT_EQ(doc.Volumes().Count(), before + 1);
}

}  // namespace
