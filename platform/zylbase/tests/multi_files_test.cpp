// Files of several images: TIFF streams, classification of multi-page
// TIFF files, TIFF image series and other image files, and the images of a
// series loaded one by one.
#include "zylbase/image_files.h"
#include "zylbase/multi_files.h"

#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include "image_buffer.h"

#include <fstream>
#include <string>
#include <vector>

namespace multi_files_test {

using Buffer = TestBuffer;

// A grey image of one value.
void flat(WORD buffer, int width, int height, int bits, BYTE value)
{
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(bmpCreate(buffer, width, height, bits, bits == 24 ? KPX_TYPE_RGB : KPX_TYPE_MONO));
    // One row in bytes: 8 pixels of 24 bits take 8 * 3 = 24 bytes. The same value in all three
    // channels is what keeps a colour image grey.
    std::vector<BYTE> row(size_t(width) * size_t(bits / 8), value);
    for (int y = 0; y < height; ++y)
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
}

void writeText(const std::string& file, const std::string& text)
{
    // Binary mode keeps "\r\n" as given. The stream is a temporary and closes at the end of the
    // statement, so the file is complete before the library opens it.
    std::ofstream(file, std::ios::binary) << text;
}

// Pairs the record with its clean-up. dwSize must be filled in before the record is handed over,
// and the page array the library may attach is freed even when an assertion ends the test early.
struct Classified {
    tagMUTLCLASSIFY record{};
    Classified() { record.dwSize = sizeof record; }
    ~Classified() { mutlFreeDimensionInfos(record.pDimensions); }
};

TEST(ZylbaseMultiFiles, StreamsOfTiffFiles)
{
    Buffer page;
    const std::string file = testPath("pages.tif");
    // Each call adds one page to the same file, so three calls give the three pages counted below.
    for (int i = 0; i < 3; ++i) {
        flat(page, 12, 8, 8, BYTE(10 * i));
        ASSERT_TRUE(mtifSaveImageSeries(page, 1, file.c_str(), 1));
    }
    DWORD pages = 0;
    const int stream = tifOpenReadFile(file.c_str(), &pages);
    ASSERT_GE(stream, 0);
    EXPECT_EQ(pages, 3u);
    EXPECT_TRUE(tifIsValidFile(stream));
    const int second = tifOpenReadFile(file.c_str());
    EXPECT_NE(second, stream) << "each open is a stream of its own";
    Classified c;
    ASSERT_TRUE(tifClassifyFile(stream, &c.record, MUTL_CLASSIFY_KIND));
    EXPECT_EQ(c.record.dwKind, DWORD(MUTL_KIND_TIFF));
    EXPECT_EQ(c.record.dwPages, 3u);
    EXPECT_EQ(c.record.pDimensions, nullptr) << "the pages only when asked";
    // The same record can be used again without a leak because the first call left pDimensions
    // null.
    ASSERT_TRUE(tifClassifyFile(second, &c.record, MUTL_CLASSIFY_KIND | MUTL_CLASSIFY_PAGES));
    ASSERT_NE(c.record.pDimensions, nullptr);
    EXPECT_EQ(c.record.pDimensions[2].dwWidth, 12u);
    EXPECT_EQ(c.record.pDimensions[2].dwHeight, 8u);
    EXPECT_EQ(c.record.pDimensions[2].dwBitsPerPixel, 8u);
    // Pages count from 0, so the third page is number 2.
    EXPECT_EQ(c.record.pDimensions[2].dwPage, 2u);
    EXPECT_TRUE(tifCloseReadFile(stream));
    EXPECT_TRUE(tifCloseReadFile(second));
    EXPECT_FALSE(tifCloseReadFile(stream)) << "closed already";
    EXPECT_FALSE(tifIsValidFile(stream));
    Classified wrongSize;
    // A dwSize that does not match the record is refused, though the file itself is a good one.
    wrongSize.record.dwSize = 24;
    EXPECT_FALSE(tifClassifyFile(tifOpenReadFile(file.c_str()), &wrongSize.record, 3));
    writeText(testPath("text.tif"), "no TIFF at all");
    EXPECT_EQ(tifOpenReadFile(testPath("text.tif").c_str()), -1);
    EXPECT_EQ(tifOpenReadFile(testPath("missing.tif").c_str()), -1);
}

TEST(ZylbaseMultiFiles, ImageSeriesAreStackFilesOfTheirFrameFiles)
{
    Buffer frame;
    // Frames 1 and 2 and a header; frame 4 after a gap does not count.
    for (int n : {1, 2, 4}) {
        // Width, depth and value tell the frames apart: frame 1 is 7 wide with value 20, frame 2
        // is 8 wide in 24 bits, frame 4 is 10 wide.
        flat(frame, 6 + n, 5, n == 2 ? 24 : 8, BYTE(n * 20));
        ASSERT_TRUE(imgSave(frame, testPath("run" + std::to_string(n) + ".tif").c_str(), TIF_COMPRESSION_NONE));
    }
    // The series file holds just this header and names no frames. They are found beside it as
    // run1.tif, run2.tif and so on, and the count stops at the first number without a file, here
    // 3.
    writeText(testPath("run.tfs"), "TIFF Image Series Header\r\n");
    Classified c;
    ASSERT_TRUE(mutlClassifyFile(testPath("run.tfs").c_str(), &c.record));
    EXPECT_EQ(c.record.dwKind, DWORD(MUTL_KIND_STACK));
    ASSERT_EQ(c.record.dwPages, 2u);
    EXPECT_EQ(c.record.pDimensions[0].dwWidth, 7u);
    EXPECT_EQ(c.record.pDimensions[1].dwWidth, 8u);
    EXPECT_EQ(c.record.pDimensions[1].dwBitsPerPixel, 24u);
    EXPECT_EQ(c.record.pDimensions[1].dwSamples, 3u);
    EXPECT_EQ(c.record.pDimensions[1].dwPage, 1u);

    Buffer loaded;
    // Items count from 0 while the frame files count from 1, so item 0 is run1.tif with value 1 *
    // 20 = 20, and item 2 would be the absent run3.tif.
    ASSERT_TRUE(isfLoadImageStackItem(loaded, testPath("run.tfs").c_str(), 0, 0));
    EXPECT_EQ(bmpReadPixel(loaded, 3, 3, 0), 20u);
    EXPECT_FALSE(isfLoadImageStackItem(loaded, testPath("run.tfs").c_str(), 2, 0)) << "past the last frame file";
    EXPECT_FALSE(isfLoadImageStackItem(loaded, testPath("run1.tif").c_str(), 0, 0)) << "a plain TIFF is no stack file";

    // The .tfs extension is not enough; the header text decides.
    writeText(testPath("other.tfs"), "Another header\r\n");
    Classified none;
    EXPECT_FALSE(mutlClassifyFile(testPath("other.tfs").c_str(), &none.record));
    EXPECT_EQ(none.record.dwKind, 0u) << "untouched";
}

TEST(ZylbaseMultiFiles, LoadingIntoTheCurrentFrameOfAStack)
{
    Buffer frame;
    for (int n : {1, 2}) {
        flat(frame, 9, 4, 8, BYTE(n * 30));
        ASSERT_TRUE(imgSave(frame, testPath("two" + std::to_string(n) + ".tif").c_str(), TIF_COMPRESSION_NONE));
    }
    writeText(testPath("two.tfs"), "TIFF Image Series Header\r\n");
    Buffer stack;
    ASSERT_TRUE(isfLoadImageStackItem(stack, testPath("two.tfs").c_str(), 0, 0));
    // The appended frame has to be made current before the second load, because the load goes into
    // the current frame. Were the buffer made anew instead, the count would drop to 1 and frame 0
    // would lose its value of 30.
    ASSERT_TRUE(bmpAppendFrame(stack, 1));
    ASSERT_TRUE(bmpSetFrame(stack, 1));
    ASSERT_TRUE(isfLoadImageStackItem(stack, testPath("two.tfs").c_str(), 1, 0));
    EXPECT_EQ(bmpGetFrameCount(stack), 2) << "the appended frame took the image";
    EXPECT_EQ(bmpReadPixel(stack, 1, 1, 0), 60u);
    bmpSetFrame(stack, 0);
    EXPECT_EQ(bmpReadPixel(stack, 1, 1, 0), 30u);
}

TEST(ZylbaseMultiFiles, FilesThatAreNoImagesAreNotClassified)
{
    writeText(testPath("notes.txt"), "a text");
    Classified c;
    EXPECT_FALSE(mutlClassifyFile(testPath("notes.txt").c_str(), &c.record));
    // An image extension does not help a file that does not exist.
    EXPECT_FALSE(mutlClassifyFile(testPath("missing.gif").c_str(), &c.record));
    EXPECT_FALSE(mutlClassifyFile(nullptr, &c.record));
    // Null must be accepted, since the destructor of Classified passes it whenever no pages were
    // asked for.
    mutlFreeDimensionInfos(nullptr);
}

}  // namespace multi_files_test
