// TIFF image series: the header file, the frame files as tifffile reads
// them, and what comes of an older series and of other files that bear the
// series' names.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <kpx/types.h>
#include <orvtest/orvtest.h>
#include <pixutil/multi_file.h>
#include <zylutil/profile.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "mfh_writer.h"
#include "tiff_series_writer.h"

namespace tiff_series_test {

namespace fs = std::filesystem;

// The text is 24 characters and the line end two, which makes the 26 bytes that the header test
// also checks as a file size. Whole contents are compared with it, so a missing line end or a
// second line counts as a difference.
const std::string kHeader = "TIFF Image Series Header\r\n";

std::string pathOf(const std::string& name) { return (orvtest::tempDir() / name).string(); }
bool exists(const std::string& name) { return fs::exists(orvtest::tempDir() / name); }
std::string contentOf(const std::string& name) { return orvtest::readFile(orvtest::tempDir() / name); }
void writeText(const std::string& name, const std::string& text) {
    orvtest::writeFile(orvtest::tempDir() / name, text);
}

// The names in the test's folder that begin with `stem`.
std::vector<std::string> filesBeginningWith(const std::string& stem) {
    // The directory is walked in no defined order. Callers therefore compare the result only when
    // one name is expected, or look just at its size; a check of several names would need sorting
    // first.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(orvtest::tempDir()))
        if (entry.path().filename().string().rfind(stem, 0) == 0) names.push_back(entry.path().filename().string());
    return names;
}

// A TIFF file as tifffile reads it: its first page and the page count.
struct TiffFile {
    // readTiffs fills these by position from the script's line of five numbers, so their order
    // here has to stay the order the script prints.
    int64_t height = 0, width = 0, samples = 0, compression = 0, pages = 0;
    std::vector<int64_t> pixels;  // as the engine reads them
};

// The script answers with two lines a file: five numbers for the page, then its pixels. The loop
// takes the lines in pairs, and a first line without exactly five numbers ends it, so the result
// may be shorter than `names`.
std::vector<TiffFile> readTiffs(const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"read"};
    for (const std::string& name : names) arguments.push_back(pathOf(name));
    const auto lines = pixtest::referenceOf("tiff_series_files.py", arguments, "");
    std::vector<TiffFile> files;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i].size() != 5) break;
        files.push_back({lines[i][0], lines[i][1], lines[i][2], lines[i][3], lines[i][4], lines[i + 1]});
    }
    // An EXPECT, because gtest's ASSERT macros need a function that returns void. Callers
    // therefore assert the size themselves before they index the result.
    EXPECT_EQ(files.size(), names.size());
    return files;
}

