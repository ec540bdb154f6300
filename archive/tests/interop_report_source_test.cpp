// Report sources made from the active archive: a new read-only archive of
// the same structure whose records are copies of the selected ones,
// keeping their files where they are; checked with SQLite's own shell.
#include <sys/stat.h>

#include <filesystem>

#include "archive/report_source.h"
#include "archive_fixture.h"
#include "commands.h"
#include "kpx/buffers.h"
#include "record_files.h"

namespace {

namespace fs = std::filesystem;

// Builds a source archive of three records with the first and third selected, makes reports from
// it, and inspects the resulting files through SQLite and the engine. Creating a report makes it
// the active archive, so a test that needs the source again has to reopen it by its path. The
// tests cover the copied rows and their links back, the thumbnail flag, and the refused calls.
class ReportSource : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        source = createArchive("Source");
        acceptNewVolume();
        for (const char* name : {"first", "second", "third"}) {
            const WORD image = imgAlloc(40, 30, 1);
            // The marked column comes from the name's first letter, so the three images differ:
            // 'f' is 102 and gives 22, 's' gives 35, 't' gives 36, all inside the width of 40.
            bmpWritePixel(image, name[0] % 40, 5, 250, 1);
            ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(image), std::string(name)}), 1);
            imgFree(image);
        }
        CArcDoc& doc = active();
        ASSERT_TRUE(doc.Requery(nullptr, false));
        // Kept now because active() means the report once one is made, while the expected rows and
        // file names need the source's id.
        sourceId = doc.ArchiveId();
        // The first and the third record.
        doc.SetCurrentPosition(0);
        // Positions count from 0 and record IDs from 1, so positions 0 and 2 are records 1 and 3.
        doc.SelectRecords(0, true, true);
        doc.SelectRecords(2, false, true);
        ASSERT_EQ(doc.Selection().Selected(), (std::vector<int>{0, 2}));
    }
    // The directory of a report, made.
    static std::string reportFolder(const std::string& name) {
        const std::string dir = folder(name);
        fs::create_directories(dir);
        return dir;
    }
    std::string source, sourceId;
};

}  // namespace

