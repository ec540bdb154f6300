// The workbench's TIFF files against tifffile: a calibrated 16-bit image
// through imgSave and imgLoad (data and resolution tags both ways),
// multi-page and 16-bit files that tifffile writes, and the classification
// and stack items of tifffile's pages of several sizes, ImageJ hyperstacks
// with their Z spacing and TIFF image series of its frame files.
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylbase/multi_files.h"
#include "zylutil/units.h"

#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a script after the common imports and returns what it printed; the arguments arrive as
// sys.argv[1] and up. A failing script is recorded with EXPECT, since ASSERT cannot be used in a
// function that returns a value, so the caller goes on with whatever output there is.
std::string python(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"-c", "import sys\nimport numpy as np\nimport tifffile\n" + script};
    all.insert(all.end(), args.begin(), args.end());
    orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, all);
    EXPECT_EQ(0, r.exitCode) << r.err;
    return r.out;
}

TEST(ZylbaseTiffInterop, CalibratedSixteenBitImagesMatchTifffile)
{
    // The 1 by 1 image only provides a buffer number; bmpCreate then replaces it with one of the
    // wanted size.
    WORD image = imgAlloc(1, 1, 1);
    ASSERT_TRUE(bmpCreate(image, 37, 21, 16, KPX_TYPE_MONO));
    for (int y = 0; y < 21; ++y) {
        // The value depends on both x and y, so swapped axes or shifted rows show. The largest is
        // 36 × 1500 + 20 × 17 = 54340, which fits 16 bits but not a signed sample.
        std::vector<uint16_t> row(37);
        for (int x = 0; x < 37; ++x)
            row[size_t(x)] = uint16_t(x * 1500 + y * 17);
        bmpWriteRow(image, 0, y, 37, row.data(), 0);
    }
    imgSetUnitX(image, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(image, KPX_UNIT_METRE, -6, 1);
    // A centimetre is 10000 µm, so 0.2 µm a pixel makes 10000 / 0.2 = 50000 pixels and 0.25 makes
    // 40000.
    imgSetScaleX(image, 0.2);
    imgSetScaleY(image, 0.25);
    std::string file = (orvtest::tempDir() / "calibrated.tif").string();
    ASSERT_TRUE(imgSave(image, file.c_str(), TIF_COMPRESSION_LOSSLESS));
    // tifffile sees the same values and 50000 and 40000 pixels a centimetre.
    std::string out = python(
        "with tifffile.TiffFile(sys.argv[1]) as t:\n"
        "    p = t.pages[0]\n"
        "    a = p.asarray()\n"
        "    y, x = np.mgrid[0:21, 0:37]\n"
        "    print(a.dtype, a.shape, bool((a == (x * 1500 + y * 17).astype(np.uint16)).all()))\n"
        "    r = p.tags['XResolution'].value\n"
        "    s = p.tags['YResolution'].value\n"
        "    print(round(r[0] / r[1]), round(s[0] / s[1]), int(p.tags['ResolutionUnit'].value))\n",
        {file});
    // numpy gives rows before columns, hence (21, 37) for an image 37 wide. Resolution unit 3 is
    // the centimetre in TIFF.
    EXPECT_EQ("uint16 (21, 37) True\n50000 40000 3\n", out);
    // And the other way: tifffile's calibrated file loads with its scales.
    std::string theirs = (orvtest::tempDir() / "theirs.tif").string();
    python("y, x = np.mgrid[0:9, 0:13]\n"
           "tifffile.imwrite(sys.argv[1], (x * 4000 + y).astype(np.uint16), resolution=(20000, 10000), "
           "resolutionunit='CENTIMETER')\n",
           {theirs});
    // Loads over the image saved above, so its size and its scales of 0.2 and 0.25 must be
    // replaced, not kept.
    ASSERT_TRUE(imgLoad(image, theirs.c_str()));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(image));
    EXPECT_EQ(2, bmpGetDimension(image, nullptr, nullptr));
    // The last pixel of the 13 by 9 image, 48008.
    EXPECT_EQ(12 * 4000 + 8u, bmpReadPixel(image, 12, 8, 1));
    // 20000 pixels a centimetre are 10000 / 20000 = 0.5 µm each, and 10000 pixels are 1 µm.
    EXPECT_NEAR(0.5, imgGetScaleX(image), 1e-6);  // µm
    EXPECT_NEAR(1.0, imgGetScaleY(image), 1e-6);
    EXPECT_EQ(-6, imgGetPropLong(image, 10));
    imgFree(image);
}