// An 8-bit grey TIFF that another program wrote.
void writeForeignTiff(const std::string& name, int value) {
    // The file is written by the Python script and not by the engine, so the tests have a frame
    // file that no writer under test produced. A failed ASSERT leaves only this helper; the test
    // that called it goes on.
    const orvtest::ToolResult run =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/tiff_series_files.py").string(),
                                            "write", pathOf(name), std::to_string(value), "6", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Widens the engine's DWORD pixels to the 64-bit numbers that readTiffs delivers, so both sides
// compare as equal vectors.
std::vector<int64_t> enginePixels(WORD buffer) {
    const std::vector<DWORD> pixels = pixtest::pixelsOf(buffer);
    return {pixels.begin(), pixels.end()};
}

WORD greyImage(int width, int height, int value) {
    return pixtest::makeImage(width, height, 1, KPX_TYPE_MONO, [value](int, int) { return value; });
}

std::unique_ptr<CMfhWriter> newWriter() { return std::unique_ptr<CMfhWriter>(mfhNewTiffSeriesWriter()); }

// mfhCloseSaveFile ends the series but the handle outlives it; the deleter frees it when the
// Handle goes out of scope, also when an ASSERT leaves the test early.
struct HandleDeleter {
    void operator()(CBmpxMultiFileHandler* handle) const { mfhFree(handle); }
};
using Handle = std::unique_ptr<CBmpxMultiFileHandler, HandleDeleter>;

// Opens with an unknown frame count and expects success at once. A series that is refused because
// of foreign frame files still passes here; its error shows only in the append and the close.
Handle openSeries(const std::string& name, DWORD flags) {
    Handle handle(mfhAlloc());
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(mfhOpenSaveFile(handle.get(), pathOf(name).c_str(), MFH_UNKNOWN_COUNT, flags), 1u);
    return handle;
}

class TiffSeries : public pixtest::Buffers {};

TEST_F(TiffSeries, TheHeaderIsOneLineOf26BytesInEveryLanguageThatHasIt) {
    // All rounds use the same name, so from the second on Open also has to accept the header that
    // the round before left behind.
    for (int language : {1, 0, 2}) {  // English, German, French
        appWriteProfileInt("System", "Language", language, appProfileSelector(1), nullptr);
        const auto writer = newWriter();
        ASSERT_TRUE(writer->Open(pathOf("run.tfs").c_str(), 8, 8, 8, 0)) << language;
        EXPECT_EQ(writer->Finish(), 0u);  // a series without frames is valid
        EXPECT_EQ(contentOf("run.tfs"), kHeader) << language;
        EXPECT_EQ(fs::file_size(pathOf("run.tfs")), 26u);
    }
    // Puts the language back to 1, so that the tests that follow do not run with the last one of
    // the loop.
    appWriteProfileInt("System", "Language", 1, appProfileSelector(1), nullptr);
}

TEST_F(TiffSeries, FramesAreTiffFilesNumberedFromOneThatTifffileReads) {
    // One image for each pixel size. The 16-bit values begin at 4000, so a frame cut down to 8
    // bits would differ. The colour values run up to 0x102030 * 5 + 3 = 0x50A0F3 without a carry
    // between the bytes, and the three bytes differ in every pixel, so swapped channels would
    // show.
    const WORD sources[] = {
        pixtest::makeImage(5, 4, 1, KPX_TYPE_MONO, [](int x, int y) { return 10 * x + y; }),
        pixtest::makeImage(5, 4, 2, KPX_TYPE_MONO, [](int x, int y) { return 4000 + 1000 * x + y; }),
        pixtest::makeImage(5, 4, 3, KPX_TYPE_RGB, [](int x, int y) { return 0x102030 * (x + 1) + y; }),
    };
    Handle handle = openSeries("run.tfs", MFH_COLOR_KEEP | MFH_TIFF_LOSSLESS);
    for (WORD source : sources) EXPECT_EQ(mfhAppendFB(handle.get(), source, FALSE), 1u);
    EXPECT_EQ(mfhCloseSaveFile(handle.get(), FALSE), 0u);

    EXPECT_EQ(contentOf("run.tfs"), kHeader);
    // Three appends must give three files: without blending no frame is added between them.
    EXPECT_FALSE(exists("run4.tif"));
    const std::vector<TiffFile> files = readTiffs({"run1.tif", "run2.tif", "run3.tif"});
    ASSERT_EQ(files.size(), 3u);
    for (size_t i = 0; i < files.size(); ++i) {
        // Width and height differ, 5 and 4, so a file with the two exchanged cannot pass.
        EXPECT_EQ(files[i].width, 5) << i;
        EXPECT_EQ(files[i].height, 4) << i;
        EXPECT_EQ(files[i].pages, 1) << i;
        EXPECT_EQ(files[i].pixels, enginePixels(sources[i])) << i;
    }
    EXPECT_EQ(files[2].samples, 3);
}

// The tags are those of the TIFF standard and its common extensions: 1 is uncompressed, 7 JPEG,
// 32773 PackBits and 8 Deflate. The numbers that the base library uses for them, 0 to 3, are
// unrelated, which is why each case spells out both.
TEST_F(TiffSeries, EachFrameCarriesTheCompressionOfTheHandle) {
    struct Case {
        DWORD code;   // the base library's compression code
        DWORD mode;   // a colour mode the code offers
        int64_t tag;  // TIFF's compression tag
        bool lossless;
    } cases[] = {
        {0, MFH_COLOR_KEEP, 1, true},
        {1, MFH_COLOR_GRAY, 7, false},
        {2, MFH_COLOR_KEEP, 32773, true},
        {3, MFH_COLOR_KEEP, 8, true},
    };
    const WORD source = pixtest::makeImage(16, 16, 1, KPX_TYPE_MONO, [](int x, int y) { return 8 * x + y; });
    for (const Case& c : cases) {
        // Each round opens the same series again, which removes the run1.tif of the round before.
        // The tag read below therefore belongs to this round's file.
        Handle handle = openSeries("run.tfs", c.mode | tifConvertToMfhCompressionFlag(c.code));
        // FALSE, as `source` is needed again for the comparison and for the rounds after this one.
        EXPECT_EQ(mfhAppendFB(handle.get(), source, FALSE), 1u) << c.code;
        EXPECT_EQ(mfhCloseSaveFile(handle.get(), FALSE), 0u) << c.code;
        const std::vector<TiffFile> files = readTiffs({"run1.tif"});
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].compression, c.tag) << c.code;
        // JPEG changes pixel values, so for that case only the tag is checked.
        if (c.lossless) EXPECT_EQ(files[0].pixels, enginePixels(source)) << c.code;
    }
}

