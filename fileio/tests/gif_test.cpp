// The library's own GIF codec: what the writer puts in a file, round trips
// that force table resets, multi-image files, and the blocks and codes the
// reader must accept or refuse.
#include "zylfile_fixture.h"

#include "gif_writer.h"

#include <cstring>

namespace {

using filetest::Files;

// A GIF of a 4 × 1 screen with a 4-colour global table and one image whose
// LZW data (minimum code size 2) are the given sub-block bytes.
std::string gifWith(const std::string& data, const std::string& beforeImage = "", int left = 0)
{
    std::string g = "GIF89a";
    g += std::string("\x04\x00\x01\x00\x81\x00\x00", 7);
    g += std::string("\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", 12);
    g += beforeImage;
    g += std::string("\x2c", 1) + char(left) + std::string("\x00\x00\x00\x04\x00\x01\x00\x00", 8);
    g += std::string("\x02", 1) + char(data.size()) + data + std::string("\x00\x3b", 2);
    return g;
}

// Codes 4 (clear), 0, 1, 2 at three bits, then (the table reaching 8
// codes) 3 and 5 (end) at four: pixels 0 1 2 3.
const std::string kGoodCodes("\x44\x34\x05", 3);

std::vector<uint8_t> loadGif(const std::string& bytes, WORD buffer, WORD& result, int page = 0)
{
    std::string file = filetest::writeBytes("test.gif", bytes);
    result = cvtLoadImageEx(buffer, -1, file.c_str(), nullptr, 0, page, nullptr, 0);
    return result == CVT_OK ? kpxtest::readImage(buffer) : std::vector<uint8_t>{};
}

TEST_F(Files, GifHeadersBlocksAndPlacement)
{
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    WORD result = 0;
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3}), loadGif(gifWith(kGoodCodes), image, result));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(image));
    BYTE lut[6];
    bmpReadLUT(image, 1, 2, lut);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0, 255, 0}), std::vector<uint8_t>(lut, lut + 6));
    // A header in other letter cases.
    std::string upper = gifWith(kGoodCodes);
    upper.replace(0, 6, "gif89A");
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3}), loadGif(upper, image, result));
    // A graphics control extension changes nothing.
    std::string control("\x21\xf9\x04\x01\x0a\x00\x02\x00", 8);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3}), loadGif(gifWith(kGoodCodes, control), image, result));
    // An image left of which lies the whole screen is not decoded.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), loadGif(gifWith(kGoodCodes, "", 4), image, result));
    EXPECT_EQ(CVT_OK, result);
    // A file cut after its last complete image loads.
    std::string cut = gifWith(kGoodCodes);
    cut.pop_back();
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3}), loadGif(cut, image, result));
}

TEST_F(Files, GifCodesWithoutAStringAreRefused)
{
    struct Case {
        const char* what;
        std::string codes;
    };
    const Case cases[] = {
        // clear, then 6 (the next free code) with no previous string
        {"next code without a previous", std::string("\x34", 1)},
        // clear, 0, then 7 (above the next free code 6)
        {"code above next", std::string("\xc4\x01", 2)},
        // no clear: the first code is 6, not a root code
        {"first code not a root", std::string("\x06", 1)},
        {"minimum code size 0", std::string()},
    };
    kpxtest::Scoped image(imgAlloc(1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = gifWith(c.codes);
        if (c.codes.empty())
            bytes[bytes.size() - 4] = 0;  // the minimum code size byte
        WORD result = 0;
        loadGif(bytes, image, result);
        EXPECT_EQ(CVT_NOT_LOADED, result);
    }
}

TEST_F(Files, GifRoundTripsThroughTableResets)
{
    kpxtest::Scoped source(imgAlloc(1, 1, 1)), loaded(imgAlloc(1, 1, 1));
    // Random pixels fill the 4,096 codes again and again.
    auto pixels = kpxtest::makeImage(source, 1024, 1024, KPX_TYPE_PALETTE, 1, 11);
    std::string file = path("random.gif");
    ASSERT_EQ(CVT_OK, cvtSaveImage(source, file.c_str(), 0));
    ASSERT_EQ(CVT_OK, cvtLoadImage(loaded, file.c_str(), nullptr));
    EXPECT_EQ(pixels, kpxtest::readImage(loaded));
}

TEST_F(Files, TwoColourImagesUseMinimumCodeSizeTwo)
{
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, 40 + 8 + 4 * 3);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    *h = BITMAPINFOHEADER{40, 10, 3, 1, 1, 0, 0, 0, 0, 2, 0};
    auto* quads = reinterpret_cast<BYTE*>(h + 1);
    std::memcpy(quads, "\x00\x00\x00\x00\xff\xff\xff\x00", 8);
    GlobalUnlock(dib);
    std::string file = path("two.gif");
    ASSERT_EQ(CVT_OK, zylfile::writeGif(dib, file.c_str()));
    GlobalFree(dib);
    std::string bytes = orvtest::readFile(file);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ("GIF87a", bytes.substr(0, 6));
    EXPECT_EQ(0x80, uint8_t(bytes[10]));           // global table of 2 entries
    EXPECT_EQ(0x2C, uint8_t(bytes[13 + 6]));       // the image right after the table
    EXPECT_EQ(2, bytes[13 + 6 + 10]);              // minimum code size 2
}

TEST_F(Files, AnimatedGifsLoadAsFramesOrOnePage)
{
    // Three images in one file: the same screen, pixels 0 1 2 3 shifted.
    std::string one = gifWith(kGoodCodes);
    std::string image = one.substr(13 + 12, one.size() - 13 - 12 - 1);
    std::string three = one.substr(0, one.size() - 1) + image + image + ";";
    kpxtest::Scoped buffer(imgAlloc(1, 1, 1));
    std::string file = filetest::writeBytes("three.gif", three);
    ASSERT_EQ(CVT_OK, cvtLoadImageEx(buffer, -1, file.c_str(), nullptr, 0, -1, nullptr, 0));
    EXPECT_EQ(3, bmpGetFrameCount(buffer));
    EXPECT_EQ(0, bmpGetFrame(buffer));
    ASSERT_EQ(CVT_OK, cvtLoadImageEx(buffer, -1, file.c_str(), nullptr, 0, 2, nullptr, 0));
    EXPECT_EQ(1, bmpGetFrameCount(buffer));
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3}), kpxtest::readImage(buffer));
}

}  // namespace