TEST(ZylbaseTiffInterop, MultiPageFilesOfTifffileLoadAsStacks)
{
    std::string file = (orvtest::tempDir() / "pages.tif").string();
    python("tifffile.imwrite(sys.argv[1], (np.arange(4 * 6 * 5).reshape(4, 6, 5) * 300).astype(np.uint16), "
           "photometric='minisblack')\n",
           {file});
    WORD image = imgAlloc(1, 1, 1);
    ASSERT_TRUE(imgLoad(image, file.c_str()));
    ASSERT_EQ(4, bmpGetFrameCount(image));
    EXPECT_EQ(2, bmpGetDimension(image, nullptr, nullptr));
    bmpSetFrame(image, 3);
    // The last pixel of the last page. A page has 6 × 5 = 30 values, and x 4, y 5 is number 5 × 5
    // + 4 = 29, so the value is 119 × 300 = 35700.
    EXPECT_EQ(uint32_t((3 * 30 + 29) * 300), bmpReadPixel(image, 4, 5, 1));
    // Pages count from 0. Loading a single one drops the other frames of the stack, and its first
    // value is 2 × 30 × 300 = 18000.
    ASSERT_TRUE(mtifLoadImage(image, file.c_str(), 2));
    EXPECT_EQ(1, bmpGetFrameCount(image));
    EXPECT_EQ(uint32_t(60 * 300), bmpReadPixel(image, 0, 0, 1));
    imgFree(image);
}

// Files tifffile writes that the reader does not take: each says why, and
// a buffer that held no image holds none afterwards, also when the reader
// gave up after making the image.
TEST(ZylbaseTiffInterop, FilesNotReadSayWhyAndLeaveNoImage)
{
    const std::string folder = orvtest::tempDir().string();
    // The first two files are valid but of sample types the reader refuses. The third loses 4000
    // of its 8192 bytes of pixels while its header stays whole, so the failure comes late. In the
    // fourth the compression number is overwritten in place.
    python("tifffile.imwrite(sys.argv[1] + '/float.tif', np.zeros((8, 8), np.float32))\n"
           "tifffile.imwrite(sys.argv[1] + '/signed.tif', np.zeros((8, 8), np.int16))\n"
           "tifffile.imwrite(sys.argv[1] + '/short.tif', np.arange(4096, dtype=np.uint16).reshape(64, 64))\n"
           "data = open(sys.argv[1] + '/short.tif', 'rb').read()\n"
           "open(sys.argv[1] + '/short.tif', 'wb').write(data[:-4000])\n"
           "tifffile.imwrite(sys.argv[1] + '/odd.tif', np.zeros((8, 8), np.uint8))\n"
           "with tifffile.TiffFile(sys.argv[1] + '/odd.tif') as t:\n"
           "    at = t.pages[0].tags['Compression'].valueoffset\n"
           "with open(sys.argv[1] + '/odd.tif', 'r+b') as f:\n"
           "    f.seek(at)\n"
           "    f.write((65000).to_bytes(2, 'little'))\n",
           {folder});
    // The whole message is compared, so a change of wording in the reader must be made here too.
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"float.tif", "TIFF images of floating-point samples are not supported"},
        {"signed.tif", "TIFF images of signed samples are not supported"},
        {"odd.tif", "the TIFF compression 65000 is not supported"},
        {"short.tif", "its data cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WORD buffer = imgAlloc(1, 1, 1);
        // Freed at once: the number stays usable as a target for imgLoad but has no image, so type
        // 0 afterwards means that the failed load left none behind.
        imgFree(buffer);  // a number that holds nothing
        EXPECT_FALSE(imgLoad(buffer, (folder + "/" + c.file).c_str()));
        EXPECT_STREQ(imgGetFileProblem(), c.problem);
        EXPECT_EQ(bmpGetType(buffer), 0);
    }
}

// Keeps a classification record and frees the dimension array that mutlClassifyFile attaches to
// it. The size field is filled in before the record is passed on. The rest starts as zero, so the
// destructor hands over a null pointer if nothing was attached.
struct Classified {
    tagMUTLCLASSIFY record{};
    Classified() { record.dwSize = sizeof record; }
    ~Classified() { mutlFreeDimensionInfos(record.pDimensions); }
};

