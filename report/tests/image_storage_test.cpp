// Images of a report: copies and links in table Images, the file that
// belongs to a row, pictures read at the row's frame, JPEG thumbnails, and
// stored paths that try to lead out of their folders. Files are checked
// with Pillow, tifffile, ImageMagick and SQLite's own shell.
#include "image_database_host.h"
#include "report_fixture.h"

#include <afx/commdlg.h>
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <orvtest/message_boxes.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// The smallest 32-bit value, -2147483648, stands for an id that is not set. Tests start their id
// with it to see that an addition filled it in, and the same number appears in DatabaseLinkID for
// rows that belong to no image database.
constexpr LONG kNone = LONG(0x80000000);
// The report id inside the names of copies and thumbnails. The SQL and path expectations below
// spell it out again, so both have to change together.
constexpr const char* kReport = "2M38L8C1";

// Reads in binary so the comparison is byte for byte. A file that cannot be opened gives an empty
// string, and two unreadable files would therefore compare equal; check that the file exists first
// where that matters.
std::string imageStoreBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An RGB buffer whose pixel (x, y) is (x, y, x + y) modulo 256.
WORD imageStorePatternBuffer(int width, int height) {
    const WORD buffer = imgAlloc(width, height, 3);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. 0xFFFF is the number that stands for no buffer.
    EXPECT_NE(buffer, 0xFFFF);
    std::vector<BYTE> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = BYTE(x + y);  // the engine keeps B, G, R
            row[3 * x + 1] = BYTE(y);
            row[3 * x + 2] = BYTE(x);
        }
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
    }
    return buffer;
}

// Cuts after the last slash or backslash, so Windows paths work as well. Without a separator
// find_last_of gives npos, npos + 1 wraps to 0, and the whole string comes back.
std::string imageStoreLastPart(const std::string& stored) { return stored.substr(stored.find_last_of("/\\") + 1); }

// An RGB buffer whose red grows from 0 to 255 across and green from 0 to
// 255 downwards.
WORD imageStoreGradientBuffer(int width, int height) {
    const WORD buffer = imgAlloc(width, height, 3);
    EXPECT_NE(buffer, 0xFFFF);
    std::vector<BYTE> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = 0;
            // The divisor is kept at 1 or more so that a picture of a single row does not divide
            // by zero. With 600 rows, row 0 gives 0 and row 599 gives exactly 255.
            row[3 * x + 1] = BYTE(std::lround(y * 255.0 / std::max(height - 1, 1)));
            row[3 * x + 2] = BYTE(std::lround(x * 255.0 / std::max(width - 1, 1)));
        }
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
    }
    return buffer;
}

// The 8-bit value at (x, y) of a packed bottom-up DIB of 8 bits.
int imageStoreDibValue(HGLOBAL dib, int x, int y) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    // The pixels start behind the colour table, so its length has to be known: none above 8 bits,
    // otherwise biClrUsed entries, where 0 means the full table, 256 entries for 8 bits.
    const int colours = header->biBitCount > 8 ? 0
                        : header->biClrUsed    ? int(header->biClrUsed)
                                               : 1 << header->biBitCount;
    const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize + 4 * colours;
    // Rows of a DIB are padded to a multiple of 4 bytes: 5 pixels of 8 bits take 8 bytes.
    const int stride = (header->biWidth * header->biBitCount / 8 + 3) & ~3;
    // A positive height means the bottom row is stored first. In a picture 4 rows high, y = 2 is
    // stored row 1.
    const int row = header->biHeight > 0 ? header->biHeight - 1 - y : y;
    // An 8-bit pixel is an index, so its value is looked up in the colour table and the result
    // does not depend on how the table is ordered. The other branch reads pixels of three bytes in
    // the order B, G, R and returns red.
    const int value = header->biBitCount == 8 ? reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) +
                                                                                 header->biSize)[bits[row * stride + x]]
                                                    .rgbRed
                                              : bits[row * stride + 3 * x + 2];
    GlobalUnlock(dib);
    return value;
}

