// The workbench's TIFF files: every kind of buffer, stacks, properties and
// calibration back as they were; the compression codes; pages appended and
// loaded one by one; files from memory; broken files refused.
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include "image_buffer.h"

#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace image_files_test {

using Buffer = TestBuffer;

// Makes the buffer and fills it with repeatable noise, and returns the same bytes frame by frame,
// row by row, without padding. The same seed gives the same image, and tests use different seeds
// where images must differ.
std::vector<uint8_t> fill(WORD buffer, int width, int height, int type, int bytes, int frames, uint32_t seed)
{
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(bmpCreateStack(buffer, width, height, frames, 8 * bytes, type));
    std::vector<uint8_t> all;
    uint32_t s = seed;
    for (int f = 0; f < frames; ++f) {
        bmpSetFrame(buffer, f);
        for (int y = 0; y < height; ++y) {
            std::vector<uint8_t> row(size_t(width) * size_t(bytes));
            for (auto& b : row) {
                // The unsigned arithmetic wraps by design. The top bits are taken because the low
                // bits of such a generator repeat after short cycles.
                s = s * 1664525u + 1013904223u;
                // A binary image holds only 0 and 255, so one bit decides each of its pixels.
                b = type == KPX_TYPE_BINARY ? ((s >> 31) ? 255 : 0) : uint8_t(s >> 24);
            }
            // The fourth byte of a 4-byte RGB pixel carries no colour. It is zeroed before the row
            // is both written and recorded, so the comparison does not depend on noise there.
            if (type == KPX_TYPE_RGB && bytes == 4)
                for (int x = 0; x < width; ++x)
                    row[size_t(4 * x + 3)] = 0;
            bmpWriteRow(buffer, 0, y, width, row.data(), 0);
            all.insert(all.end(), row.begin(), row.end());
        }
    }
    // Leaves the stack at its first frame, since the loop ends on the last one.
    bmpSetFrame(buffer, 0);
    return all;
}

// Reads the buffer in the same order as fill returns it, so the two can be compared directly. The
// current frame is moved while reading and put back at the end.
std::vector<uint8_t> pixelsOf(WORD buffer)
{
    WORD w = 0, h = 0;
    int bytes = bmpGetDimension(buffer, &w, &h);
    std::vector<uint8_t> all;
    int current = bmpGetFrame(buffer);
    for (int f = 0; f < bmpGetFrameCount(buffer); ++f) {
        bmpSetFrame(buffer, f);
        std::vector<uint8_t> row(size_t(w) * size_t(bytes));
        for (int y = 0; y < h; ++y) {
            bmpReadRow(buffer, 0, y, w, row.data(), 0);
            all.insert(all.end(), row.begin(), row.end());
        }
    }
    bmpSetFrame(buffer, current);
    return all;
}

