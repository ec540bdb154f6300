// New records through the insertion pipeline: image buffers re-saved with
// the archive's format settings (checked with tiffinfo and ImageMagick),
// files from disk copied as they are (written by Pillow), thumbnails
// decoded by Pillow, and the failures that leave nothing half-made.
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "archive/insertion.h"
#include "archive_fixture.h"
#include "commands.h"
#include "file_buffer.h"
#include "hosa/hooks.h"
#include "insert.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "orvtest/orvtest.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylutil/profile.h"

namespace fs = std::filesystem;

namespace {

// Holds an open archive and the image buffers made for it. A buffer taken through makeImage() is
// freed in TearDown(); one allocated directly with imgAlloc() has to be freed by the test itself.
class Pipeline : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        archive = createArchive("Lab");
        acceptNewVolume();
    }
    void TearDown() override {
        // The insert source is reached through a free function and does not belong to the fixture,
        // so what a test leaves in it is cleared here before the next one starts.
        arcInsertSource().Reset();
        for (WORD b : buffers) imgFree(b);
        ArchiveTest::TearDown();
    }
    WORD makeImage(int width, int height, int bytes = 3) {
        const WORD b = imgAlloc(width, height, bytes);
        buffers.push_back(b);
        // Every third column is written, with (x * 7 + y * 3) % 256: at x = 30, y = 20 that is 270
        // % 256 = 14. The columns between keep what imgAlloc() gave them.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; x += 3) bmpWritePixel(b, x, y, static_cast<DWORD>((x * 7 + y * 3) % 256), 1);
        return b;
    }
    // Writes an image file with Pillow: a 64 x 48 RGB gradient.
    std::string pillowFile(const std::string& name, const std::string& format) {
        const std::string path = folder(name);
        // The format is passed by name because "noextension" and "odd.p-g" give Pillow no
        // extension to choose one by. Red is the column times 4, at most 63 * 4 = 252, so it does
        // not wrap in a uint8.
        const auto r = orvtest::runTool(
            "/usr/bin/python3", {"-c",
                                 "import sys, numpy as np; from PIL import Image\n"
                                 "a = np.zeros((48, 64, 3), np.uint8); a[..., 0] = np.arange(64) * 4; a[..., 1] = 90\n"
                                 "Image.fromarray(a).save(sys.argv[1], format=sys.argv[2])",
                                 path, format});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return path;
    }
    int fileFiles(const std::vector<std::string>& files, int* id) {
        return arcInsertFiles(&active(), files, id, false);
    }
    // The shell's closing newline is part of the result: compare with "0\n", or cut it with
    // trimmed() before using the text as a path.
    std::string query(const std::string& sql) { return sqliteShell(folder("db") + "/Lab_Records.orr", sql); }
    std::string recordPath(int id) {
        return query("select \"Image Path\" from images where \"Record ID\" = " + std::to_string(id)).substr(0, 9999);
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    std::vector<WORD> buffers;
    std::string archive;
};

}  // namespace

TEST_F(Pipeline, ImageBufferIsResavedWithTheArchivesCompressionAndQuality) {
    struct Case {
        WORD fileType, compression, quality;
        const char* extension;
        const char* tiffScheme;  // tiffinfo's compression scheme, or "" for a JPEG file
        int jpegQuality;         // ImageMagick's %Q for JPEG files
    };
    // Compression 2 has to come out as None, just like 0. The quality is checked for the JPEG file
    // alone: the TIFF row with JPEG compression and quality 60 is checked for its scheme, and its
    // jpegQuality of 0 is not read.
    const Case cases[] = {
        {14, 0, 75, ".tif", "None", 0}, {14, 1, 60, ".tif", "JPEG", 0}, {14, 3, 75, ".tif", "AdobeDeflate", 0},
        {14, 2, 75, ".tif", "None", 0}, {32, 0, 40, ".jpg", "", 40},
    };
    // One archive serves all the cases and its settings change while it is open, so an insertion
    // has to use the values set just before it and not those of an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension + std::string(" ") + std::to_string(c.compression));
        CArcDbSettings& settings = active().Settings();
        ASSERT_TRUE(settings.SetColumn3681(c.fileType));
        ASSERT_TRUE(settings.SetColumn3682(c.compression));
        ASSERT_TRUE(settings.SetColumn3683(c.quality));
        int id = -1;
        ASSERT_EQ(arcFileBuffer(&active(), makeImage(120, 80), "buffer", &id), 0) << testing::PrintToString(boxes);
        const std::string path = trimmed(recordPath(id));
        EXPECT_EQ(fs::path(path).extension().string(), c.extension);
        ASSERT_TRUE(fs::exists(path)) << path;
        if (*c.tiffScheme) {
            const std::string info = orvtest::runTool("tiffinfo", {path}).out;
            EXPECT_NE(info.find(std::string("Compression Scheme: ") + c.tiffScheme), std::string::npos) << info;
        } else {
            // ImageMagick estimates the quality from the file's quantization tables. The format
            // string ends without a newline, so the output is compared as it is.
            EXPECT_EQ(orvtest::runTool("identify", {"-format", "%Q", path}).out, std::to_string(c.jpegQuality));
        }
        // The record has to hold the size of the re-saved file on disk, which differs from case to
        // case with the compression.
        EXPECT_EQ(trimmed(query("select \"Image File Size\" from images where \"Record ID\" = " + std::to_string(id))),
                  std::to_string(fs::file_size(path)));
    }
}