// Gives each test a new report on disk with its open database and files folder, and scripted
// answers for message boxes. Tests change or inspect the same database file from outside through
// the SQLite shell, and close the database before doing so.
class ImageStorage : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        // Set here and not taken as found, because other tests switch warnings off and the test of
        // the missing file counts the boxes shown.
        utlEnableWarnings(TRUE);
        path = openNewDocument(model, "images");
        database().GetFilesFolder(folder);
    }
    void TearDown() override {
        // The record test installs a pointer to a struct on its own stack. Clearing it here as
        // well means no later test can reach that struct, even when the test ends early.
        repSetImageDatabaseHost(nullptr);
        for (WORD b : buffers) imgFree(b);
    }
    CZylReportDatabase& database() { return model.GetDatabase(); }
    // Reads the file at `path` in a separate process, so the database is closed first for its rows
    // to be complete there.
    std::string rows(const std::string& sql) { return sqlite(path, sql); }
    // The name a copy must get, worked out apart from the database code. The id is padded to ten
    // digits: id 7 with .png gives R-2M38L8C1-img0000000007.png in the folder Images.
    std::string copyName(LONG id, const char* extension) {
        char name[64];
        std::snprintf(name, sizeof name, "R-%s-img%010ld%s", kReport, long(id), extension);
        return (fs::path(folder) / "Images" / name).string();
    }
    // A TIFF file of `pages` 8-bit pages of 5 x 4 pixels, page k all 10 (k + 1).
    std::string tiffPages(const std::string& name, int pages) {
        const std::string file = scratchPath(name);
        // The path is pasted between single quotes in the Python source, so a name passed in must
        // hold neither a quote nor a backslash. Numpy shapes put rows first: (4, 5) is 5 wide and
        // 4 high.
        runPython(
            "import numpy, tifffile\n"
            "with tifffile.TiffWriter('" +
            file +
            "') as tif:\n"
            "    for k in range(" +
            std::to_string(pages) +
            "):\n"
            "        tif.write(numpy.full((4, 5), 10 * (k + 1), numpy.uint8), photometric='minisblack')\n");
        return file;
    }
    Raised failure(const std::function<void()>& work) { return raisedBy(work); }

    CZylReportModel model;
    std::string path;
    std::string folder;
    // Buffers that TearDown frees. A test adds each one right after making it, so that a failing
    // ASSERT further down does not leak it.
    std::vector<WORD> buffers;
};

}  // namespace