// The new series has one frame and the old one had two. If run2.tif stayed, it would follow
// run1.tif without a gap and pass for the second frame of the new series.
TEST_F(TiffSeries, OpeningAnOlderSeriesRemovesItsHeaderAndFrames) {
    writeText("run.tfs", kHeader);
    writeForeignTiff("run1.tif", 1);
    writeForeignTiff("run2.tif", 2);
    Handle handle = openSeries("run.tfs", MFH_COLOR_KEEP | MFH_TIFF_NONE);
    const WORD frame = greyImage(5, 4, 77);
    EXPECT_EQ(mfhAppendFB(handle.get(), frame, FALSE), 1u);
    EXPECT_EQ(mfhCloseSaveFile(handle.get(), FALSE), 0u);

    EXPECT_EQ(contentOf("run.tfs"), kHeader);
    EXPECT_FALSE(exists("run2.tif"));
    const std::vector<TiffFile> files = readTiffs({"run1.tif"});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].pixels, enginePixels(frame));
}

TEST_F(TiffSeries, TheFirstMissingFrameEndsTheSeries) {
    writeText("run.tfs", kHeader);
    writeForeignTiff("run1.tif", 1);
    writeForeignTiff("run3.tif", 3);
    const std::string third = contentOf("run3.tif");
    const auto writer = newWriter();
    // Delete counts up from 1 and stops at the first number without a file. Here run1.tif goes,
    // run2.tif is missing, and run3.tif is never reached.
    EXPECT_TRUE(writer->Delete(pathOf("run.tfs").c_str()));
    EXPECT_EQ(filesBeginningWith("run"), std::vector<std::string>{"run3.tif"});

    // Appending fills the gap and leaves the frame after it alone.
    ASSERT_TRUE(writer->Open(pathOf("run.tfs").c_str(), 0, 0, 0, 0));
    // Written only after Open: with frame 1 present and no header, Open would take it for a
    // foreign file and refuse. The append then finds number 1 taken and uses 2, the first free
    // one.
    writeForeignTiff("run1.tif", 1);
    const WORD frame = greyImage(5, 4, 2);
    EXPECT_TRUE(writer->AppendFB(frame, FALSE));
    EXPECT_EQ(contentOf("run3.tif"), third);
    const std::vector<TiffFile> files = readTiffs({"run2.tif"});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].pixels, enginePixels(frame));
    EXPECT_EQ(writer->Finish(), 0u);
}

// The header file is what gives the right to delete frames. Without a valid one, a file that
// merely bears a frame's name must survive byte for byte, and neither a header nor a further frame
// may be written.
TEST_F(TiffSeries, FrameFilesThatNoSeriesHeaderClaimsAreNeverTouched) {
    struct Case {
        const char* what;
        const char* headerFile;  // null: none
    } cases[] = {
        {"no header file", nullptr},
        {"another file of that name", "notes\n"},
        {"a longer first line", "TIFF Image Series Headers\r\n"},
    };
    for (const Case& c : cases) {
        // Clears what the round before left, so that the case without a header file really has
        // none; fs::remove does not mind a missing file.
        fs::remove(pathOf("x.tfs"));
        if (c.headerFile) writeText("x.tfs", c.headerFile);
        writeForeignTiff("x1.tif", 5);
        const std::string before = contentOf("x1.tif");

        Handle handle = openSeries("x.tfs", MFH_COLOR_KEEP | MFH_TIFF_NONE);
        // The append returns 0 and nothing is stored; the reason comes from the close, as its
        // return value.
        EXPECT_EQ(mfhAppendFB(handle.get(), greyImage(5, 4, 9), TRUE), 0u) << c.what;
        EXPECT_EQ(mfhCloseSaveFile(handle.get(), FALSE), DWORD(MFH_ERROR_FOREIGN_FILE)) << c.what;

        EXPECT_EQ(contentOf("x1.tif"), before) << c.what;
        EXPECT_FALSE(exists("x2.tif")) << c.what;
        EXPECT_EQ(exists("x.tfs"), c.headerFile != nullptr) << c.what;
        if (c.headerFile) EXPECT_EQ(contentOf("x.tfs"), c.headerFile) << c.what;
    }
}

