// DIBs handed to the conversion directly: depths the test source does not
// make, the width of 1-bit images, and DIBs that claim more than they hold.
#include "twain_fixture.h"

#include <kpx/buffers.h>

#include <cstring>

namespace twaintest {
namespace {

using Dibs = Twain;

// A DIB block: header, `colours` table entries (grey unless given) and rows.
std::vector<BYTE> makeDib(int bits, int width, int height, int colours, const std::vector<BYTE>& rows)
{
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + size_t(colours) * 4 + rows.size());
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = WORD(bits);
    header->biClrUsed = DWORD(colours);
    auto* table = reinterpret_cast<RGBQUAD*>(header + 1);
    for (int i = 0; i < colours; ++i)
        table[i] = RGBQUAD{BYTE(i * 17), BYTE(i * 17), BYTE(i * 17), 0};
    if (!rows.empty())
        std::memcpy(block.data() + sizeof(BITMAPINFOHEADER) + size_t(colours) * 4, rows.data(), rows.size());
    return block;
}

TEST_F(Dibs, FourBitRowsGiveTwoPixelsAByte)
{
    AppTwain twain;
    // Bottom-up: the last row of the block is the top of the image.
    std::vector<BYTE> dib = makeDib(4, 3, 2, 16, {0x12, 0x30, 0, 0, 0xAB, 0xC0, 0, 0});
    const WORD buffer = 11;
    ASSERT_TRUE(twain.DIBtoFB(nullptr, reinterpret_cast<BITMAPINFOHEADER*>(dib.data()), dib.size(), buffer, "four",
                              TRUE));
    EXPECT_EQ(bmpGetType(buffer), 256);
    const DWORD top[] = {0xA, 0xB, 0xC}, bottom[] = {1, 2, 3};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(bmpReadPixel(buffer, x, 0, 1), top[x]);
        EXPECT_EQ(bmpReadPixel(buffer, x, 1, 1), bottom[x]);
    }
    imgFree(buffer);
}

TEST_F(Dibs, OneBitImagesKeepTheirWidth)
{
    AppTwain twain;
    // 100 pixels in rows of 16 bytes: the image is 100 wide, not 96.
    std::vector<BYTE> rows(16, 0);
    rows[12] = 0x10;  // pixel 99: byte 12, fourth bit from the highest
    std::vector<BYTE> dib = makeDib(1, 100, 1, 2, rows);
    const WORD buffer = 12;
    ASSERT_TRUE(twain.DIBtoFB(nullptr, reinterpret_cast<BITMAPINFOHEADER*>(dib.data()), dib.size(), buffer, "bits",
                              TRUE));
    WORD width = 0;
    bmpGetDimension(buffer, &width, nullptr);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(bmpGetType(buffer), 1280);
    EXPECT_EQ(bmpReadPixel(buffer, 99, 0, 1), 255u);
    EXPECT_EQ(bmpReadPixel(buffer, 98, 0, 1), 0u);
    imgFree(buffer);
}

TEST_F(Dibs, RefusedDibsLeaveTheBufferAsItWas)
{
    const WORD buffer = 13;
    ASSERT_TRUE(bmpCreate(buffer, 2, 2, 8, 256));
    bmpWritePixel(buffer, 1, 1, 77, 1);
    const struct {
        const char* what;
        std::vector<BYTE> dib;
        SIZE_T size;
        UINT message;
    } refused[] = {
        {"rows beyond the block", makeDib(8, 64, 64, 256, std::vector<BYTE>(100)), 0, 716},
        {"colour table beyond the block", makeDib(8, 4, 1, 0, {}), 0, 716},
        {"depth of 32 bits", makeDib(32, 1, 1, 0, std::vector<BYTE>(4)), 0, 600},
        {"header cut short", makeDib(8, 1, 1, 0, {}), 20, 600},
    };
    for (const auto& r : refused) {
        AppTwain twain;
        SIZE_T size = r.size != 0 ? r.size : r.dib.size();
        EXPECT_FALSE(twain.DIBtoFB(nullptr, reinterpret_cast<const BITMAPINFOHEADER*>(r.dib.data()), size, buffer,
                                   "refused", TRUE))
            << r.what;
        EXPECT_EQ(twain.warnings, std::vector<UINT>{r.message}) << r.what;
        EXPECT_EQ(bmpReadPixel(buffer, 1, 1, 1), 77u) << r.what;
    }
    imgFree(buffer);
}

}  // namespace
}  // namespace twaintest