TEST(ZylbaseTiffFiles, EveryKindRoundTripsLosslessly)
{
    struct Kind {
        int type, bytes;
    };
    // Pixel type and bytes per pixel together make a kind; the same type can appear with several
    // sizes, as with 1-byte and 2-byte grey.
    const Kind kinds[] = {{KPX_TYPE_MONO, 1}, {KPX_TYPE_MONO, 2},    {KPX_TYPE_RGB, 3},     {KPX_TYPE_RGB, 4},
                          {KPX_TYPE_BINARY, 1}, {KPX_TYPE_PALETTE, 1}, {KPX_TYPE_PALETTE, 2}, {KPX_TYPE_HSI, 4},
                          {KPX_TYPE_FFT, 1},  {KPX_TYPE_FFT, 4}};
    for (int compression : {TIF_COMPRESSION_NONE, TIF_COMPRESSION_PACKBITS, TIF_COMPRESSION_LOSSLESS}) {
        for (Kind k : kinds) {
            SCOPED_TRACE("type " + std::to_string(k.type) + "/" + std::to_string(k.bytes) + " compression " +
                         std::to_string(compression));
            // New buffers for each kind, so nothing from the kind before can make a load look
            // right.
            Buffer source, loaded;
            // The odd width tests row handling: 19 pixels of 3 bytes make 57 bytes, which is no
            // multiple of 2 or 4. Two frames are enough to show one that is lost or swapped.
            auto pixels = fill(source, 19, 7, k.type, k.bytes, 2, uint32_t(k.type + k.bytes));
            BYTE lut[768];
            // Three bytes share each value, so entry e is the grey 255 - e. The falling table
            // cannot be mistaken for a plain rising one on loading.
            for (int i = 0; i < 768; ++i)
                lut[i] = BYTE(255 - i / 3);
            bmpWriteLUT(source, 0, 256, lut);
            // The map from pixel values to display brightness is set only for 2-byte pixels.
            if (k.bytes == 2)
                bmpSetDisplayMap(source, 100, 30000, 0);
            std::string file = testPath("kind.tif");
            ASSERT_TRUE(imgSave(source, file.c_str(), compression));
            ASSERT_TRUE(imgLoad(loaded, file.c_str()));
            EXPECT_EQ(k.type, bmpGetType(loaded));
            EXPECT_EQ(k.bytes, bmpGetDimension(loaded, nullptr, nullptr));
            EXPECT_EQ(2, bmpGetFrameCount(loaded));
            EXPECT_EQ(pixels, pixelsOf(loaded));
            BYTE back[768];
            bmpReadLUT(loaded, 0, 256, back);
            EXPECT_EQ(0, std::memcmp(lut, back, 768));
            WORD low = 0, high = 0;
            if (k.bytes == 2 && bmpGetDisplayMap(loaded, &low, &high)) {
                EXPECT_EQ(100, low);
                EXPECT_EQ(30000, high);
            }
        }
    }
}

TEST(ZylbaseTiffFiles, PropertiesCalibrationAndFramePositionsSurvive)
{
    Buffer source, loaded;
    fill(source, 8, 6, KPX_TYPE_MONO, 2, 3, 4);
    imgSetName(source, "Cell culture 7");
    // Metre with the power -6 is the micrometre; the power is read back below as property 10.
    imgSetUnitX(source, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(source, KPX_UNIT_METRE, -6, 1);
    // 0.25 and 0.5 are exact in binary, and the two differ, so swapped axes would show.
    imgSetScaleX(source, 0.25);
    imgSetScaleY(source, 0.5);
    imgSetMagnification(source, 40);
    imgSetChannelName(source, "DAPI");
    imgSetTime(source, 1700000000);
    for (int f = 0; f < 3; ++f) {
        // Each frame gets its own position: 2, 3.5 and 5. Reading frame 2 back as 5 shows that
        // positions are kept per frame and not once for the stack.
        double z = 1.5 * f + 2;
        bmpSetFrameProp(source, f, 3, &z);
    }
    std::string file = testPath("props.tif");
    ASSERT_TRUE(imgSave(source, file.c_str(), TIF_COMPRESSION_LOSSLESS));
    ASSERT_TRUE(imgLoad(loaded, file.c_str()));
    EXPECT_STREQ("Cell culture 7", imgGetName(loaded));
    EXPECT_DOUBLE_EQ(0.25, imgGetScaleX(loaded));
    EXPECT_DOUBLE_EQ(0.5, imgGetScaleY(loaded));
    EXPECT_EQ(-6, imgGetPropLong(loaded, 10));
    EXPECT_DOUBLE_EQ(40, imgGetMagnification(loaded));
    char channel[32] = {};
    imgGetChannelName(loaded, channel, sizeof channel);
    EXPECT_STREQ("DAPI", channel);
    EXPECT_EQ(1700000000, imgGetPropLong(loaded, 15));
    double z = 0;
    bmpGetFrameProp(loaded, 2, 3, &z);
    EXPECT_DOUBLE_EQ(5.0, z);
}

TEST(ZylbaseTiffFiles, JpegCompressionForGreyAndColourOnly)
{
    Buffer source, loaded;
    // Smooth ramps rather than the noise of fill, because JPEG loses much more on noise and no
    // useful limit could be set.
    bmpCreate(source, 32, 16, 24, KPX_TYPE_RGB);
    for (int y = 0; y < 16; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 32; ++x)
            row.insert(row.end(), {uint8_t(x * 8), uint8_t(y * 16), 90});
        bmpWriteRow(source, 0, y, 32, row.data(), 0);
    }
    std::string file = testPath("jpeg.tif");
    ASSERT_TRUE(imgSave(source, file.c_str(), TIF_COMPRESSION_JPEG));
    ASSERT_TRUE(imgLoad(loaded, file.c_str()));
    auto a = pixelsOf(source), b = pixelsOf(loaded);
    double worst = 0;
    // Takes the largest difference of any single channel byte; a low average could hide a few
    // badly wrong pixels.
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(double(a[i]) - b[i]));
    EXPECT_LT(worst, 40);
    // A palette image is stored without loss instead.
    auto pixels = fill(source, 9, 9, KPX_TYPE_PALETTE, 1, 1, 3);
    ASSERT_TRUE(imgSave(source, file.c_str(), TIF_COMPRESSION_JPEG));
    ASSERT_TRUE(imgLoad(loaded, file.c_str()));
    EXPECT_EQ(pixels, pixelsOf(loaded));
}

