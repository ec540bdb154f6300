// DICOM images loaded into image buffers through the base library's imgLoad,
// against the pixels pydicom decodes from the same files.
#include <kpx/buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the script anew for each test that calls it. A failed run is recorded with EXPECT, since
// ASSERT needs a void function, so the caller still gets the folder path and goes on.
std::filesystem::path MakeImages() {
    auto folder = orvtest::tempDir() / "images";
    auto script = orvtest::sourceDir() / "dicom" / "tests" / "make_images.py";
    auto made = orvtest::runTool(orvtest::kPython, {script.string(), folder.string()});
    EXPECT_EQ(made.exitCode, 0) << made.err << "(pydicom and numpy come with python3-pydicom and python3-numpy)";
    return folder;
}

// Packs the pixels row after row without gaps. A 7 by 6 image with 3 bytes a pixel gives 126
// bytes, and its row 2 starts at 2 * 7 * 3 = 42. Three-byte pixels are read with 1 as the last
// argument, the same value the save test writes them with, so both use one colour order.
std::vector<uint8_t> BufferBytes(WORD buffer) {
    WORD width = 0, height = 0;
    int size = bmpGetDimension(buffer, &width, &height);
    std::vector<uint8_t> bytes(size_t(width) * height * size);
    for (int y = 0; y < height; ++y)
        bmpReadRow(buffer, 0, y, width, bytes.data() + size_t(y) * width * size, size == 3 ? 1 : 0);
    return bytes;
}

}  // namespace

TEST(DicomImageInterop, PixelsEqualWhatPydicomDecodes) {
    auto folder = MakeImages();
    const struct {
        const char* name;
        int type, bytes;
    } cases[] = {
        {"mono8_implicit", 256, 1},   {"mono8_big", 256, 1},          {"mono16_explicit", 256, 2},
        {"mono16_big", 256, 2},       {"mono12_implicit", 256, 2},    {"mono1_explicit", 256, 1},
        {"signed16_implicit", 256, 2}, {"signed12_big", 256, 2},      {"rgb_interleaved", 512, 3},
        {"rgb_planar_big", 512, 3},   {"rgb_planar_implicit", 512, 3},
    };
    // One buffer takes all eleven images without being freed in between, so a load must also
    // replace an image of another type and pixel size, as when rgb_interleaved follows
    // signed12_big.
    const WORD buffer = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = folder / (std::string(c.name) + ".dcm");
        ASSERT_TRUE(imgLoad(buffer, path.c_str()));
        EXPECT_EQ(bmpGetType(buffer), c.type);
        WORD width = 0, height = 0;
        EXPECT_EQ(bmpGetDimension(buffer, &width, &height), c.bytes);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 6);
        std::string expected = orvtest::readFile(folder / (std::string(c.name) + ".raw"));
        std::vector<uint8_t> got = BufferBytes(buffer);
        // Comparing the whole strings checks the length as well: 42 bytes for one-byte pixels, 84
        // for two-byte and 126 for three-byte ones.
        EXPECT_EQ(std::string(got.begin(), got.end()), expected);
    }
    EXPECT_STREQ(imgGetName(buffer), "mono8_implicit") << "named after its first file like other images";
    imgFree(buffer);
}

TEST(DicomImageInterop, RefusedFilesLeaveTheBufferAlone) {
    auto folder = MakeImages();
    // Long enough to reach past offset 128, where a DICOM file has its DICM mark, but holding
    // nothing except x there.
    orvtest::writeFile(folder / "text.dcm", std::string(200, 'x'));
    std::string truncated = orvtest::readFile(folder / "mono16_explicit.dcm");
    // The start of the good file stays intact and the last 30 bytes go, so the file looks valid
    // until its data runs out.
    orvtest::writeFile(folder / "truncated.dcm", truncated.substr(0, truncated.size() - 30));
    const WORD buffer = 4;
    // A good image has to be in the buffer first, or there would be nothing for a refused load to
    // damage.
    ASSERT_TRUE(imgLoad(buffer, (folder / "mono8_implicit.dcm").c_str()));
    for (const char* name : {"short.dcm", "encapsulated.dcm", "text.dcm", "truncated.dcm", "missing.dcm"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(imgLoad(buffer, (folder / name).c_str()));
        EXPECT_EQ(bmpGetType(buffer), 256);
        WORD width = 0;
        // The image already there has 1 byte a pixel. Had truncated.dcm been partly taken over,
        // its 16-bit pixels would show as 2.
        EXPECT_EQ(bmpGetDimension(buffer, &width, nullptr), 1) << "the earlier image stays";
    }
    imgFree(buffer);
}

namespace {

// What pydicom and dcmdump read from a file we wrote: the pixels as raw
// bytes (grey little-endian, colour R, G, B), then the Pixel Spacing
// ("none" without), the SOP class and the dump's verdict.
const char* kReadSaved = R"(
import subprocess, sys
import pydicom
d = pydicom.dcmread(sys.argv[1])
a = d.pixel_array
if a.dtype.itemsize == 2:
    a = a.astype('<u2')
sys.stdout.buffer.write(a.tobytes())
spacing = '\\'.join(str(float(v)) for v in d.PixelSpacing) if 'PixelSpacing' in d else 'none'
dump = subprocess.run(['dcmdump', '-E', sys.argv[1]], capture_output=True, text=True)
tail = '\n%s %s %s %d\n' % (spacing, d.SOPClassUID, d.file_meta.TransferSyntaxUID, dump.returncode)
sys.stdout.buffer.write(tail.encode())
)";

}  // namespace