TEST_F(ImageStorage, CopiesTakeTheSourceFileOrTheBuffersPixelsAndLinksKeepTheirPath) {
    const std::string png = scratchPath("b.png");
    runPython("from PIL import Image\nImage.new('RGB', (7, 3), (200, 10, 30)).save('" + png + "')\n");
    const std::string tif = tiffPages("loaded.tif", 1);
    const WORD loaded = imgAlloc(16, 16, 1);
    buffers.push_back(loaded);
    ASSERT_TRUE(imgLoad(loaded, tif.c_str()));
    // What the base library remembers of a buffer the user opened.
    imgSetFileName(loaded, tif.c_str());
    // An unchanged buffer with a file name is copied from that file, byte for byte. With the flag
    // set its pixels would be saved instead, as the next test shows, and the bytes could differ
    // from the source.
    imgSetChanged(loaded, FALSE);
    const WORD fresh = imageStorePatternBuffer(9, 5);
    buffers.push_back(fresh);
    // An empty `source` is passed on as a null pointer, and an empty `sameBytesAs` skips the
    // comparison, since a buffer never saved has no file to compare with.
    struct Case {
        const char* name;
        std::string source;
        WORD buffer;
        UINT linkOnly;
        const char* extension;  // of the copy; null for a link
        std::string sameBytesAs;
    };
    // The same source twice must give two rows with a copy each. The order matters further down,
    // where ids[3] is taken as the buffer never saved and ids[4] as the link.
    const Case cases[] = {
        {"a source file", png, 0xFFFF, 0, ".png", png},
        {"the same source again", png, 0xFFFF, 0, ".png", png},
        {"a buffer loaded from a file", "", loaded, 0, ".tif", tif},
        {"a buffer never saved", "", fresh, 0, ".tif", ""},
        {"a link", png, 0xFFFF, 1, nullptr, ""},
    };
    std::vector<LONG> ids;
    for (const Case& c : cases) {
        LONG id = kNone;
        database().AddImage(c.source.empty() ? nullptr : c.source.c_str(), c.buffer, 0, &id, c.linkOnly);
        ASSERT_NE(id, kNone) << c.name;
        ids.push_back(id);
        std::string file;
        database().GetImageFile(&file, id, 0);
        if (!c.extension) {
            // A link gives back the path it was made with; nothing is expected in the report's own
            // folder.
            EXPECT_EQ(file, png) << c.name;
            continue;
        }
        EXPECT_EQ(file, copyName(id, c.extension)) << c.name;
        ASSERT_TRUE(fs::exists(file)) << c.name;
        EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none) << c.name;
        if (!c.sameBytesAs.empty()) {
            EXPECT_EQ(imageStoreBytes(file), imageStoreBytes(c.sameBytesAs)) << c.name;
        }
    }
    // The saved buffer keeps its pixels and what it knew of its own file.
    EXPECT_EQ(runPython("import tifffile\na = tifffile.imread('" + copyName(ids[3], ".tif") +
                        "')\nprint(a.shape, a[4, 8].tolist())\n"),
              "(5, 9, 3) [8, 4, 12]\n");
    char own[MAX_PATH] = "";
    imgGetFileName(fresh, own, int(sizeof own));
    // Saving the copy must not give the buffer the copy's name, or a later save by the user would
    // go into the report's folder.
    EXPECT_STREQ(own, "");
    EXPECT_FALSE(imgGetChanged(fresh));
    database().Close();
    // Nine zeros before the id make the ten digits of a file name only while ids have one digit,
    // so more cases in front could break this text. The link has LinkType 1 and keeps the plain
    // file name; its full path is checked separately.
    EXPECT_EQ(
        rows("SELECT ImageID, LinkType, ImageFile, DatabaseLinkID, ImageFrame, Deleted FROM Images ORDER BY ImageID;"),
        std::to_string(ids[0]) + "|0|R-2M38L8C1-img" + std::string(9, '0') + std::to_string(ids[0]) +
            ".png|-2147483648|0|0\n" + std::to_string(ids[1]) + "|0|R-2M38L8C1-img" + std::string(9, '0') +
            std::to_string(ids[1]) + ".png|-2147483648|0|0\n" + std::to_string(ids[2]) + "|0|R-2M38L8C1-img" +
            std::string(9, '0') + std::to_string(ids[2]) + ".tif|-2147483648|0|0\n" + std::to_string(ids[3]) +
            "|0|R-2M38L8C1-img" + std::string(9, '0') + std::to_string(ids[3]) + ".tif|-2147483648|0|0\n" +
            std::to_string(ids[4]) + "|1|b.png|-2147483648|0|0\n");
    EXPECT_EQ(rows("SELECT ImagePath FROM Images WHERE LinkType = 1;"), png + "\n");
}

TEST_F(ImageStorage, AChangedBufferIsSavedWithItsCurrentPixelsNotItsOldFile) {
    const std::string tif = tiffPages("changed.tif", 1);
    const WORD buffer = imgAlloc(16, 16, 1);
    buffers.push_back(buffer);
    ASSERT_TRUE(imgLoad(buffer, tif.c_str()));
    imgSetFileName(buffer, tif.c_str());
    // The file holds 10 in every pixel, so a 77 in the copy can only come from the buffer. The
    // pixel is x = 2, y = 1, which Python reads as a[1, 2].
    bmpWritePixel(buffer, 2, 1, 77, 1);
    imgSetChanged(buffer, TRUE);
    LONG id = kNone;
    database().AddImage(nullptr, buffer, 0, &id, 0);
    EXPECT_EQ(
        runPython("import tifffile\na = tifffile.imread('" + copyName(id, ".tif") + "')\nprint(a[1, 2], a[0, 0])\n"),
        "77 10\n");
    EXPECT_TRUE(imgGetChanged(buffer)) << "the buffer still differs from its own file";
    char own[MAX_PATH] = "";
    imgGetFileName(buffer, own, int(sizeof own));
    EXPECT_EQ(std::string(own), tif);
}