TEST_F(Pipeline, FilesFromDiskKeepTheirBytesAndExtensionUnlessResaved) {
    struct Case {
        std::string name, format, extension;
        bool resaveSwitch;
        bool sameBytes;
    };
    const Case cases[] = {
        {"photo.png", "PNG", ".png", false, true},
        {"scan.TIF", "TIFF", ".TIF", false, true},
        {"picture.bmp", "BMP", ".bmp", false, true},
        {"noextension", "PNG", ".tif", false, false},  // no extension: the archive's type
        {"odd.p-g", "PNG", ".tif", false, false},      // not letters and digits only
        {"again.png", "PNG", ".tif", true, false},     // the re-save switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch lives in the profile and not in the archive, so each case writes it, 0 as
        // well as 1.
        appWriteProfileInt("Database", "ResaveInsertedFiles", c.resaveSwitch ? 1 : 0, 3);
        const std::string file = pillowFile(c.name, c.format);
        int id = -1;
        ASSERT_EQ(fileFiles({file}, &id), 0) << testing::PrintToString(boxes);
        const std::string path = trimmed(recordPath(id));
        EXPECT_EQ(fs::path(path).extension().string(), c.extension);
        // The contents are compared to a bool first, so a mismatch prints true or false and not
        // the image bytes. It also proves that the re-saved files really differ from their
        // sources.
        EXPECT_EQ(orvtest::readFile(path) == orvtest::readFile(file), c.sameBytes);
        // The "[0]" picks the first image of the file; identify would print a size for each image
        // it finds.
        const auto size = orvtest::runTool("identify", {"-format", "%w %h", path + "[0]"});
        EXPECT_EQ(size.out, "64 48");
    }
    // The last case leaves the switch at 1, and the profile outlives this archive.
    appWriteProfileInt("Database", "ResaveInsertedFiles", 0, 3);
}

TEST_F(Pipeline, ThumbnailsFitTheArchivesSizeClass) {
    const struct {
        int sizeClass;
        const char* size;
    } cases[] = {{1, "128 96"}, {2, "192 144"}, {3, "256 192"}};
    // The source is 400 x 300, so the long side fills the class and the short one follows at 3/4:
    // 128 * 3/4 = 96, 192 * 3/4 = 144, 256 * 3/4 = 192.
    for (const auto& c : cases) {
        ASSERT_TRUE(active().Settings().SetThumbnailSize(c.sizeClass));
        int id = -1;
        ASSERT_EQ(arcFileBuffer(&active(), makeImage(400, 300), "", &id), 0);
        const std::string thumb = folder("thumb" + std::to_string(id) + ".jpg");
        // writefile() is a function of the sqlite3 shell, not of SQL, and puts the blob on disk
        // unchanged for Pillow to open.
        sqliteShell(
            folder("db") + "/Lab_Thumbs1.ort",
            "select writefile('" + thumb + "', Thumbnail) from Thumbnails1 where RecordID = " + std::to_string(id));
        const auto r = orvtest::runTool(
            "/usr/bin/python3",
            {"-c", "import sys; from PIL import Image; im = Image.open(sys.argv[1]); print(*im.size, end='')", thumb});
        EXPECT_EQ(r.out, c.size) << r.err;
    }
}

