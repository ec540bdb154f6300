// The pixels of a colour bitmap lent for rendering, and plain copies that
// enlarge: every stretch mode picks the one source pixel each destination
// pixel covers.
#include "gdi_fixture.h"

#include <win/bitmap_memory.h>

using namespace gditest;

namespace {

COLORREF sourceColour(int x, int y) { return RGB(10 * x, 20 * y, 7); }

TEST(GdiBitmapMemory, ColourBitmapsLendTheirPixels) {
    Canvas canvas(5, 3);
    size_t stride = 0;
    uint32_t* pixels = winBitmapPixels(canvas.bitmap, &stride);
    ASSERT_NE(pixels, nullptr);
    EXPECT_GE(stride, 5 * sizeof(uint32_t));
    // Row 2, column 4: 0xFFRRGGBB.
    reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + 2 * stride)[4] = 0xFF102030u;
    EXPECT_EQ(GetPixel(canvas.dc, 4, 2), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(255, 255, 255));

    HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
    EXPECT_EQ(winBitmapPixels(mono, &stride), nullptr);
    DeleteObject(mono);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(winBitmapPixels(section, &stride), nullptr) << "a section's memory is the caller's";
    DeleteObject(section);
    EXPECT_EQ(winBitmapPixels(nullptr, &stride), nullptr);
}

TEST(GdiBitmapMemory, EnlargingCopiesTakeTheCoveredSourcePixelInEveryMode) {
    Canvas src(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) SetPixel(src.dc, x, y, sourceColour(x, y));
    struct Case {
        int mode;
        int destX, destWidth;  // a negative width mirrors
        int srcX, srcY;
    };
    // Source rectangle 3 x 2 at (srcX, srcY) onto 9 x 8 (factors 3 and 4);
    // at (4, 4) it reaches past the bitmap, whose missing pixels leave the
    // destination as it was.
    const Case cases[] = {
        {BLACKONWHITE, 0, 9, 1, 1}, {WHITEONBLACK, 0, 9, 1, 1}, {COLORONCOLOR, 0, 9, 1, 1},
        {BLACKONWHITE, 8, -9, 1, 1}, {COLORONCOLOR, 0, 9, 4, 4},
    };
    for (const Case& c : cases) {
        const COLORREF background = RGB(1, 2, 3);
        Canvas dest(9, 8, background);
        SetStretchBltMode(dest.dc, c.mode);
        StretchBlt(dest.dc, c.destX, 0, c.destWidth, 8, src.dc, c.srcX, c.srcY, 3, 2, SRCCOPY);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x) {
                const int column = c.destWidth < 0 ? 8 - x : x;
                const int sx = c.srcX + column / 3, sy = c.srcY + y / 4;
                const COLORREF expected = sx < 6 && sy < 5 ? sourceColour(sx, sy) : background;
                ASSERT_EQ(GetPixel(dest.dc, x, y), expected) << "mode " << c.mode << " at " << x << "," << y;
            }
    }
}

TEST(GdiBitmapMemory, CopiesKeepToTheClipRegion) {
    Canvas src(4, 4, RGB(200, 0, 0));
    Canvas dest(4, 4);
    HRGN clip = CreateRectRgn(1, 1, 3, 3);
    SelectClipRgn(dest.dc, clip);
    DeleteObject(clip);
    BitBlt(dest.dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY);
    std::map<COLORREF, char> legend = {{RGB(200, 0, 0), 'r'}, {RGB(255, 255, 255), '.'}};
    EXPECT_EQ(dest.picture(legend), rows({"....", ".rr.", ".rr.", "...."}));
}

}  // namespace
