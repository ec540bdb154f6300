// The record reader on an image database that the image database module
// itself made: the workbench (off screen) files two images that Pillow
// wrote, and the reader finds their fields, sizes and thumbnails in the
// module's own tables.
#include "archive_record_reader.h"
#include "image_database.h"
#include "report_fixture.h"

#include "../../../host/tests/archive_by_script.h"

#include <kpx/types.h>

namespace {

// A child process builds the archive, then this process opens the finished file itself, each
// handle coming from the one before: engine, workspace, database, recordset. Those handles sit in
// the fixture's ImageDatabase, and Activate() must run before OpenRecords, which is given record
// ids and no handles. Setup steps are ASSERTs because what follows them cannot work without their
// result.
std::string lastDatabaseError() {
    char text[512] = "";
    dbGetLastError(text, sizeof text);
    return text;
}

// Width, height and the middle pixel of a 24-bit packed DIB.
struct Thumbnail {
    int width = 0, height = 0;
    BYTE red = 0, green = 0, blue = 0;
};

// Takes a non-null handle that stays the caller's to free. At depths other than 24 bits the
// colours stay 0, which fails the test's check for red.
Thumbnail thumbnailOf(HGLOBAL dib) {
    Thumbnail t;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    t.width = header->biWidth;
    // A top-down DIB stores its height as a negative number.
    t.height = std::abs(header->biHeight);
    if (header->biBitCount == 24) {
        const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize;
        // Rows are padded to a multiple of 4 bytes: 90 pixels take 270 bytes, stored as 272, so
        // the middle pixel of a 90 x 90 image lies at 45 * 272 + 45 * 3 = 12375.
        const BYTE* px = bits + (t.height / 2) * ((t.width * 3 + 3) & ~3) + (t.width / 2) * 3;
        // A 24-bit DIB stores each pixel as blue, green, red.
        t.blue = px[0];
        t.green = px[1];
        t.red = px[2];
    }
    GlobalUnlock(dib);
    return t;
}

TEST(ModuleArchive, TheReaderFindsWhatTheModuleFiled) {
    reptest::loadImageDatabaseModule();
    namespace fs = std::filesystem;
    const fs::path dir = orvtest::tempDir();
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    // Mode L gives 8 bits per pixel and RGB gives 24, the depths expected of field 7 below. The
    // ramp's unequal sides would show up a swapped width and height.
    const auto pictures = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import Image\n"
                           "Image.linear_gradient('L').resize((160, 120)).save(sys.argv[1] + '/ramp.tif')\n"
                           "Image.new('RGB', (90, 90), (220, 30, 30)).save(sys.argv[1] + '/red.png')\n",
                           dir.string()});
    ASSERT_EQ(pictures.exitCode, 0) << pictures.err;
    const std::string script = hosttest::archiveScript("lab", dir.string(), (dir / "images").string(),
                                                       {{"ramp.tif", "Grey ramp"}, {"red.png", "Red square"}});
    orvtest::writeFile(dir / "make.orvs", script + "quit\n");
    const auto made = orvtest::runTool(REPORT_TEST_PROGRAM_DIR "/orvantix",
                                       {"--offscreen", "--script", (dir / "make.orvs").string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;

    reptest::ImageDatabase db;
    db.path = (dir / "lab.oar").string();
    ASSERT_EQ(dbOpenEngine(&db.engine, "system.mdw", 1), 0) << lastDatabaseError();
    ASSERT_EQ(dbCreateWorkspace(&db.workspace, db.engine, "admin", ""), 0) << lastDatabaseError();
    ASSERT_EQ(dbOpenDatabase(&db.database, db.workspace, db.path.c_str(), 0, 1, ""), 0) << lastDatabaseError();
    ASSERT_EQ(dbOpenRecordset(&db.images, db.database, "images", 2, 640), 0) << lastDatabaseError();
    db.Activate();

    CZylArchiveRecordReader reader;
    // Later calls take the position in this list, not the record id: index 0 is record 1, the
    // ramp, and index 1 is record 2, the red square.
    ASSERT_EQ(reader.OpenRecords({1, 2}), 0);
    std::vector<tagREPARCHIVEFIELD> fields;
    ASSERT_EQ(reader.ListFields(&fields), 0);
    // Must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_GT(fields.size(), 20u);
    EXPECT_EQ(fields.back().type, 100);
    const struct {
        int index, number;
        const char* text;
    } values[] = {{0, 4, "Grey ramp"}, {1, 4, "Red square"}, {0, 5, "160"}, {0, 6, "120"}, {1, 5, "90"},
                  {0, 7, "8"},         {1, 7, "24"}};
    for (const auto& v : values) {
        std::string text;
        reader.GetFieldValue(v.number, DB_TEXT, "", &text, v.index);
        EXPECT_EQ(text, v.text) << v.index << " " << v.number;
    }
    uint32_t width = 0, height = 0;
    double scaleX = -1, scaleY = -1, magnification = -1;
    KPXUNIT unitX{}, unitY{};
    // Catching the error as a value lets a failure be reported with its text. The last argument,
    // 1, picks the red square, hence 90 x 90.
    const reptest::Raised calibration = reptest::raisedBy([&] {
        reader.GetCalibration(&width, &height, &scaleX, &scaleY, &unitX, &unitY, &magnification, 1);
    });
    EXPECT_EQ(calibration.error, 0) << calibration.text;
    EXPECT_EQ(width, 90u);
    EXPECT_EQ(height, 90u);
    EXPECT_EQ(unitX.kind, KPX_UNIT_PIXEL) << "an image without calibration counts in pixels";
    for (int index : {0, 1}) {
        HGLOBAL picture = nullptr;
        ASSERT_EQ(reader.GetThumbnail(&picture, index), 0);
        ASSERT_NE(picture, nullptr) << "the module's thumbnail of record " << index + 1;
        const Thumbnail t = thumbnailOf(picture);
        EXPECT_GT(t.width, 0);
        // Only the red square has a known colour and equal sides. The tolerance accepts red from
        // 210 to 230 and green from 20 to 40.
        if (index == 1) {
            EXPECT_EQ(t.width, t.height) << "a square image";
            EXPECT_NEAR(t.red, 220, 10);
            EXPECT_NEAR(t.green, 30, 10);
        }
        // GetThumbnail leaves the handle to its caller, so it is freed here, after thumbnailOf has
        // unlocked it.
        GlobalFree(picture);
    }
}

}  // namespace
