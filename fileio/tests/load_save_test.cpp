// Loading and saving through the format table: the image types the Part
// gives each palette, the depths each extension writes, the extension and
// argument rules, and loading into an existing buffer.
#include "zylfile_fixture.h"

#include <imgkit/imgkit.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>

#include <cstring>

namespace {

using filetest::Files;

// The buffer's pixels compared as shown colours would be wrong for binary
// images; the raw values are what the Part fixes.
TEST_F(Files, EverySavedFormatLoadsBackWithTheRightType)
{
    struct Case {
        const char* extension;
        int type;
        int bytes;
        int loadedType;  // binary images written at 8 bits come back grey; metafiles as colour
        bool lossless;
    };
    const int mono = KPX_TYPE_MONO, binary = KPX_TYPE_BINARY, palette = KPX_TYPE_PALETTE, rgb = KPX_TYPE_RGB;
    const Case cases[] = {
        {"bmp", mono, 1, mono, true},       {"bmp", binary, 1, binary, true}, {"bmp", palette, 1, palette, true},
        {"bmp", rgb, 3, rgb, true},         {"tga", binary, 1, mono, true},   {"pcx", palette, 1, palette, true},
        {"psd", rgb, 3, rgb, true},         {"ras", mono, 1, mono, true},     {"pct", palette, 1, palette, true},
        {"wpg", binary, 1, binary, true},   {"xwd", rgb, 3, rgb, true},       {"sgi", mono, 1, mono, true},
        {"png", palette, 1, palette, true}, {"wmf", rgb, 3, rgb, true},       {"emf", mono, 1, rgb, true},
        {"gif", palette, 1, palette, true}, {"jpg", rgb, 3, rgb, false},      {"jpeg", mono, 1, mono, false},
        {"cmp", binary, 1, binary, true},   {"jp2", rgb, 3, rgb, false},      {"j2k", mono, 1, mono, false},
        {"cmw", mono, 1, mono, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " of type " + std::to_string(c.type));
        kpxtest::Scoped source(imgAlloc(1, 1, 1)), loaded(imgAlloc(1, 1, 1));
        auto pixels = kpxtest::makeImage(source, 29, 17, c.type, c.bytes, 7);
        if (c.type == KPX_TYPE_PALETTE) {
            BYTE lut[768];
            for (int i = 0; i < 768; ++i)
                lut[i] = BYTE(i * 37);
            bmpWriteLUT(source, 0, 256, lut);
        }
        std::string file = path(std::string("image.") + c.extension);
        ASSERT_EQ(CVT_OK, cvtSaveImage(source, file.c_str(), 90));
        ASSERT_EQ(CVT_OK, cvtLoadImage(loaded, file.c_str(), nullptr));
        EXPECT_EQ(c.loadedType, bmpGetType(loaded));
        if (c.loadedType == rgb && c.type == mono) {
            std::vector<uint8_t> grey;
            for (uint8_t v : pixels)
                grey.insert(grey.end(), 3, v);
            pixels = grey;
        }
        if (c.lossless) {
            EXPECT_EQ(pixels, kpxtest::readImage(loaded));
        }
        EXPECT_STREQ("Image", imgGetName(loaded));  // the file's base name, first character upper case
    }
}

TEST_F(Files, SaveRulesForPathsAndDimensions)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    kpxtest::makeImage(image, 8, 8, KPX_TYPE_MONO, 1, 1);
    EXPECT_EQ(CVT_BAD_ARGUMENT, cvtSaveImage(image, "ab", 0));
    EXPECT_EQ(CVT_EXTENSION_NOT_SAVED, cvtSaveImage(image, path("x.abc").c_str(), 0));
    EXPECT_EQ(CVT_EXTENSION_NOT_SAVED, cvtSaveImage(image, path("noextension").c_str(), 0));
    // Four-letter extensions are the formats they name.
    EXPECT_EQ(CVT_OK, cvtSaveImage(image, path("x.jpeg").c_str(), 50));
    kpxtest::makeImage(image, 8, 8, KPX_TYPE_MONO, 2, 1);
    EXPECT_EQ(CVT_BAD_DIMENSION, cvtSaveImage(image, path("x.bmp").c_str(), 0));
}