TEST(ZylbaseTiffInterop, PagesOfSeveralSizesAreClassifiedOneByOne)
{
    std::string file = (orvtest::tempDir() / "sizes.tif").string();
    // append=True adds a page to the file instead of replacing it. Shapes are rows first: (3, 4)
    // is 4 wide and 3 high.
    python("tifffile.imwrite(sys.argv[1], np.zeros((3, 4), np.uint8))\n"
           "tifffile.imwrite(sys.argv[1], np.zeros((5, 6, 3), np.uint8), append=True)\n"
           "tifffile.imwrite(sys.argv[1], np.zeros((7, 2), np.uint16), append=True)\n",
           {file});
    Classified c;
    ASSERT_TRUE(mutlClassifyFile(file.c_str(), &c.record));
    EXPECT_EQ(DWORD(MUTL_KIND_TIFF), c.record.dwKind);
    // An ASSERT, because the loop below indexes three entries of the array.
    ASSERT_EQ(3u, c.record.dwPages);
    // Width, height, bits per pixel and samples of each page; the RGB page has 3 × 8 = 24 bits.
    const DWORD expected[3][4] = {{4, 3, 8, 1}, {6, 5, 24, 3}, {2, 7, 16, 1}};
    for (int p = 0; p < 3; ++p) {
        const tagMUTLDIMENSIONINFO& d = c.record.pDimensions[p];
        EXPECT_EQ(expected[p][0], d.dwWidth) << p;
        EXPECT_EQ(expected[p][1], d.dwHeight) << p;
        EXPECT_EQ(expected[p][2], d.dwBitsPerPixel) << p;
        EXPECT_EQ(expected[p][3], d.dwSamples) << p;
    }
    WORD image = imgAlloc(1, 1, 1);
    // The item loader takes only files that are classified as stacks, unlike this one of kind
    // MUTL_KIND_TIFF.
    EXPECT_FALSE(isfLoadImageStackItem(image, file.c_str(), 0, 0)) << "pages without a stack description";
    imgFree(image);
}

TEST(ZylbaseTiffInterop, HyperstackItemsCarryTheirZPositions)
{
    std::string file = (orvtest::tempDir() / "hyper.tif").string();
    // Four slices of two channels, 0.5 µm apart.
    const std::string value =
        python("d = (np.arange(4 * 2 * 5 * 6) * 37).astype(np.uint16).reshape(4, 2, 5, 6)\n"
               "tifffile.imwrite(sys.argv[1], d, imagej=True, metadata={'spacing': 0.5, 'unit': 'um', 'axes': 'ZCYX'})\n"
               "print(int(d[2, 1, 3, 4]))\n",
               {file});
    Classified c;
    ASSERT_TRUE(mutlClassifyFile(file.c_str(), &c.record));
    EXPECT_EQ(DWORD(MUTL_KIND_STACK), c.record.dwKind);
    // Pages count slices and channels together, 4 × 2 = 8, so index 7 below is the last one.
    EXPECT_EQ(8u, c.record.dwPages);
    EXPECT_EQ(4u, c.record.dwSlices);
    EXPECT_EQ(16u, c.record.pDimensions[7].dwBitsPerPixel);

    // Each item into a frame of its own, then the Z positions as the stack keeps them.
    WORD stack = imgAlloc(1, 1, 1);
    const int channel = 1;
    for (int slice = 0; slice < 4; ++slice) {
        // imgAlloc already made the frame for slice 0. Each later slice needs a new frame, which
        // must also be made the current one, since the item is loaded there.
        if (slice > 0) {
            ASSERT_TRUE(bmpAppendFrame(stack, 1));
            ASSERT_TRUE(bmpSetFrame(stack, slice));
        }
        // The channel runs fastest in the file, so channel 1 of the slices is at items 1, 3, 5 and
        // 7.
        ASSERT_TRUE(isfLoadImageStackItem(stack, file.c_str(), slice * 2 + channel, 0)) << slice;
    }
    ASSERT_EQ(4, bmpGetFrameCount(stack));
    bmpSetFrame(stack, 2);
    // Slice 2, channel 1, row 3, column 4 is value number 2 × 60 + 30 + 3 × 6 + 4 = 172, times 37
    // gives 6364.
    EXPECT_EQ(std::stoul(value), bmpReadPixel(stack, 4, 3, 1));
    double positions[4] = {};
    KPXUNIT units[4] = {};
    // One position and one unit for each frame, so both arrays need room for as many entries as
    // the stack has frames.
    ASSERT_EQ(4, bmpGetZOffsetArrayFromStack(stack, positions, units, 0));
    EXPECT_TRUE(utlAreSameUnits(units, 4));
    double offset = -1, spacing = -1;
    KPXUNIT unit{};
    // The positions are 0, 0.5, 1 and 1.5, so the spacing is even and starts at 0. Both outputs
    // begin at -1 to show that they are written.
    ASSERT_TRUE(utlGetCheckEvenZSpacing(positions, units, 4, &offset, &spacing, &unit));
    EXPECT_DOUBLE_EQ(0.0, offset);
    EXPECT_DOUBLE_EQ(0.5, spacing);
    EXPECT_EQ(KPX_UNIT_METRE, unit.kind);
    EXPECT_EQ(-6, unit.exponent);
    // Items count from 0, so 8 is the first one past the end.
    EXPECT_FALSE(isfLoadImageStackItem(stack, file.c_str(), 8, 0)) << "past the last image";
    imgFree(stack);
}

