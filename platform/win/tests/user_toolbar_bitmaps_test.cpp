// The images a tool bar keeps per added bitmap: replaced in place by
// another bitmap's, removed with the later images moving down, kept in
// place (blank) when the image size changes; image lists copying and
// swapping their images.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A strip of `count` images of one colour each (colours[i]), 8 x 8.
HBITMAP strip(const std::vector<COLORREF>& colours) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = LONG(8 * colours.size());
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (size_t i = 0; i < colours.size(); ++i) {
        RECT r{LONG(8 * i), 0, LONG(8 * i + 8), 8};
        HBRUSH brush = CreateSolidBrush(colours[i]);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

COLORREF imageColour(HIMAGELIST list, int index) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, surface);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    const COLORREF colour = GetPixel(dc, 4, 4);
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    return colour;
}

class ToolbarImages : public ::testing::Test {
protected:
    void SetUp() override {
        bar = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_POPUP, 0, 0, 200, 30, nullptr, nullptr, nullptr, nullptr);
        SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(8, 8));
    }
    void TearDown() override {
        DestroyWindow(bar);
        for (HBITMAP b : bitmaps) DeleteObject(b);
    }
    int add(HBITMAP bitmap, int count) {
        bitmaps.push_back(bitmap);
        TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
        return int(SendMessage(bar, TB_ADDBITMAP, WPARAM(count), reinterpret_cast<LPARAM>(&add)));
    }
    BOOL replace(HBITMAP old, HBITMAP now, int count) {
        if (now) bitmaps.push_back(now);
        TBREPLACEBITMAP r{nullptr, reinterpret_cast<UINT_PTR>(old), nullptr, reinterpret_cast<UINT_PTR>(now), count};
        return BOOL(SendMessage(bar, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&r)));
    }
    HIMAGELIST images() { return reinterpret_cast<HIMAGELIST>(SendMessage(bar, TB_GETIMAGELIST, 0, 0)); }
    HWND bar = nullptr;
    std::vector<HBITMAP> bitmaps;
};

TEST_F(ToolbarImages, ReplacedInPlaceAndRemovedWithTheLaterOnesMovingDown) {
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200), white = RGB(250, 250, 250);
    HBITMAP first = strip({red, red});
    HBITMAP second = strip({green, green, green});
    EXPECT_EQ(add(first, 2), 0);
    EXPECT_EQ(add(second, 3), 2);
    // Three blue images take the place of the two red ones.
    HBITMAP third = strip({blue, blue, blue});
    ASSERT_TRUE(replace(first, third, 3));
    EXPECT_EQ(ImageList_GetImageCount(images()), 6);
    EXPECT_EQ(imageColour(images(), 0), blue);
    EXPECT_EQ(imageColour(images(), 2), blue);
    EXPECT_EQ(imageColour(images(), 3), green);
    // A bitmap the bar does not hold is refused.
    EXPECT_FALSE(replace(first, third, 3));
    // Without a new bitmap the images go and the green ones move down.
    ASSERT_TRUE(replace(third, nullptr, 0));
    EXPECT_EQ(ImageList_GetImageCount(images()), 3);
    EXPECT_EQ(imageColour(images(), 0), green);
    HBITMAP fourth = strip({white});
    EXPECT_EQ(add(fourth, 1), 3);
    // Another image size keeps the places, blank until replaced.
    SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    EXPECT_EQ(ImageList_GetImageCount(images()), 4);
}

TEST(ImageListCopy, MovesAndSwapsWithinOneList) {
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32, 4, 4);
    HBITMAP colours = strip({RGB(10, 0, 0), RGB(0, 20, 0), RGB(0, 0, 30)});
    ASSERT_EQ(ImageList_Add(list, colours, nullptr), 0);
    EXPECT_TRUE(ImageList_Copy(list, 0, list, 2, ILCF_SWAP));
    EXPECT_EQ(imageColour(list, 0), RGB(0, 0, 30));
    EXPECT_EQ(imageColour(list, 2), RGB(10, 0, 0));
    EXPECT_TRUE(ImageList_Copy(list, 1, list, 0, ILCF_MOVE));
    EXPECT_EQ(imageColour(list, 1), RGB(0, 0, 30));
    HIMAGELIST other = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
    EXPECT_FALSE(ImageList_Copy(other, 0, list, 0, ILCF_MOVE));
    EXPECT_FALSE(ImageList_Copy(list, 3, list, 0, ILCF_MOVE));
    ImageList_Destroy(other);
    ImageList_Destroy(list);
    DeleteObject(colours);
}

}  // namespace