// Which depth and resolution each save writes, read from the files.
TEST_F(Files, SavedDepthsAndResolutions)
{
    struct Case {
        const char* extension;
        int type, bytes, width, height;
        int bits, dpi;
    };
    const Case cases[] = {
        {"bmp", KPX_TYPE_BINARY, 1, 16, 10, 1, 72},  {"tga", KPX_TYPE_BINARY, 1, 16, 10, 8, 0},
        {"jpg", KPX_TYPE_PALETTE, 1, 16, 10, 24, 72}, {"bmp", KPX_TYPE_MONO, 1, 1537, 10, 8, 300},
        {"bmp", KPX_TYPE_MONO, 1, 1536, 1536, 8, 150}, {"png", KPX_TYPE_RGB, 3, 769, 4, 24, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        kpxtest::Scoped image(imgAlloc(1, 1, 1));
        kpxtest::makeImage(image, c.width, c.height, c.type, c.bytes, 3);
        std::string file = path(std::string("depth.") + c.extension);
        ASSERT_EQ(CVT_OK, cvtSaveImage(image, file.c_str(), 90));
        KITFILEINFO info{};
        ASSERT_EQ(KIT_SUCCESS, kitFileInfo(file.c_str(), &info, 0, nullptr));
        EXPECT_EQ(c.bits, info.bitsPerPixel);
        if (c.dpi != 0) {
            EXPECT_EQ(c.dpi, info.xResolution);
        }
    }
}

// Palettes the kit delivers become the Part's image types.
TEST_F(Files, PalettesBecomeBinaryGreyOrPaletteBuffers)
{
    auto bmp = [](int bits, const std::vector<RGBQUAD>& palette, const std::vector<uint8_t>& indexes, int width) {
        KITBITMAP b{};
        kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, width, int(indexes.size()) / width, bits, KIT_ORDER_BGR,
                        palette.data(), KIT_TOP_LEFT);
        for (size_t i = 0; i < indexes.size(); ++i) {
            int x = int(i) % width, y = int(i) / width;
            BYTE* row = b.data + size_t(y) * size_t(b.bytesPerLine);
            if (bits == 1)
                row[x / 8] |= BYTE(indexes[i] << (7 - x % 8));
            else if (bits == 4)
                row[x / 2] |= BYTE(indexes[i] << ((x & 1) ? 0 : 4));
            else
                row[x] = indexes[i];
        }
        std::string file = (orvtest::tempDir() / ("palette" + std::to_string(bits) + ".bmp")).string();
        EXPECT_EQ(KIT_SUCCESS, kitSaveFile(file.c_str(), &b, KIT_FMT_BMP, bits, 0, nullptr));
        kitFreeBitmap(&b);
        return file;
    };
    kpxtest::Scoped loaded(imgAlloc(1, 1, 1));
    // Black and white: a binary buffer of 0 and 255.
    std::string bilevel = bmp(1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {0, 1, 1, 0}, 4);
    ASSERT_EQ(CVT_OK, cvtLoadImage(loaded, bilevel.c_str(), nullptr));
    EXPECT_EQ(KPX_TYPE_BINARY, bmpGetType(loaded));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 0}), kpxtest::readImage(loaded));
    // A reversed 16-level grey palette: grey values inverted.
    std::vector<RGBQUAD> reversed;
    for (int i = 0; i < 16; ++i)
        reversed.push_back(RGBQUAD{BYTE((15 - i) * 17), BYTE((15 - i) * 17), BYTE((15 - i) * 17), 0});
    std::string inverted = bmp(4, reversed, {0, 1, 14, 15}, 4);
    ASSERT_EQ(CVT_OK, cvtLoadImage(loaded, inverted.c_str(), nullptr));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(loaded));
    EXPECT_EQ((std::vector<uint8_t>{255, 238, 17, 0}), kpxtest::readImage(loaded));
    // Any other palette: a palette buffer with the colours as its table.
    std::string coloured = bmp(8, std::vector<RGBQUAD>(256, RGBQUAD{10, 20, 30, 0}), {0, 1, 2, 3}, 4);
    ASSERT_EQ(CVT_OK, cvtLoadImage(loaded, coloured.c_str(), nullptr));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(loaded));
    BYTE lut[3];
    bmpReadLUT(loaded, 5, 1, lut);
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10}), std::vector<uint8_t>(lut, lut + 3));
}

