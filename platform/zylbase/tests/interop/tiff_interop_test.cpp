// The workbench's TIFF files against tifffile: a calibrated 16-bit image
// through imgSave and imgLoad (data and resolution tags both ways), and
// multi-page and 16-bit files that tifffile writes.
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    WORD image = imgAlloc(1, 1, 1);
    ASSERT_TRUE(bmpCreate(image, 37, 21, 16, KPX_TYPE_MONO));
    for (int y = 0; y < 21; ++y) {
        std::vector<uint16_t> row(37);
        for (int x = 0; x < 37; ++x)
            row[size_t(x)] = uint16_t(x * 1500 + y * 17);
        bmpWriteRow(image, 0, y, 37, row.data(), 0);
    }
    imgSetUnitX(image, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(image, KPX_UNIT_METRE, -6, 1);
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
    EXPECT_EQ("uint16 (21, 37) True\n50000 40000 3\n", out);
    // And the other way: tifffile's calibrated file loads with its scales.
    std::string theirs = (orvtest::tempDir() / "theirs.tif").string();
    python("y, x = np.mgrid[0:9, 0:13]\n"
           "tifffile.imwrite(sys.argv[1], (x * 4000 + y).astype(np.uint16), resolution=(20000, 10000), "
           "resolutionunit='CENTIMETER')\n",
           {theirs});
    ASSERT_TRUE(imgLoad(image, theirs.c_str()));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(image));
    EXPECT_EQ(2, bmpGetDimension(image, nullptr, nullptr));
    EXPECT_EQ(12 * 4000 + 8u, bmpReadPixel(image, 12, 8, 1));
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
    EXPECT_EQ(uint32_t((3 * 30 + 29) * 300), bmpReadPixel(image, 4, 5, 1));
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
        imgFree(buffer);  // a number that holds nothing
        EXPECT_FALSE(imgLoad(buffer, (folder + "/" + c.file).c_str()));
        EXPECT_STREQ(imgGetFileProblem(), c.problem);
        EXPECT_EQ(bmpGetType(buffer), 0);
    }
}

}  // namespace