TEST_F(ImageStorage, RefusedAdditionsRaiseTheirErrors) {
    const std::string png = scratchPath("c.png");
    runPython("from PIL import Image\nImage.new('L', (4, 4), 9).save('" + png + "')\n");
    LONG id = kNone;
    // The copy's name is taken already: the file there is kept.
    database().AddImage(png.c_str(), 0xFFFF, 0, &id, 0);
    const std::string next = copyName(id + 1, ".png");
    orvtest::writeFile(next, "kept");
    // The location is compared as well as the error, because several refusals share an error: the
    // first three cases all raise 1001 and differ only in where.
    struct Case {
        const char* name;
        std::function<void()> work;
        int error;
        long location;
    };
    const Case cases[] = {
        {"no source, no buffer", [&] { database().AddImage(nullptr, 0xFFFF, 0, &id, 0); }, 1001, 5000541},
        {"no id output", [&] { database().AddImage(png.c_str(), 0xFFFF, 0, nullptr, 0); }, 1001, 5000542},
        {"a link without a file", [&] { database().AddImage(nullptr, 3, 0, &id, 1); }, 1001, 5000543},
        {"the copy's name exists", [&] { database().AddImage(png.c_str(), 0xFFFF, 0, &id, 0); }, 1029, 5000546},
        {"a thumbnail of no row",
         [&] {
             HGLOBAL dib = dibAlloc(8, 8, 24, nullptr, 0);
             try {
                 // WriteThumbnail leaves the DIB to its caller even when it raises. It is freed
                 // here and the exception passed on, so that the surrounding helper still sees the
                 // error and its location.
                 database().WriteThumbnail(dib, 999);
             } catch (...) {
                 GlobalFree(dib);
                 throw;
             }
         },
         1013, 5000603},
        {"the file of no row",
         [&] {
             std::string f;
             database().GetImageFile(&f, 999, 0);
         },
         1013, 5000843},
        {"the file of no id",
         [&] {
             std::string f;
             database().GetImageFile(&f, kNone, 0);
         },
         1073, 5000842},
        {"the frame of no row", [&] { database().GetImageFrame(999); }, 1013, 5001222},
    };
    for (const Case& c : cases) {
        const Raised r = failure(c.work);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.location, c.location) << c.name;
    }
    EXPECT_EQ(imageStoreBytes(next), "kept");
    database().Close();
    // The one row is that of the first addition. A copy that fails on an existing file must leave
    // neither a row nor a changed file.
    EXPECT_EQ(sqlite(path, "SELECT count(*) FROM Images;"), "1\n") << "the refused copy leaves no row";
    EXPECT_FALSE(fs::exists(fs::path(folder) / "Thumbnails" / "R-2M38L8C1-thu0000000999.jpg"));
}

TEST_F(ImageStorage, ThumbnailsAreJpegsOfQuality75FittedInto256By192) {
    struct Case {
        int width, height;
        int thumbWidth, thumbHeight;
    };
    // The smaller of 256 / width and 192 / height sets the scale, and it never enlarges. For 1000
    // x 600 that is 0.256, giving 256 x 153.6, rounded to 154; for 300 x 900 it is 0.2133, giving
    // 64 x 192; 100 x 50 stays as it is.
    const Case cases[] = {{1000, 600, 256, 154}, {300, 900, 64, 192}, {100, 50, 100, 50}, {256, 192, 256, 192}};
    const std::string png = scratchPath("t.png");
    runPython("from PIL import Image\nImage.new('RGB', (2, 2)).save('" + png + "')\n");
    for (const Case& c : cases) {
        LONG id = kNone;
        // A link is enough, as only the row is needed. The thumbnail is made from the DIB handed
        // in, not from the 2 x 2 file the row names, which the sizes below prove.
        database().AddImage(png.c_str(), 0xFFFF, 0, &id, 1);
        const WORD buffer = imageStoreGradientBuffer(c.width, c.height);
        buffers.push_back(buffer);
        HGLOBAL dib = bmpToDIBHandleRaw(buffer, 0);
        ASSERT_NE(dib, nullptr);
        database().WriteThumbnail(dib, id);
        GlobalFree(dib);
        std::string thumbnail;
        database().GetThumbnailFile(&thumbnail, id);
        char name[64];
        std::snprintf(name, sizeof name, "R-%s-thu%010ld.jpg", kReport, long(id));
        EXPECT_EQ(thumbnail, (fs::path(folder) / "Thumbnails" / name).string());
        const std::string size = std::to_string(c.thumbWidth) + " " + std::to_string(c.thumbHeight);
        EXPECT_EQ(runPython("from PIL import Image\nim = Image.open('" + thumbnail +
                            "')\nprint(im.format, im.mode, *im.size)\n"),
                  "JPEG RGB " + size + "\n");
        const orvtest::ToolResult identify = orvtest::runTool("identify", {"-format", "%w %h %Q", thumbnail});
        EXPECT_EQ(identify.out, size + " 75") << identify.err;
        // The picture is the same: red grows to the right, green downwards.
        EXPECT_EQ(
            runPython(
                "from PIL import Image\nimport numpy\n"
                "a = numpy.asarray(Image.open('" +
                thumbnail +
                "').convert('RGB')).astype(int)\n"
                "h, w, _ = a.shape\n"
                "x = numpy.arange(w) * 255 / max(w - 1, 1)\ny = numpy.arange(h) * 255 / max(h - 1, 1)\n"
                "print(int(abs(a[:, :, 0] - x[None, :]).mean() < 6), int(abs(a[:, :, 1] - y[:, None]).mean() < 6),"
                " int(a[:, :, 2].mean() < 6))\n"),
            "1 1 1\n");
    }
    database().Close();
    EXPECT_EQ(rows("SELECT count(*) FROM Images WHERE ThumbnailFile LIKE 'R-2M38L8C1-thu%.jpg' AND "
                   "ThumbnailPath LIKE '%/Thumbnails/' || ThumbnailFile;"),
              "4\n");
}