TEST(ZylbaseTiffInterop, StackUnitsAsImageJWritesThem)
{
    std::string file = (orvtest::tempDir() / "microns.tif").string();
    python("tifffile.imwrite(sys.argv[1], np.full((3, 5, 6), 9, np.uint8), imagej=True, "
           "metadata={'spacing': 2.0, 'unit': 'micron', 'axes': 'ZYX'})\n",
           {file});
    WORD item = imgAlloc(1, 1, 1);
    ASSERT_TRUE(isfLoadImageStackItem(item, file.c_str(), 2, 0));
    double z = -1;
    // The buffer has a single frame, number 0, yet it keeps the Z position the image had in the
    // file: item 2 × 2.0 = 4.0.
    ASSERT_TRUE(bmpGetFrameProp(item, 0, 3, &z));
    EXPECT_DOUBLE_EQ(4.0, z);
    KPXUNIT unit{};
    bmpGetStackProp(item, 9, &unit);
    EXPECT_EQ(-6, unit.exponent) << "micron";
    EXPECT_EQ(9u, bmpReadPixel(item, 1, 1, 0));
    imgFree(item);
}

TEST(ZylbaseTiffInterop, SeriesOfTifffilesFrames)
{
    const auto folder = orvtest::tempDir();
    // The header file holds one line of text and names no frames, so the reader has to find
    // cells1.tif to cells3.tif beside it by their names.
    python("import os\n"
           "for n in range(1, 4):\n"
           "    tifffile.imwrite(os.path.join(sys.argv[1], 'cells%d.tif' % n), np.full((6, 8), n * 40, np.uint8))\n"
           "open(os.path.join(sys.argv[1], 'cells.tfs'), 'wb').write(b'TIFF Image Series Header\\r\\n')\n",
           {folder.string()});
    const std::string header = (folder / "cells.tfs").string();
    Classified c;
    ASSERT_TRUE(mutlClassifyFile(header.c_str(), &c.record));
    EXPECT_EQ(DWORD(MUTL_KIND_STACK), c.record.dwKind);
    ASSERT_EQ(3u, c.record.dwPages);
    EXPECT_EQ(8u, c.record.pDimensions[2].dwWidth);
    WORD image = imgAlloc(1, 1, 1);
    ASSERT_TRUE(isfLoadImageStackItem(image, header.c_str(), 2, 0));
    // Item 2 is the third frame, cells3.tif, filled with 3 × 40 = 120; x 7, y 5 is its last pixel.
    EXPECT_EQ(120u, bmpReadPixel(image, 7, 5, 0));
    imgFree(image);
}

}  // namespace

// A tifffile TIFF is a readable TIFF but not one of the workbench's own;
// one of ours is, even after tifffile read it.
TEST(ZylbaseTiffInterop, OwnTiffFilesAreToldFromTifffilesOnes)
{
    std::string theirs = (orvtest::tempDir() / "foreign.tif").string();
    python("tifffile.imwrite(sys.argv[1], np.arange(35, dtype=np.uint8).reshape(5, 7))\n", {theirs});
    // Starts as TRUE so that the answer FALSE must have been written. The result only says that
    // the file is a readable TIFF; whose it is comes back through this variable.
    BOOL own = TRUE;
    EXPECT_TRUE(imgIsZylTIF(theirs.c_str(), &own));
    EXPECT_FALSE(own);

    WORD image = imgAlloc(1, 1, 1);
    ASSERT_TRUE(bmpCreate(image, 5, 7, 8, KPX_TYPE_MONO));
    std::string ours = (orvtest::tempDir() / "ours.tif").string();
    ASSERT_TRUE(imgSave(image, ours.c_str(), TIF_COMPRESSION_NONE));
    imgFree(image);
    // The image is 5 wide and 7 high, so numpy shows (7, 5).
    EXPECT_EQ("(7, 5)\n", python("print(tifffile.imread(sys.argv[1]).shape)\n", {ours}));
    EXPECT_TRUE(imgIsZylTIF(ours.c_str(), &own));
    EXPECT_TRUE(own);
}