// The same "notes" text is refused in the test above, where x1.tif exists. With no frame file at
// risk, the header's name alone does not stop Open.
TEST_F(TiffSeries, AFileOfTheHeaderNameWithoutFramesIsReplacedByTheHeader) {
    writeText("x.tfs", "notes\n");
    const auto writer = newWriter();
    EXPECT_TRUE(writer->Open(pathOf("x.tfs").c_str(), 0, 0, 0, 0));
    EXPECT_EQ(contentOf("x.tfs"), kHeader);
    EXPECT_EQ(writer->Finish(), 0u);
}

// Delete and Open treat a wrong ending differently: Delete returns FALSE and leaves the error at
// 0, while Open sets MFH_ERROR_ARGUMENT. GetError is read between the two calls to tell them
// apart. The ending is matched regardless of case, and deleting a series that does not exist
// succeeds.
TEST_F(TiffSeries, OnlyHeaderNamesEndingInTfsAreSeries) {
    writeText("run.tif", "kept");
    const auto writer = newWriter();
    EXPECT_FALSE(writer->Delete(pathOf("run.tif").c_str()));
    EXPECT_EQ(contentOf("run.tif"), "kept");
    EXPECT_EQ(writer->GetError(), 0u);
    EXPECT_TRUE(writer->Delete(pathOf("none.TFS").c_str()));  // nothing to remove
    EXPECT_FALSE(writer->Open(pathOf("run.tif").c_str(), 0, 0, 0, 0));
    EXPECT_EQ(writer->GetError(), DWORD(MFH_ERROR_ARGUMENT));
    EXPECT_EQ(contentOf("run.tif"), "kept");
}

TEST_F(TiffSeries, AFailedSeriesLeavesNothing) {
    Handle handle = openSeries("run.tfs", MFH_COLOR_KEEP | MFH_TIFF_NONE);
    // With alpha set, a frame that has a predecessor is preceded by a blend of the two. The first
    // append thus writes one file and the second writes two.
    mfhSetAlpha(handle.get(), 50);
    EXPECT_EQ(mfhAppendFB(handle.get(), greyImage(8, 8, 10), TRUE), 1u);
    EXPECT_EQ(mfhAppendFB(handle.get(), greyImage(8, 8, 30), TRUE), 1u);
    EXPECT_EQ(filesBeginningWith("run").size(), 4u);  // the header, the first frame, a blend, the second
    // A 10 by 10 frame cannot be blended with the 8 by 8 one before it. This failure makes the
    // close remove the whole series, including the frames already stored.
    EXPECT_EQ(mfhAppendFB(handle.get(), greyImage(10, 10, 50), TRUE), 0u);
    EXPECT_EQ(mfhCloseSaveFile(handle.get(), FALSE), DWORD(MFH_ERROR_BLEND));
    EXPECT_TRUE(filesBeginningWith("run").empty());
}

TEST_F(TiffSeries, WithAllTenThousandFramesTakenTheNextIsRefused) {
    const auto writer = newWriter();
    ASSERT_TRUE(writer->Open(pathOf("run.tfs").c_str(), 0, 0, 0, 0));
    // Empty files are enough, since the writer looks for free numbers by name. They are created
    // after Open, because Open would remove them as frames of an older series.
    for (int n = 1; n <= kTfsMostFrames; ++n) std::ofstream(pathOf("run" + std::to_string(n) + ".tif"));
    EXPECT_FALSE(writer->AppendFB(greyImage(5, 4, 1), TRUE));
    EXPECT_EQ(writer->GetError(), DWORD(MFH_ERROR_UNSPECIFIED));
    EXPECT_FALSE(exists("run10001.tif"));
    // The first and the last file are still empty, so the refused frame has not overwritten either
    // end of the range.
    EXPECT_EQ(fs::file_size(pathOf("run1.tif")), 0u);
    EXPECT_EQ(fs::file_size(pathOf("run10000.tif")), 0u);
    // The series failed: it goes as a whole.
    EXPECT_EQ(writer->Finish(), DWORD(MFH_ERROR_UNSPECIFIED));
    EXPECT_TRUE(filesBeginningWith("run").empty());
}