// Thumbnails of pictures of every depth the engine gives: grey with a
// colour table, 16-bit 5-5-5, 24 and 32 bits, each a gradient whose red
// (grey) grows to the right and whose green grows downwards.
TEST_F(ImageStorage, ThumbnailsOfPicturesOfEveryDepthShowTheSamePicture) {
    const std::string png = scratchPath("d.png");
    runPython("from PIL import Image\nImage.new('RGB', (2, 2)).save('" + png + "')\n");
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    for (const int bits : {8, 16, 24, 32}) {
        // The width is odd so that rows need padding: 511 pixels take 511 bytes at 8 bits and are
        // stored in 512, and 1533 at 24 bits are stored in 1536. Scaled by 256 / 511, the height
        // 383 becomes 191.9, hence the expected 256 x 192.
        const int width = 511, height = 383;
        const int stride = (width * bits / 8 + 3) & ~3;
        const size_t table = bits == 8 ? sizeof grey : 0;
        HGLOBAL dib =
            GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + table + size_t(stride) * height);
        ASSERT_NE(dib, nullptr) << bits;
        auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = width;
        header->biHeight = height;
        header->biPlanes = 1;
        header->biBitCount = WORD(bits);
        header->biClrUsed = bits == 8 ? 256 : 0;
        std::memcpy(reinterpret_cast<BYTE*>(header) + header->biSize, grey, table);
        BYTE* pixels = reinterpret_cast<BYTE*>(header) + header->biSize + table;
        for (int y = 0; y < height; ++y) {
            // The DIB is stored bottom-up, so picture row 0 goes into the last stored row.
            BYTE* row = pixels + size_t(height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                const int r = x * 255 / (width - 1), g = y * 255 / (height - 1);
                if (bits == 8) row[x] = BYTE(r);
                if (bits == 16) {
                    // Five bits per colour with red on top: red 255 becomes 31 << 10 = 0x7C00 and
                    // green 255 becomes 31 << 5 = 0x3E0. The low byte is stored first.
                    const int value = (r >> 3) << 10 | (g >> 3) << 5;
                    row[2 * x] = BYTE(value);
                    row[2 * x + 1] = BYTE(value >> 8);
                }
                if (bits >= 24) {
                    // The fourth byte of a 32-bit pixel is not written and stays 0 from
                    // GMEM_ZEROINIT.
                    BYTE* p = row + x * (bits / 8);
                    p[0] = 0;
                    p[1] = BYTE(g);
                    p[2] = BYTE(r);
                }
            }
        }
        GlobalUnlock(dib);
        LONG id = kNone;
        database().AddImage(png.c_str(), 0xFFFF, 0, &id, 1);
        database().WriteThumbnail(dib, id);
        GlobalFree(dib);
        std::string thumbnail;
        database().GetThumbnailFile(&thumbnail, id);
        // The 8-bit picture is grey, so its green channel follows x like the red one; in the other
        // depths green follows y. The limit of 10 also has to cover the 16-bit case, where cutting
        // to five bits takes up to 7 off a value.
        EXPECT_EQ(
            runPython("from PIL import Image\nimport numpy\n"
                      "a = numpy.asarray(Image.open('" +
                      thumbnail +
                      "').convert('RGB')).astype(int)\n"
                      "h, w, _ = a.shape\nx = numpy.arange(w) * 255 / (w - 1)\ny = numpy.arange(h) * 255 / (h - 1)\n"
                      "print(w, h, int(abs(a[:, :, 0] - x[None, :]).mean() < 10),"
                      " int(abs(a[:, :, 1] - (x[None, :] if " +
                      std::string(bits == 8 ? "True" : "False") + " else y[:, None])).mean() < 10))\n"),
            "256 192 1 1\n")
            << bits << " bits";
    }
}