TEST_F(Pipeline, Records5000And5001GoToThumbnailDatabases1And2) {
    // The archive's counter of record ids stands at 5000.
    int first = -1;
    ASSERT_EQ(arcFileBuffer(&active(), makeImage(40, 30), "", &first), 0);
    // The counter is changed in the file while the archive is closed; the reopened archive then
    // has to take 5000 from there and not go on from a number in memory.
    arcCloseAllArchives();
    query("update MSysCounters set NextValue = 5000 where TableName = 'images'");
    ASSERT_NE(arcOpenArchive(archive), nullptr);
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        int id = -1;
        ASSERT_EQ(arcFileBuffer(&active(), makeImage(40, 30), "", &id), 0) << testing::PrintToString(boxes);
        ids.push_back(id);
    }
    // NextValue is the id handed out next, not the last one used, so the first new record gets
    // 5000 itself.
    EXPECT_EQ(ids, (std::vector<int>{5000, 5001}));
    arcCloseAllArchives();
    EXPECT_EQ(sqliteShell(folder("db") + "/Lab_Thumbs1.ort", "select RecordID from Thumbnails1"), "1\n5000\n");
    EXPECT_EQ(sqliteShell(folder("db") + "/Lab_Thumbs2.ort", "select RecordID from Thumbnails2"), "5001\n");
}

