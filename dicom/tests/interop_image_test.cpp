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

std::filesystem::path MakeImages() {
    auto folder = orvtest::tempDir() / "images";
    auto script = orvtest::sourceDir() / "dicom" / "tests" / "make_images.py";
    auto made = orvtest::runTool(orvtest::kPython, {script.string(), folder.string()});
    EXPECT_EQ(made.exitCode, 0) << made.err << "(pydicom and numpy come with python3-pydicom and python3-numpy)";
    return folder;
}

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
        EXPECT_EQ(std::string(got.begin(), got.end()), expected);
    }
    EXPECT_STREQ(imgGetName(buffer), "mono8_implicit") << "named after its first file like other images";
    imgFree(buffer);
}

TEST(DicomImageInterop, RefusedFilesLeaveTheBufferAlone) {
    auto folder = MakeImages();
    orvtest::writeFile(folder / "text.dcm", std::string(200, 'x'));
    std::string truncated = orvtest::readFile(folder / "mono16_explicit.dcm");
    orvtest::writeFile(folder / "truncated.dcm", truncated.substr(0, truncated.size() - 30));
    const WORD buffer = 4;
    ASSERT_TRUE(imgLoad(buffer, (folder / "mono8_implicit.dcm").c_str()));
    for (const char* name : {"short.dcm", "encapsulated.dcm", "text.dcm", "truncated.dcm", "missing.dcm"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(imgLoad(buffer, (folder / name).c_str()));
        EXPECT_EQ(bmpGetType(buffer), 256);
        WORD width = 0;
        EXPECT_EQ(bmpGetDimension(buffer, &width, nullptr), 1) << "the earlier image stays";
    }
    imgFree(buffer);
}