TEST_F(ReportSource, CopiesOfTheSelectedRecordsReferToTheirSource) {
    const std::string dir = reportFolder("report");
    ASSERT_EQ(dbCreateReportSourceEx("Report", dir.c_str(), 0, 0, 0), 0) << testing::PrintToString(boxes);
    const std::string records = dir + "/Report_Records.orr", sourceRecords = folder("db") + "/Source_Records.orr";
    const std::string columns =
        "select \"Record Name\", \"Source Archive\", \"Source Record\", \"Volume ID\", \"Volume Name\", \"Image File\", "
        "\"Width\" from images order by \"Record ID\"";
    const std::string original = sqliteShell(sourceRecords, columns);
    // Both values are positions of line ends: second closes the first row and third closes the
    // second row.
    const size_t second = original.find('\n'), third = original.find('\n', second + 1);
    // This runs from the volume ID into the start of the image file name, which begins with the
    // source's id. The first row expected is thus first, the id, 1, 1, Source Volume 1, the id
    // followed by f1.tif, and 40.
    const std::string volume = "|1|Source Volume 1|" + sourceId;
    EXPECT_EQ(sqliteShell(records, columns),
              "first|" + sourceId + "|1" + volume + "f1.tif|40\nthird|" + sourceId + "|3" + volume + "f3.tif|40\n")
        << original;
    // In the source itself the Source Archive column is empty, which shows as two bars after the
    // name; only the copies in the report carry a link.
    EXPECT_NE(original.substr(0, second).find("first||"), std::string::npos) << original;
    EXPECT_NE(original.substr(second + 1, third - second).find("second||"), std::string::npos) << original;
    // The source's volume is known to the report under its label.
    EXPECT_EQ(sqliteShell(dir + "/Report.oar", "select VolumeID, VolumeName, VolumeLabel from Volumes"),
              sqliteShell(folder("db") + "/Source.oar", "select VolumeID, VolumeName, VolumeLabel from Volumes"));
    // Each copy has the thumbnail of its source record.
    EXPECT_EQ(sqliteShell(dir + "/Report_Thumbs1.ort", "select RecordID, hex(Thumbnail) from Thumbnails1 order by 1"),
              sqliteShell(folder("db") + "/Source_Thumbs1.ort",
                          "select case RecordID when 3 then 2 else 1 end, hex(Thumbnail) from Thumbnails1 "
                          "where RecordID <> 2 order by 1"));
    EXPECT_EQ(sqliteShell(dir + "/Report.oar", "pragma integrity_check"), "ok\n");

    // The report is the active archive now, read-only, its file too; its
    // records find their images in the source's volume.
    CArcDoc& report = active();
    EXPECT_EQ(report.Paths().GetDatabaseFile(false), dir + "/Report.oar");
    EXPECT_TRUE(report.IsReadOnly());
    EXPECT_EQ(report.RecordCount(), 2);
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/Report.oar").c_str(), &st), 0);
    // Looking at the mode bits gives the same answer when the tests run as root, whom a missing
    // write permission would not stop.
    EXPECT_EQ(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
    // Position 1 is the report's second record, the copy of source record 3, so its file ends in
    // f3.tif although its own ID is 2.
    ASSERT_EQ(dbMoveTo(report.Images(), 1), 0);
    std::string image;
    ASSERT_EQ(CArcImgFiles::GetImageFile(&image, &report, 2, 1, false), 0);
    EXPECT_EQ(fs::path(image).filename(), sourceId + "f3.tif");
    EXPECT_TRUE(fs::exists(image));
    // rfind with start 0 can only match at the beginning, so this checks that the path lies under
    // the source's image folder.
    EXPECT_EQ(image.rfind(folder("images"), 0), 0u) << image;
}

TEST_F(ReportSource, FlagBitZeroLeavesOutTheThumbnails) {
    struct Case {
        int flags;
        const char* thumbnails;
    };
    // Bit 0 alone decides: 1 and 3 leave the thumbnails out, while 2 gives the same count as 0.
    const Case cases[] = {{0, "2\n"}, {1, "0\n"}, {2, "2\n"}, {3, "0\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ASSERT_NE(arcOpenArchive(source), nullptr) << "the source again";
        // Each pass has its own name and directory, since a report that exists already is refused.
        const std::string name = "Report" + std::to_string(c.flags), dir = reportFolder(name);
        ASSERT_EQ(dbCreateReportSourceEx(name.c_str(), dir.c_str(), c.flags, 0, 0), 0);
        EXPECT_EQ(sqliteShell(dir + "/" + name + "_Records.orr", "select count(*) from images"), "2\n");
        EXPECT_EQ(sqliteShell(dir + "/" + name + "_Thumbs1.ort", "select count(*) from Thumbnails1"), c.thumbnails);
    }
    // Without flags, the same as flags 0.
    ASSERT_NE(arcOpenArchive(source), nullptr);
    const std::string dir = reportFolder("plain");
    ASSERT_EQ(dbCreateReportSource("Plain", dir.c_str(), 0, 0), 0);
    EXPECT_EQ(sqliteShell(dir + "/Plain_Thumbs1.ort", "select count(*) from Thumbnails1"), "2\n");
}

TEST_F(ReportSource, RefusedWithoutNameDirectoryOrActiveArchive) {
    const std::string dir = reportFolder("refused");
    EXPECT_EQ(dbCreateReportSourceEx(nullptr, dir.c_str(), 0, 0, 0), -1);
    EXPECT_EQ(dbCreateReportSourceEx("Report", "", 0, 0, 0), -1);
    EXPECT_EQ(dbCreateReportSource("", dir.c_str(), 0, 0), -1);
    // A report that exists already is not made again (the engine's error).
    ASSERT_EQ(dbCreateReportSourceEx("Twice", dir.c_str(), 0, 0, 0), 0);
    // The report just made is active, so the source is opened again for the second attempt to
    // start from the same archive as the first.
    ASSERT_NE(arcOpenArchive(source), nullptr);
    answers = {IDOK};
    EXPECT_EQ(dbCreateReportSourceEx("Twice", dir.c_str(), 0, 0, 0), -1);
    EXPECT_EQ(boxes.size(), 1u);
    // With no archive active, even a valid name and directory are refused.
    arcCloseAllArchives();
    EXPECT_EQ(dbCreateReportSourceEx("Report", dir.c_str(), 0, 0, 0), -1);
    EXPECT_TRUE(fs::exists(dir + "/Twice.oar"));
    // The refused calls named Report must leave no file behind, and the earlier Twice must survive
    // its refused repetition.
    EXPECT_FALSE(fs::exists(dir + "/Report.oar"));
}