TEST_F(Pipeline, FailuresLeaveNoRecordNoThumbnailAndNoFile) {
    const WORD image = makeImage(50, 40);
    const WORD fft = imgAlloc(64, 64, 4);
    struct Case {
        const char* what;
        std::function<int()> run;
        std::string message;  // the start of the message shown
        int result;
    };
    // The file of record 1. The read-only case meets the file it plants here only if the refusal
    // before it used up no record id, so the order of the cases matters.
    const std::string target = folder("images") + "/" + active().ArchiveId() + "_Vol1/Archive " + active().ArchiveId() +
                               "/d00/d00/d00/" + active().ArchiveId() + "f1.tif";
    const Case cases[] = {
        {"empty buffer", [&] { return arcFileBuffer(&active(), 0x7FF0, "", nullptr); },
         "The image window holds no image.", -1},
        {"read-only target",
         [&] {
             // No insertion has succeeded yet, so the record's folders have to be made by hand.
             fs::create_directories(fs::path(target).parent_path());
             orvtest::writeFile(target, "kept");
             ::chmod(target.c_str(), 0444);
             const int r = arcFileBuffer(&active(), image, "", nullptr);
             ::chmod(target.c_str(), 0644);
             fs::remove(target);
             return r;
         },
         "The image file " + target + " is read-only.", -1},
        {"copy refused",
         [&] {
             // The hook returns 0 without calling the next one, which refuses the copy. It is
             // removed before the result is returned, or later copies would be refused too.
             const HHOSAHOOK refuse = menuSetHook(ARC_HOOK_COPY_FILE, [](LPARAM) -> LRESULT { return 0; });
             const int r = fileFiles({pillowFile("refused.png", "PNG")}, nullptr);
             menuRemoveHook(refuse);
             return r;
         },
         "The image file could not be copied into the archive.", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answerWhenEmpty = IDOK;
        EXPECT_EQ(c.run(), c.result);
        ASSERT_FALSE(boxes.empty());
        // rfind() from position 0 can match at the start only, so this tests for a prefix.
        EXPECT_EQ(boxes.front().rfind(c.message, 0), 0u) << boxes.front();
        // An argument of -2 reads the insertion record without changing it; -1 means that no
        // insertion is left under way.
        EXPECT_EQ(dbInsertionRecord(-2), -1);
        EXPECT_EQ(dbGetInsertionImage(), 0xFFFFu);
        EXPECT_EQ(query("select count(*) from images"), "0\n");
        EXPECT_EQ(sqliteShell(folder("db") + "/Lab_Thumbs1.ort", "select count(*) from Thumbnails1"), "0\n");
    }
    // An FFT image is refused by the record dialog: no record, a refusal.
    boxes.clear();
    imgSetPropStr(fft, 1, "spectrum");
    ArcCurrentInsertBufferScope current(fft);
    // Starts at 0 so that the -1 expected below shows that the call wrote it.
    int id = 0;
    EXPECT_EQ(arcInsertWithRecordDialog(&active(), true, &id, false), kArcInsertRefused);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(boxes,
              std::vector<std::string>{"The image spectrum is a Fourier transform and cannot be filed as a record."});
    EXPECT_EQ(query("select count(*) from images"), "0\n");
    imgFree(fft);
}

TEST_F(Pipeline, EscapeBetweenImagesKeepsTheRecordsWritten) {
    const std::vector<std::string> files = {pillowFile("a.png", "PNG"), pillowFile("b.png", "PNG"),
                                            pillowFile("c.png", "PNG")};
    // Escape goes down while the first file is copied.
    static HHOSAHOOK press;
    // The hook lambda captures nothing, so the handle it passes on has to be static.
    press = menuSetHook(ARC_HOOK_COPY_FILE, [](LPARAM record) -> LRESULT {
        winSetKeyDown(VK_ESCAPE, true);
        // Passing the call on lets the copy of a.png go through; returning 0 here would refuse it.
        return menuCallNextHook(press, record);
    });
    int id = -1;
    // Stopping early still counts as success: record 1 is complete and its id comes back, while
    // b.png and c.png get no record.
    EXPECT_EQ(fileFiles(files, &id), 0);
    menuRemoveHook(press);
    winSetKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(query("select \"Record ID\" from images"), "1\n");
    arcInsertSource().Reset();
}

TEST_F(Pipeline, InsertionRecordIsReadWithMinusTwoAndClearedWithMinusOne) {
    // Each call returns the value held before it. 7 is stored and -1 comes back; -2 reads 7 twice;
    // -1 returns 7 for the last time and clears it.
    EXPECT_EQ(dbInsertionRecord(7), -1);
    EXPECT_EQ(dbInsertionRecord(-2), 7);
    EXPECT_EQ(dbInsertionRecord(-2), 7);
    EXPECT_EQ(dbInsertionRecord(-1), 7);
    EXPECT_EQ(dbInsertionRecord(-2), -1);
    int id = 0;
    EXPECT_EQ(dbInsertImage(makeImage(30, 20), &id, 0), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(active().RecordCount(), 1);
    arcCloseAllArchives();
    // Inserting leaves the buffer with its owner, so the same image can be offered again here and
    // is still freed in TearDown().
    EXPECT_EQ(dbInsertImage(buffers.back(), &id, 0), -1) << "no archive";
    EXPECT_EQ(id, -1);
}

TEST_F(Pipeline, ThumbnailRowFailuresAskToRetry) {
    int first = -1;
    ASSERT_EQ(arcFileBuffer(&active(), makeImage(40, 30), "", &first), 0);
    const std::string thumbs = folder("db") + "/Lab_Thumbs1.ort";
    const std::string retry = "The thumbnail of the new record could not be stored. Try again?";
    struct Case {
        const char* what;
        std::deque<int> answers;
        bool mendOnSecondBox;
        int result;
        std::string records;
    };
    // The cancelled insertion takes its record back but not its id: 2 is used up, so the next
    // record is 3 and the list reads 1, 3.
    const Case cases[] = {
        {"retried, then cancelled", {IDRETRY, IDCANCEL}, false, -1, "1\n"},
        {"retried after the cause is gone", {IDRETRY, IDRETRY}, true, 0, "1\n3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The thumbnail table loses its picture column under the archive.
        sqliteShell(thumbs, "alter table Thumbnails1 rename column Thumbnail to Picture");
        boxes.clear();
        answers = c.answers;
        // Runs while a box is up, after it was added to boxes. In the second case the first retry
        // fails again, the column is mended at box 2, and the second retry then succeeds.
        onBox = [&] {
            if (c.mendOnSecondBox && boxes.size() == 2)
                sqliteShell(thumbs, "alter table Thumbnails1 rename column Picture to Thumbnail");
        };
        int id = -1;
        EXPECT_EQ(arcFileBuffer(&active(), makeImage(40, 30), "", &id), c.result);
        onBox = nullptr;
        EXPECT_EQ(boxes, std::vector<std::string>(2, retry));
        EXPECT_EQ(query("select \"Record ID\" from images"), c.records);
        // The cancelled case has not mended the column; without this the next case would find no
        // Thumbnail column to rename.
        if (!c.mendOnSecondBox) sqliteShell(thumbs, "alter table Thumbnails1 rename column Picture to Thumbnail");
        EXPECT_EQ(sqliteShell(thumbs, "select RecordID from Thumbnails1"), c.records);
    }
}