TEST(DicomImageInterop, SavedImagesReadBackInPydicomAndDcmdump) {
    const auto folder = orvtest::tempDir();
    orvtest::writeFile(folder / "read.py", kReadSaved);
    // grey8_odd has 7 * 5 = 35 pixel bytes. DICOM values have an even length, so this case covers
    // the padding of an odd one.
    const struct {
        const char* name;
        int width, height, bits, type;
        double micrometres;  // 0: not calibrated
        // Pixel Spacing is in millimetres, row and column value joined by a backslash: 0.25
        // micrometres become 0.00025.
        const char* spacing;
    } cases[] = {
        {"grey8_odd", 7, 5, 8, 256, 0.0, "none"},
        {"grey16", 16, 9, 16, 256, 0.25, "0.00025\\0.00025"},
        {"rgb", 5, 4, 24, 512, 2.0, "0.002\\0.002"},
    };
    const WORD buffer = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bmpCreate(buffer, c.width, c.height, c.bits, c.type));
        const int bytes = c.bits / 8;
        std::vector<uint8_t> pixels(size_t(c.width) * c.height * bytes);
        // The byte pattern runs 11, 48, 85 and wraps at 256 (i = 7 gives 270, stored as 14).
        // Neighbouring bytes differ, so a shifted row or swapped colours show up.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
        for (int y = 0; y < c.height; ++y)
            bmpWriteRow(buffer, 0, y, c.width, pixels.data() + size_t(y) * c.width * bytes, bytes == 3 ? 1 : 0);
        if (c.micrometres > 0) {
            // A metre with exponent -6 is a micrometre, so the scale below is in micrometres per
            // pixel.
            imgSetUnitX(buffer, KPX_UNIT_METRE, -6, 1);
            imgSetUnitY(buffer, KPX_UNIT_METRE, -6, 1);
            imgSetScaleX(buffer, c.micrometres);
            imgSetScaleY(buffer, c.micrometres);
        }
        const auto path = folder / (std::string(c.name) + ".dcm");
        ASSERT_TRUE(imgSave(buffer, path.c_str(), 0));

        const auto read = orvtest::runTool(orvtest::kPython, {(folder / "read.py").string(), path.string()});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        // Must stop here when the output is too short: the second substr below throws if its start
        // lies past the end.
        ASSERT_GE(read.out.size(), pixels.size());
        EXPECT_EQ(read.out.substr(0, pixels.size()), std::string(pixels.begin(), pixels.end()));
        EXPECT_EQ(read.out.substr(pixels.size()),
                  std::string("\n") + c.spacing + " 1.2.840.10008.5.1.4.1.1.7 1.2.840.10008.1.2.1 0\n");

        // Our own loader reads it back whole.
        const WORD back = 6;
        // Loaded into a second buffer, so the bytes compared come from the file and not from the
        // image that was saved.
        ASSERT_TRUE(imgLoad(back, path.c_str()));
        EXPECT_EQ(BufferBytes(back), pixels);
        imgFree(back);
    }
    imgFree(buffer);
}

TEST(DicomImageInterop, SavingAnEmptyBufferWritesNothing) {
    const auto path = orvtest::tempDir() / "empty.dcm";
    // This test puts nothing into buffer 7 before saving it.
    EXPECT_FALSE(imgSave(7, path.c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(path));
}
