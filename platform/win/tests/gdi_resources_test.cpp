// Bitmaps and icons loaded from a library's resources (the fixture library
// embeds tiny.bmp as bitmap 120 and two.ico as icon 10000).
#include "gdi_fixture.h"

using namespace gditest;

namespace {

class GdiResources : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibrary("ResFixture.dll");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }
    HMODULE module = nullptr;
};

TEST_F(GdiResources, LoadBitmapGivesTheDibsPixels) {
    HBITMAP bm = LoadBitmap(module, MAKEINTRESOURCE(120));
    ASSERT_NE(bm, nullptr);
    BITMAP info{};
    GetObject(bm, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    // The file's rows are bottom-up: blue 40 in the top row, 0 below.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(200, 10, 40));
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(200, 10, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    EXPECT_EQ(LoadBitmap(module, MAKEINTRESOURCE(9999)), nullptr);
}

TEST_F(GdiResources, LoadIconPicksTheLargerImageAndShares) {
    HICON icon = LoadIcon(module, MAKEINTRESOURCE(10000));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(10000)), icon);
    Canvas canvas(16, 16);
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // The 16x16 8-bit image: grey level (row from the bottom) + column.
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), RGB(18, 18, 18));
    EXPECT_EQ(GetPixel(canvas.dc, 5, 15), RGB(5, 5, 5));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObject(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(4242)), nullptr);
}

}  // namespace