TEST(ZylbaseTiffFiles, PagesAppendedAndLoadedOneByOne)
{
    std::string file = testPath("series.tif");
    Buffer frame, loaded;
    std::vector<std::vector<uint8_t>> pages;
    // The first call makes the file and the later ones add a page each. The seeds 1, 2 and 3 keep
    // the pages apart.
    for (int i = 0; i < 3; ++i) {
        pages.push_back(fill(frame, 10, 4, KPX_TYPE_MONO, 1, 1, uint32_t(i + 1)));
        ASSERT_TRUE(mtifSaveImageSeries(frame, 1, file.c_str(), 1));
    }
    EXPECT_EQ(3, mtifGetIFDCount(file.c_str()));
    for (int i = 0; i < 3; ++i) {
        // Pages are counted from 0, so the last of three is 2, and asking for 3 below fails.
        ASSERT_TRUE(mtifLoadImage(loaded, file.c_str(), i));
        EXPECT_EQ(1, bmpGetFrameCount(loaded));
        EXPECT_EQ(pages[size_t(i)], pixelsOf(loaded));
    }
    EXPECT_FALSE(mtifLoadImage(loaded, file.c_str(), 3));
    // The same file loaded whole gives one stack with a frame for each page, here from disk and
    // then from memory.
    ASSERT_TRUE(imgLoad(loaded, file.c_str()));
    EXPECT_EQ(3, bmpGetFrameCount(loaded));
    std::string bytes = orvtest::readFile(file);
    ASSERT_TRUE(imgLoadTIFFromMemory(loaded, bytes.data(), DWORD(bytes.size())));
    EXPECT_EQ(3, bmpGetFrameCount(loaded));
    // Without a path the image comes from the bytes in memory. The index 1 is also counted from 0
    // and gives the second page.
    ASSERT_TRUE(imgLoadFirstFrameTIF(loaded, nullptr, bytes.data(), DWORD(bytes.size()), 1, 0));
    EXPECT_EQ(pages[1], pixelsOf(loaded));
}

TEST(ZylbaseTiffFiles, BrokenFilesAreRefused)
{
    Buffer source, loaded;
    // Stored uncompressed, the pixels alone take 30 * 20 * 3 = 1800 bytes, so half the file cannot
    // hold them all.
    fill(source, 30, 20, KPX_TYPE_RGB, 3, 1, 5);
    std::string file = testPath("valid.tif");
    ASSERT_TRUE(imgSave(source, file.c_str(), TIF_COMPRESSION_NONE));
    std::string bytes = orvtest::readFile(file);
    EXPECT_FALSE(imgLoadTIFFromMemory(loaded, bytes.data(), DWORD(bytes.size() / 2)));
    // The first four bytes are a proper little-endian TIFF header; what follows, read as the
    // offset of the first directory, is nonsense. The length is given as 11 because the text
    // contains a zero byte.
    EXPECT_FALSE(imgLoadTIFFromMemory(loaded, "II*\0garbage", 11));
    EXPECT_FALSE(imgLoadTIFFromMemory(loaded, nullptr, 0));
    EXPECT_FALSE(imgLoad(loaded, testPath("missing.tif").c_str()));
}