TEST_F(ImageStorage, PicturesAreReadAtTheRowsFrameOfMultiPageFiles) {
    const std::string three = tiffPages("three.tif", 3);
    const std::string single = tiffPages("single.tif", 1);
    struct Case {
        // A reference, so the strings named in the table must outlive it.
        const std::string& file;
        LONG frame;
        int value;
    };
    // Frame -1 reads the first page, and a file with a single page gives that page whatever the
    // frame, here 4. Only a file of several pages is strict, as the check after the loop shows.
    const Case cases[] = {{three, 0, 10},  {three, 1, 20},  {three, 2, 30},
                          {three, -1, 10}, {single, 0, 10}, {single, 4, 10}};
    EXPECT_EQ(runPython("import tifffile\nprint(len(tifffile.TiffFile('" + three + "').pages))\n"), "3\n");
    for (const Case& c : cases) {
        LONG id = kNone;
        database().AddImage(c.file.c_str(), 0xFFFF, c.frame, &id, 1);
        // The row keeps the frame just as it was given, also -1 and 4; which page that means is
        // decided when the picture is read.
        EXPECT_EQ(database().GetImageFrame(id), c.frame);
        std::string file;
        database().GetImageFile(&file, id, 0);
        HGLOBAL picture = nullptr;
        database().ReadImage(&picture, id, file.c_str());
        ASSERT_NE(picture, nullptr) << c.frame;
        // Each page has one value throughout, 10 (k + 1), so any pixel tells the page.
        EXPECT_EQ(imageStoreDibValue(picture, 3, 2), c.value) << c.file << " frame " << c.frame;
        GlobalFree(picture);
    }
    // A frame past the end of a multi-page file is no picture.
    LONG id = kNone;
    database().AddImage(three.c_str(), 0xFFFF, 3, &id, 1);
    HGLOBAL picture = nullptr;
    EXPECT_EQ(raisedBy([&] { database().ReadImage(&picture, id, three.c_str()); }).error, 1070);
    EXPECT_EQ(picture, nullptr);
}

TEST_F(ImageStorage, AMissingFileIsAQuestionCancelStopsSilentlyOkGoesOnWithoutAPicture) {
    LONG id = kNone;
    const std::string gone = scratchPath("gone.tif");
    database().AddImage(gone.c_str(), 0xFFFF, 0, &id, 1);
    // One answer for each box, in this order: the first read gets OK, the second Cancel.
    answers = {IDOK, IDCANCEL};
    HGLOBAL picture = nullptr;
    // An error of 0 means that nothing was raised. After OK the caller therefore has to look at
    // the handle, which is still null.
    EXPECT_EQ(raisedBy([&] { database().ReadImage(&picture, id, gone.c_str()); }).error, 0);
    EXPECT_EQ(picture, nullptr);
    const Raised cancelled = raisedBy([&] { database().ReadImage(&picture, id, gone.c_str()); });
    EXPECT_EQ(cancelled.error, 0x8423);
    EXPECT_EQ(cancelled.location, 5000524);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find(gone), std::string::npos);
    // A pipe or a device is no image file: nothing waits for it to end.
    const std::string pipe = scratchPath("pipe.tif");
    // Nobody writes to this pipe, so opening it for reading in the usual way would wait for ever,
    // and /dev/zero would deliver bytes without end. Both must be refused by their kind before
    // they are read.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& odd : {pipe, std::string("/dev/zero")}) {
        LONG oddId = kNone;
        database().AddImage(odd.c_str(), 0xFFFF, 0, &oddId, 1);
        EXPECT_EQ(raisedBy([&] { database().ReadImage(&picture, oddId, odd.c_str()); }).error, 1031) << odd;
    }
    // A file that is no image is a failure to load.
    const std::string text = scratchPath("text.tif");
    orvtest::writeFile(text, "not an image");
    // The row still names the missing file, yet no question comes: ReadImage goes by the path
    // passed to it.
    EXPECT_EQ(raisedBy([&] { database().ReadImage(&picture, id, text.c_str()); }).error, 1070);
}