// The length that counts is that of the longest possible frame name, the one with number 10000,
// and it is checked at Open before anything is written. With a MAX_PATH of 260, 259 characters
// leave room for the terminating null and 260 do not.
TEST_F(TiffSeries, FrameNamesMustFitIntoTheSystemsPathLength) {
    const std::string folder = orvtest::tempDir().string() + "/";
    for (size_t lastFrameLength : {size_t(MAX_PATH - 1), size_t(MAX_PATH)}) {
        const std::string stem(lastFrameLength - folder.size() - std::string("10000.tif").size(), 's');
        // The header's own name is five characters shorter than the longest frame name, ".tfs"
        // against "10000.tif". In the refused round it would still fit, so the refusal is due to
        // the frame names alone.
        const std::string header = folder + stem + ".tfs";
        const auto writer = newWriter();
        const bool fits = lastFrameLength < MAX_PATH;
        EXPECT_EQ(writer->Open(header.c_str(), 0, 0, 0, 0), BOOL(fits)) << lastFrameLength;
        EXPECT_EQ(writer->GetError(), fits ? 0u : DWORD(MFH_ERROR_ARGUMENT)) << lastFrameLength;
        EXPECT_EQ(fs::exists(header), fits) << lastFrameLength;
        writer->Delete(header.c_str());
    }
}

// The header is looked for again at each append, not just at Open. Once it is gone, frames would
// belong to no series, so none is written.
TEST_F(TiffSeries, AppendingWithoutTheHeaderIsAnInvalidArgument) {
    const auto writer = newWriter();
    ASSERT_TRUE(writer->Open(pathOf("run.tfs").c_str(), 0, 0, 0, 0));
    fs::remove(pathOf("run.tfs"));
    EXPECT_FALSE(writer->AppendFB(greyImage(5, 4, 1), TRUE));
    EXPECT_EQ(writer->GetError(), DWORD(MFH_ERROR_ARGUMENT));
    EXPECT_FALSE(exists("run1.tif"));
}

TEST_F(TiffSeries, ADibBecomesTheNextFrame) {
    // Six pixels of three bytes make rows of 18 bytes, which is not a multiple of the four bytes
    // that DIB rows are padded to. Padding taken for pixels would shift the rows and show in the
    // comparison.
    const WORD source = pixtest::makeImage(6, 5, 3, KPX_TYPE_RGB, [](int x, int y) { return 0x40 * x + 0x2000 * y; });
    const auto writer = newWriter();
    ASSERT_TRUE(writer->Open(pathOf("run.tfs").c_str(), 0, 0, 0, 0));
    EXPECT_TRUE(writer->AppendDIB(bmpToDIB(source), TRUE));
    const std::vector<TiffFile> files = readTiffs({"run1.tif"});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].pixels, enginePixels(source));
    EXPECT_EQ(writer->Finish(), 0u);
}

TEST_F(TiffSeries, TheViewportSizeComesFromTheSeriesOwnZoomSettings) {
    appWriteProfileString("MultiFileHandler", "tfs", "1,16,0", appProfileSelector(1), nullptr);
    // A different size under "tif", the ending of the frame files: reading the wrong entry would
    // give 40 where 16 is expected.
    appWriteProfileString("MultiFileHandler", "tif", "1,40,0", appProfileSelector(1), nullptr);
    Handle handle = openSeries("run.tfs", MFH_COLOR_KEEP | MFH_TIFF_LOSSLESS);
    EXPECT_EQ(mfhSetEnableViewport(handle.get(), TRUE), 0u);
    // Starts at 9 so that the 0 expected below must have been written by the call.
    DWORD enabled = 0, size = 0, interpolation = 9;
    EXPECT_EQ(mfhGetViewport(handle.get(), &enabled, &size, &interpolation), 1u);
    EXPECT_EQ(enabled, 1u);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(interpolation, 0u);
    EXPECT_EQ(mfhAppendFB(handle.get(), greyImage(64, 32, 100), TRUE), 1u);
    EXPECT_EQ(mfhCloseSaveFile(handle.get(), FALSE), 0u);
    const std::vector<TiffFile> files = readTiffs({"run1.tif"});
    ASSERT_EQ(files.size(), 1u);
    // The longer side becomes the viewport size and the shorter one follows in proportion: 64 by
    // 32 at size 16 gives 16 by 8.
    EXPECT_EQ(files[0].width, 16);
    EXPECT_EQ(files[0].height, 8);
    EXPECT_EQ(files[0].compression, 1);  // the viewport makes the series uncompressed
}

}  // namespace tiff_series_test
