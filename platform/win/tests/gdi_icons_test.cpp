// Icons from resource image bytes, icon directories and the system icons.
#include "gdi_fixture.h"

#include <cstring>
#include <vector>

using namespace gditest;

namespace {

void put16(std::vector<BYTE>& b, size_t at, WORD v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

// An 8x8 icon image as stored in a resource: a 1-bit XOR image (white
// cross on black) and an AND mask that leaves the left half transparent.
std::vector<BYTE> iconImage() {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = 8;
    h.biHeight = 16;  // XOR image and AND mask
    h.biPlanes = 1;
    h.biBitCount = 1;
    std::vector<BYTE> b(sizeof(h) + 8 + 8 * 4 + 8 * 4, 0);
    std::memcpy(b.data(), &h, sizeof(h));
    BYTE* table = b.data() + sizeof(h);
    table[4] = table[5] = table[6] = 255;  // entry 1 white
    BYTE* xorBits = table + 8;
    BYTE* andBits = xorBits + 32;
    for (int row = 0; row < 8; ++row) {  // bottom-up rows
        int y = 7 - row;
        xorBits[row * 4] = static_cast<BYTE>(y == 3 ? 0xFF : 0x10);  // column 3 and row 3 white
        andBits[row * 4] = 0xF0;  // left four columns transparent
    }
    return b;
}

TEST(GdiIcon, MaskedIconDrawsThroughItsMask) {
    std::vector<BYTE> image = iconImage();
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x30000, 8, 8, 0);
    ASSERT_NE(icon, nullptr);
    Canvas canvas(8, 8, RGB(0, 128, 0));
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    std::map<COLORREF, char> legend = {{RGB(0, 128, 0), 'g'}, {RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), 'w'}};
    // Transparent pixels with a white XOR bit invert the screen.
    const COLORREF inverted = RGB(255, 127, 255);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), inverted);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 5, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 6, 6), RGB(0, 0, 0));

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObject(info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(GdiIcon, TruncatedImageIsRefused) {
    std::vector<BYTE> image = iconImage();
    EXPECT_EQ(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size() - 1), TRUE, 0x30000, 0, 0, 0),
              nullptr);
}

TEST(GdiIcon, DirectoryLookupPrefersTheSizeThenTheDepth) {
    // Entries: 16x16 8-bit (id 1), 32x32 4-bit (id 2), 32x32 8-bit (id 3), 48x48 32-bit (id 4).
    const struct {
        BYTE w, h;
        WORD bits, id;
    } entries[] = {{16, 16, 8, 1}, {32, 32, 4, 2}, {32, 32, 8, 3}, {48, 48, 32, 4}};
    std::vector<BYTE> dir(6 + 14 * 4, 0);
    put16(dir, 2, 1);
    put16(dir, 4, 4);
    for (int i = 0; i < 4; ++i) {
        size_t at = 6 + 14 * static_cast<size_t>(i);
        dir[at] = entries[i].w;
        dir[at + 1] = entries[i].h;
        put16(dir, at + 4, 1);
        put16(dir, at + 6, entries[i].bits);
        put16(dir, at + 12, entries[i].id);
    }
    EXPECT_EQ(LookupIconIdFromDirectory(dir.data(), TRUE), 3);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 16, 16, LR_DEFAULTCOLOR), 1);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 48, 48, LR_DEFAULTCOLOR), 4);
    EXPECT_EQ(LookupIconIdFromDirectory(dir.data(), FALSE), 0);  // not a cursor directory
}

TEST(GdiIcon, SystemIconsAreSharedAndDrawn) {
    HICON hand = LoadIcon(nullptr, IDI_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_ERROR), hand);
    Canvas canvas(40, 40);
    EXPECT_TRUE(DrawIcon(canvas.dc, 4, 4, hand));
    RECT ink = canvas.ink(RGB(255, 255, 255));
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 36);
    EXPECT_GT(ink.right - ink.left, 20);
    COLORREF c = GetPixel(canvas.dc, 8, 20);  // the red disc
    EXPECT_GT(GetRValue(c), 150);
    EXPECT_LT(GetGValue(c), 80);
    EXPECT_TRUE(DestroyIcon(hand));  // shared: stays usable
    EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, hand));
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace

TEST(GdiIcon, AnImageListTakesAnIconOfAnotherSizeScaledToItsOwn) {
    std::vector<BYTE> image = iconImage();
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x30000, 8, 8, 0);
    ASSERT_NE(icon, nullptr);
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 0);
    ASSERT_EQ(ImageList_ReplaceIcon(list, -1, icon), 0);
    Canvas canvas(4, 4, RGB(0, 128, 0));
    ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL));
    // Every second pixel of the icon: its transparent left half, its black
    // lower right corner.
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), RGB(0, 0, 0));
    ImageList_Destroy(list);
    DestroyIcon(icon);
}