TEST_F(ImageStorage, StoredPathsThatLeadOutOfTheirFoldersAreRefused) {
    const std::string png = scratchPath("h.png");
    runPython("from PIL import Image\nImage.new('L', (4, 4), 9).save('" + png + "')\n");
    LONG copy = kNone, thumbnailed = kNone;
    // Two rows, so that the image path of one and the thumbnail path of the other can be changed
    // without affecting each other.
    database().AddImage(png.c_str(), 0xFFFF, 0, &copy, 0);
    database().AddImage(png.c_str(), 0xFFFF, 0, &thumbnailed, 0);
    HGLOBAL dib = dibAlloc(8, 8, 24, nullptr, 0);
    database().WriteThumbnail(dib, thumbnailed);
    GlobalFree(dib);
    database().Close();
    // A report from elsewhere names files outside its folder.
    sqliteWrite(path, "UPDATE Images SET ImagePath = '/etc/passwd', ImageFile = 'passwd' WHERE ImageID = " +
                          std::to_string(copy) + ";");
    // This path begins with the report's own thumbnail folder and climbs out afterwards, so
    // comparing only the beginning would let it through.
    sqliteWrite(path, "UPDATE Images SET ThumbnailPath = '" + folder +
                          "/Thumbnails/../../../x.jpg' WHERE ImageID = " + std::to_string(thumbnailed) + ";");
    database().Open(path.c_str(), 1);
    std::string file;
    EXPECT_EQ(raisedBy([&] { database().GetImageFile(&file, copy, 0); }).error, 1013);
    EXPECT_EQ(raisedBy([&] { database().GetThumbnailFile(&file, thumbnailed); }).error, 1013);
    // A refused path must not reach the caller's string.
    EXPECT_EQ(file, "");
    // The report's own files are found where the report is now, whatever
    // folder the row names, also under the report id of the page template
    // the report was made from; names of other ids or kinds are refused.
    database().GetImageFile(&file, thumbnailed, 0);
    EXPECT_EQ(file, copyName(thumbnailed, ".png"));
    const std::string id = std::to_string(copy);
    // Pads the id to the ten digits a stored name carries: 1 becomes 0000000001.
    const std::string padded = std::string(10 - id.size(), '0') + id;
    struct Case {
        std::string stored;
        bool found;
    };
    // Only the last part of a stored path counts, and it must be R-, a report id, -img and the ten
    // digits of this row, with at most one extension. The refused names break one rule each: two
    // extensions, the kind thu, an eleventh digit, another first letter, an empty report id, and a
    // last part that is just two dots.
    const Case cases[] = {
        {"C:\\Elsewhere\\T_zrt_files\\Images\\R-TPLID001-img" + padded + ".jpg", true},
        {"R-TPLID001-img" + padded, true},
        {"R-TPLID001-img" + padded + ".tar.gz", false},
        {"R-TPLID001-thu" + padded + ".jpg", false},
        {"R-TPLID001-img" + padded + "0.jpg", false},
        {"X-TPLID001-img" + padded + ".jpg", false},
        {"R--img" + padded, false},
        {"/x/R-TPLID001-img" + padded + "/..", false},
    };
    for (const Case& c : cases) {
        database().Close();
        std::string quoted = c.stored;
        // The path goes into the statement as it stands, so a case added above must not contain a
        // single quote.
        sqliteWrite(path, "UPDATE Images SET ImagePath = '" + quoted + "' WHERE ImageID = " + id + ";");
        database().Open(path.c_str(), 1);
        const Raised r = raisedBy([&] { database().GetImageFile(&file, copy, 0); });
        EXPECT_EQ(r.error, c.found ? 0 : 1013) << c.stored;
        if (c.found) {
            // No file of this name was made; the call works out the path without asking for the
            // file to exist.
            EXPECT_EQ(file, (fs::path(folder) / "Images" / imageStoreLastPart(c.stored)).string()) << c.stored;
        }
    }
}