// A save writes beside its file and puts the new one in its place: a save
// that fails says why and leaves what was there; a replaced file keeps its
// mode.
TEST(ZylbaseImageSave, FailedSavesSayWhyAndChangeNothing)
{
    Buffer image, empty;
    fill(image, 12, 8, KPX_TYPE_MONO, 1, 1, 3);
    imgFree(empty);  // a number that holds nothing
    const std::string folder = testPath("saves");
    std::filesystem::create_directory(folder);
    // A plain file used as a folder makes the system answer "Not a directory", a different failure
    // from a folder that does not exist.
    const std::string blocker = folder + "/plain.txt";
    orvtest::writeFile(blocker, "a file, not a folder");
    const struct {
        std::string target;
        WORD buffer;
        std::string problem;
    } cases[] = {
        {blocker + "/image.tif", image, "no file can be made in " + blocker + ": Not a directory"},
        {folder + "/missing/image.tif", image, "no file can be made in " + folder + "/missing: No such file or directory"},
        {folder + "/empty.tif", empty, "the image buffer holds no image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_FALSE(imgSave(c.buffer, c.target.c_str(), TIF_COMPRESSION_NONE));
        // The reason is kept for the last save only, so it is read right after the call that
        // failed.
        EXPECT_EQ(std::string(imgGetFileProblem()), c.problem);
    }
    // A folder where the file would go: the new file is not moved there.
    std::filesystem::create_directory(folder + "/taken.tif");
    // Here the new file can be written, and only the last step, moving it into place, fails.
    EXPECT_FALSE(imgSave(image, (folder + "/taken.tif").c_str(), TIF_COMPRESSION_NONE));
    // rfind from position 0 tests the beginning only; the system's own reason follows the colon
    // and is not compared.
    EXPECT_EQ(std::string(imgGetFileProblem()).rfind("the new file cannot take the place of " + folder + "/taken.tif: ", 0),
              0u)
        << imgGetFileProblem();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    // The list would also show a working file that a failed save had left beside its target.
    EXPECT_EQ(left, (std::vector<std::string>{"plain.txt", "taken.tif"})) << "no file left half-written";
    EXPECT_EQ(orvtest::readFile(blocker), "a file, not a folder");

    // A replaced file keeps its mode; a new one gets what the mask leaves.
    const std::string kept = folder + "/kept.tif";
    orvtest::writeFile(kept, "old");
    // Read and write for the owner alone differs from what a new file gets under the mask 022, so
    // a mode that was not carried over would show.
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(imgSave(image, kept.c_str(), TIF_COMPRESSION_NONE)) << imgGetFileProblem();
    // A save that succeeds also clears the reason left by the failures above.
    EXPECT_EQ(imgGetFileProblem(), std::string());
    EXPECT_EQ(std::filesystem::status(kept).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A fixed mask makes the expected mode independent of the user's own: 0666 without 022 is
    // 0644. The mask belongs to the whole process, so the old one is put back after the save.
    const mode_t mask = umask(022);
    ASSERT_TRUE(imgSave(image, (folder + "/new.tif").c_str(), TIF_COMPRESSION_NONE));
    umask(mask);
    EXPECT_EQ(std::filesystem::status(folder + "/new.tif").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    // Checks that the kept file really holds the new image, and not only the old mode.
    Buffer loaded;
    ASSERT_TRUE(imgLoad(loaded, kept.c_str()));
    EXPECT_EQ(pixelsOf(loaded), pixelsOf(image));
}

}  // namespace image_files_test
