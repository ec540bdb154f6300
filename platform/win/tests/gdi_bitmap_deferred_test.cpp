// Bitmaps made on demand: a blit makes only the part it reads, any other
// use makes the rest first, and the owner's context is released exactly
// once.
#include "gdi_fixture.h"

#include <win/bitmap_deferred.h>

#include <vector>

using namespace gditest;

namespace {

COLORREF deferredColour(LONG x, LONG y) { return RGB(x % 256, y % 256, (x + y) % 7); }

// What the fill function was asked for, and how often the context was released.
struct FillLog {
    std::vector<RECT> rects;
    int releases = 0;
};

void fillLogged(void* context, const RECT* rect, uint32_t* pixels, size_t stride) {
    static_cast<FillLog*>(context)->rects.push_back(*rect);
    for (LONG y = rect->top; y < rect->bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * stride);
        for (LONG x = rect->left; x < rect->right; ++x) {
            const COLORREF c = deferredColour(x, y);
            row[x] = 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    }
}

void releaseLogged(void* context) { ++static_cast<FillLog*>(context)->releases; }

long filledArea(const FillLog& log) {
    long area = 0;
    for (const RECT& r : log.rects) area += long(r.right - r.left) * (r.bottom - r.top);
    return area;
}

TEST(GdiBitmapDeferred, BlitsMakeOnlyWhatTheyReadAndOtherUsesMakeTheRest) {
    // 300 x 260: partial tiles on the right and at the bottom.
    Canvas source(300, 260, RGB(9, 9, 9));
    FillLog log;
    ASSERT_TRUE(winBitmapDefer(source.bitmap, &fillLogged, &log, &releaseLogged));
    Canvas dest(40, 20);
    // An enlarging copy from the middle of the bitmap reads 10 x 5 pixels.
    SetStretchBltMode(dest.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 40, 20, source.dc, 140, 250, 10, 5, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(GetPixel(dest.dc, x, y), deferredColour(140 + x / 4, 250 + y / 4));
    const long afterBlit = filledArea(log);
    EXPECT_GT(afterBlit, 0);
    EXPECT_LE(afterBlit, 128L * 128) << "more than the tile read";
    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 5, 5, source.dc, 141, 251, SRCCOPY));
    EXPECT_EQ(filledArea(log), afterBlit) << "a made part is made once";
    EXPECT_EQ(log.releases, 0);

    // Reading a pixel makes the rest: every pixel made once, then released.
    EXPECT_EQ(GetPixel(source.dc, 299, 259), deferredColour(299, 259));
    EXPECT_EQ(filledArea(log), 300L * 260);
    EXPECT_EQ(log.releases, 1);
    EXPECT_EQ(GetPixel(source.dc, 0, 0), deferredColour(0, 0));
    EXPECT_EQ(GetPixel(source.dc, 150, 252), deferredColour(150, 252));
}

TEST(GdiBitmapDeferred, ClippedBlitsMakeOnlyWhatTheClippedPartReads) {
    // A 512 x 512 bitmap halved onto 256 x 256, clipped to 20 x 10 pixels:
    // one tile of the source is read, the top left one or, mirrored across,
    // the top right one.
    struct Case {
        const char* name;
        int x, width;  // of the destination
        LONG tileLeft;
        int sourceX0;  // source column of destination column 0
        int step;
    };
    const Case cases[] = {{"in order", 0, 256, 0, 0, 2}, {"mirrored", 255, -256, 384, 510, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas source(512, 512, RGB(9, 9, 9));
        FillLog log;
        ASSERT_TRUE(winBitmapDefer(source.bitmap, &fillLogged, &log, &releaseLogged));
        Canvas dest(256, 256, RGB(1, 2, 3));
        IntersectClipRect(dest.dc, 0, 0, 20, 10);
        SetStretchBltMode(dest.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(dest.dc, c.x, 0, c.width, 256, source.dc, 0, 0, 512, 512, SRCCOPY));
        ASSERT_EQ(log.rects.size(), 1u);
        EXPECT_EQ(log.rects[0].left, c.tileLeft);
        EXPECT_EQ(log.rects[0].top, 0);
        EXPECT_EQ(filledArea(log), 128L * 128);
        SelectClipRgn(dest.dc, nullptr);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 22; ++x)
                ASSERT_EQ(GetPixel(dest.dc, x, y),
                          x < 20 && y < 10 ? deferredColour(c.sourceX0 + c.step * x, 2 * y) : RGB(1, 2, 3))
                    << x << "," << y;
    }
}

TEST(GdiBitmapDeferred, DrawingMakesThePixelsAroundIt) {
    Canvas canvas(200, 150, RGB(9, 9, 9));
    FillLog log;
    ASSERT_TRUE(winBitmapDefer(canvas.bitmap, &fillLogged, &log, &releaseLogged));
    ASSERT_TRUE(PatBlt(canvas.dc, 10, 10, 5, 5, BLACKNESS));
    EXPECT_EQ(GetPixel(canvas.dc, 12, 12), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 180, 140), deferredColour(180, 140));
    EXPECT_EQ(filledArea(log), 200L * 150);
    EXPECT_EQ(log.releases, 1);
}

TEST(GdiBitmapDeferred, ContextsAreReleasedOnceWhenReplacedOrDeleted) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    DeleteDC(screen);
    FillLog first, second;
    ASSERT_TRUE(winBitmapDefer(bitmap, &fillLogged, &first, &releaseLogged));
    ASSERT_TRUE(winBitmapDefer(bitmap, &fillLogged, &second, &releaseLogged));
    EXPECT_EQ(first.releases, 1) << "replaced before anything was made";
    EXPECT_TRUE(first.rects.empty());
    DeleteObject(bitmap);
    EXPECT_EQ(second.releases, 1);
    EXPECT_TRUE(second.rects.empty());

    // Bitmaps whose memory is not lent are refused, and keep the context.
    FillLog refused;
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
    EXPECT_FALSE(winBitmapDefer(mono, &fillLogged, &refused, &releaseLogged));
    DeleteObject(mono);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_FALSE(winBitmapDefer(section, &fillLogged, &refused, &releaseLogged));
    DeleteObject(section);
    EXPECT_FALSE(winBitmapDefer(nullptr, &fillLogged, &refused, &releaseLogged));
    EXPECT_EQ(refused.releases, 0);
}

}  // namespace