// The files of image database records: the record's image, a file in the
// record's folder, and what a failing or missing image database gives.
TEST_F(ImageStorage, RecordFilesLieInTheRecordsFolderAndStayThere) {
    // Static, because the host's members are plain function pointers: only lambdas without
    // captures convert to them, and those can still use static locals.
    static std::string s_imagePath;
    static int s_imageResult;
    tagREPIMAGEDATABASEHOST host{};
    // Plays the image database module: it writes the path of the record's image and returns its
    // result. Only 0 counts as success; the last two cases expect 1025 for -3 and for 2 alike.
    host.imagePath = [](char* buffer, int* size, int, int, int) {
        std::snprintf(buffer, size_t(*size), "%s", s_imagePath.c_str());
        return s_imageResult;
    };
    // Reports the same database id that the rows below are linked to, so that the module counts as
    // having their database open.
    host.activeDatabase = [](HWND*, char* id, int size, char*, int) {
        std::snprintf(id, size_t(size), "ARC00001");
        return 1;
    };
    repSetImageDatabaseHost(&host);
    struct Case {
        const char* name;
        const char* recordImage;
        int answer;
        LONG record;
        const char* stored;  // type 3 row's path; null for a type 2 row
        const char* expected;
        int error;
    };
    // A record's files lie beside its image in a folder named d and the record number in eight
    // digits. For record 7 and image /arc/d01/x.tif, the stored C:/old/d00000007/a.png gives
    // /arc/d01/d00000007/a.png: only the name a.png is taken from the row, so a moved archive is
    // still found. A name that is empty or two dots is refused.
    const Case cases[] = {
        {"record image", "/arc/d01/x.tif", 0, 42, nullptr, "/arc/d01/x.tif", 0},
        {"record file", "D:\\Arc\\d01\\x.tif", 0, 42, "D:\\Arc\\d01\\d00000042\\notes.tif",
         "D:\\Arc\\d01\\d00000042/notes.tif", 0},
        {"record file, other separators", "/arc/d01/x.tif", 0, 7, "C:/old/d00000007/a.png", "/arc/d01/d00000007/a.png",
         0},
        {"a name that climbs", "/arc/d01/x.tif", 0, 7, "C:\\old\\..", nullptr, 1013},
        {"no name", "/arc/d01/x.tif", 0, 7, "C:\\old\\", nullptr, 1013},
        {"the module fails", "", -3, 8, nullptr, nullptr, 1025},
        {"the module answers above 0", "", 2, 8, nullptr, nullptr, 1025},
    };
    for (const Case& c : cases) {
        s_imagePath = c.recordImage;
        s_imageResult = c.answer;
        LONG id = kNone;
        if (c.stored)
            database().AddLinkedImageFile(&id, c.record, "ARC00001", "/arc/arc.mdb", c.stored, 0);
        else
            database().AddLinkedImage(&id, c.record, "ARC00001", "/arc/arc.mdb", 0);
        std::string file;
        const Raised r = raisedBy([&] { database().GetImageFile(&file, id, 0); });
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.expected) {
            EXPECT_EQ(file, c.expected) << c.name;
        }
    }
    // Without the image database module there is no path either.
    repSetImageDatabaseHost(nullptr);
    LONG id = kNone;
    database().AddLinkedImage(&id, 42, "ARC00001", "/arc/arc.mdb", 0);
    std::string file;
    int dialogs = 0;
    // Stands in for the user: it counts each dialog and cancels it, so the test never waits for
    // input. It holds a pointer to a local variable and is therefore removed right after the call.
    AfxSetCommonDialogChooser(
        [](CCommonDialog*, void* shown) -> INT_PTR {
            ++*static_cast<int*>(shown);
            return IDCANCEL;
        },
        &dialogs);
    // With the dialog cancelled the search ends in 1058, not in the 1025 of a module that is there
    // but fails.
    EXPECT_EQ(raisedBy([&] { database().GetImageFile(&file, id, 0); }).error, 1058);
    AfxSetCommonDialogChooser(nullptr, nullptr);
    EXPECT_EQ(dialogs, 1) << "the user is asked where the database went";
}
