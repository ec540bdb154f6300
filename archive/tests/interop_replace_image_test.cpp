// A record's image replaced: the same row with the new image's file,
// thumbnail and size, the replacement dates set and the insertion dates
// kept (read back with SQLite's shell, ImageMagick and Pillow).
#include <ctime>
#include <filesystem>

#include "archive_fixture.h"
#include "commands.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "record_files.h"
#include "replace_image.h"

namespace {

// Runs one image replacement against a fresh archive named Swap and checks the outcome from
// outside the engine. The fixture makes the archive and owns the image buffers; its helpers turn
// field numbers into SQL columns and measure the stored thumbnail. The test inserts a record,
// backdates it, replaces its image, then compares row, dates, file and thumbnail with their
// earlier state.
class Replacement : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Swap");
        acceptNewVolume();
    }
    void TearDown() override {
        for (WORD b : buffers) imgFree(b);
        ArchiveTest::TearDown();
    }
    // The buffer stays owned by the fixture and is freed in TearDown, so a test must not free it
    // itself. Every third pixel in both directions gets (x * 5 + y) % 256: at x = 60, y = 0 that
    // is 300 % 256 = 44.
    WORD makeImage(int width, int height, int channels) {
        const WORD b = imgAlloc(width, height, channels);
        EXPECT_NE(b, 0xFFFF);
        buffers.push_back(b);
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) bmpWritePixel(b, x, y, static_cast<DWORD>((x * 5 + y) % 256), 1);
        return b;
    }
    // The column of a system field in SQL.
    std::string column(int field) { return "\"" + active().GetFieldName(field, true) + "\""; }
    std::string records() { return folder("db") + "/Swap_Records.orr"; }
    // Pillow's size of the record's thumbnail.
    std::string thumbnailSize() {
        const std::string thumb = folder("thumb.jpg");
        // The test measures twice through the same path. Without the removal, a failed second
        // export would leave the first picture to be measured again.
        std::filesystem::remove(thumb);
        sqliteShell(folder("db") + "/Swap_Thumbs1.ort",
                    "select writefile('" + thumb + "', Thumbnail) from Thumbnails1 where RecordID = 1");
        return orvtest::runTool(orvtest::kPython,
                                {"-c",
                                 "import sys; from PIL import Image; w, h = Image.open(sys.argv[1]).size; "
                                 "print(w, h, end='')",
                                 thumb})
            .out;
    }

    std::string file;
    std::vector<WORD> buffers;
};

}  // namespace

TEST_F(Replacement, KeepsTheRowAndItsInsertionDatesAndRewritesFileAndThumbnail) {
    CArcDoc& doc = active();
    ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(makeImage(300, 200, 3)), std::string("Kept")}), 1)
        << testing::PrintToString(boxes);
    ASSERT_EQ(doc.RecordCount(), 1);
    std::string recordFile;
    ASSERT_EQ(CArcImgFiles::GetImageFile(&recordFile, &doc, 1, 1, false), 0);
    EXPECT_EQ(orvtest::runTool("identify", {"-format", "%w %h", recordFile}).out, "300 200");
    EXPECT_EQ(thumbnailSize(), "128 85");
    // Insertion dates of long ago, to be kept.
    int found = 0;
    ASSERT_EQ(dbFindFirst(doc.Images(), "[Record ID] = 1", &found), 0);
    ASSERT_EQ(dbEditRec(doc.Images()), 0);
    // A tm counts years from 1900 and months from 0, so 101, 1, 3 is 2001-02-03. The time of day
    // is carried on the day 1899-12-30, hence year -1 and month 11.
    std::tm day{}, time{};
    day.tm_year = 101, day.tm_mon = 1, day.tm_mday = 3;
    time.tm_year = -1, time.tm_mon = 11, time.tm_mday = 30, time.tm_hour = 10, time.tm_min = 20, time.tm_sec = 30;
    ASSERT_EQ(dbSetField(doc.Images(), doc.GetFieldName(20, true).c_str(), &day), 0);
    ASSERT_EQ(dbSetField(doc.Images(), doc.GetFieldName(21, true).c_str(), &time), 0);
    ASSERT_EQ(dbUpdateRec(doc.Images()), 0);
    // column() asks the active archive for names, so both queries are built before
    // arcCloseAllArchives. Fields 31 and 33 are only checked for being non-empty.
    const std::string dates = "select " + column(20) + ", " + column(21) + ", " + column(30) + ", " + column(32) +
                              ", " + column(31) + " <> '', " + column(33) + " <> '' from images";
    const std::string row = "select count(*), " + column(1) + ", Width, Height from images";
    const std::time_t now = std::time(nullptr);
    char today[32] = "";
    std::strftime(today, sizeof today, "%Y-%m-%d 00:00:00", std::localtime(&now));

    const WORD replacement = makeImage(64, 48, 1);
    // The scope object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before dbReplaceImage runs.
    ArcCurrentInsertBufferScope current(replacement);
    const tagARCREPLACEIMAGE request{replacement, 0, 0};
    EXPECT_EQ(dbReplaceImage(&request), kArcReplaceDone) << testing::PrintToString(boxes);
    EXPECT_EQ(doc.RecordCount(), 1);
    arcCloseAllArchives();

    EXPECT_EQ(sqliteShell(records(), row), "1|1|64|48\n");
    EXPECT_EQ(sqliteShell(records(), dates),
              "2001-02-03 00:00:00|1899-12-30 10:20:30|" + std::string(today) + "|" + today + "|1|1\n");
    // recordFile was looked up before the replacement, so the new size at that path shows that the
    // record kept its file name.
    EXPECT_EQ(orvtest::runTool("identify", {"-format", "%w %h", recordFile}).out, "64 48");
    // The small image is scaled up to the 128 pixel width: 64 x 48 doubles to 128 x 96, as 300 x
    // 200 shrank to 128 x 85.
    EXPECT_EQ(thumbnailSize(), "128 96");
}