TEST_F(Files, LoadingIntoAnExistingBufferNeedsItsSize)
{
    kpxtest::Scoped source(imgAlloc(1, 1, 1)), target(imgAlloc(1, 1, 1));
    kpxtest::makeImage(source, 12, 9, KPX_TYPE_MONO, 1, 5);
    std::string file = path("existing.bmp");
    ASSERT_EQ(CVT_OK, cvtSaveImage(source, file.c_str(), 0));
    auto before = kpxtest::makeImage(target, 13, 9, KPX_TYPE_MONO, 1, 9);
    EXPECT_EQ(CVT_UNSUITABLE_TARGET, cvtLoadImageEx(target, -1, file.c_str(), nullptr, 0, 0, nullptr,
                                                    CVT_LOAD_INTO_EXISTING));
    EXPECT_EQ(before, kpxtest::readImage(target));
    kpxtest::makeImage(target, 12, 9, KPX_TYPE_MONO, 1, 9);
    EXPECT_EQ(CVT_OK, cvtLoadImageEx(target, -1, file.c_str(), nullptr, 0, 0, nullptr, CVT_LOAD_INTO_EXISTING));
    EXPECT_EQ(kpxtest::readImage(source), kpxtest::readImage(target));
}

TEST_F(Files, GifNamesNeverReachTheKitAndPhotoCdNeedsAFile)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    kpxtest::makeImage(image, 8, 8, KPX_TYPE_MONO, 1, 1);
    std::string bmp = path("real.bmp");
    ASSERT_EQ(CVT_OK, cvtSaveImage(image, bmp.c_str(), 0));
    std::string bytes = orvtest::readFile(bmp);
    // A BMP named .GIF goes to the GIF reader, which refuses it.
    std::string named = filetest::writeBytes("fake.GIF", bytes);
    EXPECT_EQ(CVT_NOT_LOADED, cvtLoadImage(image, named.c_str(), nullptr));
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    EXPECT_EQ(CVT_NOT_LOADED, cvtLoadImageEx(image, -1, "photo.pcd", memory, DWORD(bytes.size()), 0, nullptr, 0));
    // The same bytes as a memory image named .bmp load.
    EXPECT_EQ(CVT_OK, cvtLoadImageEx(image, -1, "memory.bmp", memory, DWORD(bytes.size()), 0, nullptr, 0));
    GlobalFree(memory);
}

}  // namespace

namespace {

// Metafiles above 0x400000 pixels render at the profile's "DpiWMF" (200 by
// default); up to that size at the kit's own resolution (a unit a pixel).
TEST_F(Files, LargeMetafilesRenderAtTheProfilesResolution)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    struct Case {
        int width, height, loadedWidth;
    };
    // Saved at 300 dots per inch (the larger side above 1536): 200 / 300 of the size.
    for (Case c : {Case{2048, 2048, 2048}, Case{2049, 2048, 1366}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        kpxtest::makeImage(image, c.width, c.height, KPX_TYPE_MONO, 1, 2);
        std::string file = path("large.wmf");
        ASSERT_EQ(CVT_OK, cvtSaveImage(image, file.c_str(), 0));
        ASSERT_EQ(CVT_OK, cvtLoadImage(image, file.c_str(), nullptr));
        WORD width = 0, height = 0;
        bmpGetDimension(image, &width, &height);
        EXPECT_EQ(c.loadedWidth, width);
        EXPECT_EQ(0, kitGetWMFResolution());  // restored after the load
    }
}

TEST_F(Files, FileInformationOfMultiPageTiffs)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    ASSERT_TRUE(bmpCreateStack(image, 30, 20, 3, 16, KPX_TYPE_MONO));
    imgSetName(image, "Stack of three");
    // The four-letter extension is the same format.
    std::string file = path("three.tiff");
    ASSERT_TRUE(imgSave(image, file.c_str(), TIF_COMPRESSION_LOSSLESS));
    tagCVT_FILEINFO info{};
    ASSERT_TRUE(cvtGetFileInfo(file.c_str(), &info));
    EXPECT_EQ(3u, info.pages);
    EXPECT_EQ(30, info.width);
    EXPECT_EQ(16, info.bitsPerPixel);
    EXPECT_DOUBLE_EQ(3.0 * 60 * 20, info.memoryNeed);  // 60-byte rows of 16-bit pixels
    EXPECT_STREQ("Stack of three", info.imageName);    // the name the file keeps
    EXPECT_NE(nullptr, std::strstr(info.compression, "lossless"));
    int value = 0;
    EXPECT_TRUE(cvtCheckLoadImage(file.c_str(), &value));
    EXPECT_FALSE(cvtCheckLoadImage(path("none.tif").c_str(), &value));
}

}  // namespace
