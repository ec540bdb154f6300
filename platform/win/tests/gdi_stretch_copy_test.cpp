// Colour copies between bitmaps (SRCCOPY, COLORONCOLOR): every destination
// pixel inside the clip takes its nearest source pixel, pixels whose source
// lies outside the bitmap and pixels outside the clip keep what they had.
// At 25 times the size the copies are split into bands of rows on worker
// threads: one thread and eight give the same pixels.
#include "gdi_fixture.h"

#include <win/bitmap_memory.h>
#include <win/row_bands.h>

#include <cstdint>
#include <vector>

using namespace gditest;

namespace gdi_stretch_copy_test {

constexpr int kSourceWidth = 40, kSourceHeight = 30;
constexpr int kDestWidth = 64, kDestHeight = 48;

COLORREF sourceColour(int x, int y) { return RGB(x * 5, y * 7, (x / 52) * 16 + y / 37); }
// Differs from row to row, so that a row copied from the one above shows.
COLORREF earlierColour(int x, int y) { return RGB(250, y, x); }

// A bitmap's lent pixels (0xFFRRGGBB) as colours and back.
class LentPixels {
public:
    explicit LentPixels(HBITMAP bitmap) : pixels_(reinterpret_cast<uint8_t*>(winBitmapPixels(bitmap, &stride_))) {
        EXPECT_NE(pixels_, nullptr);
    }
    uint32_t& at(int x, int y) { return reinterpret_cast<uint32_t*>(pixels_ + size_t(y) * stride_)[x]; }
    void set(int x, int y, COLORREF c) {
        at(x, y) = 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
    COLORREF get(int x, int y) {
        const uint32_t v = at(x, y);
        return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    }

private:
    size_t stride_ = 0;
    uint8_t* pixels_;
};

struct Box {
    int x, y, width, height;
};

struct CopyCase {
    const char* name;
    Box dest;
    Box source;
    bool mirrorX, mirrorY;
    std::vector<RECT> clip;  // device rectangles, united; none: no clip
};

// The source pixel that destination offset `i` of `n` reads from `start`,
// `m` long (turned round when mirrored).
int nearest(int i, int n, int start, int m, bool mirror) {
    if (mirror) i = n - 1 - i;
    return start + static_cast<int>(static_cast<long long>(i) * m / n);
}

// The table's copies at `scale` times their size on at most `threads`
// threads.
void copyEveryCase(int scale, unsigned threads) {
    const CopyCase cases[] = {
        {"the same size", {5, 3, 40, 30}, {0, 0, 40, 30}, false, false, {}},
        {"the same size, part of the source", {0, 0, 20, 10}, {12, 9, 20, 10}, false, false, {}},
        {"four times larger", {0, 0, 64, 48}, {3, 2, 16, 12}, false, false, {}},
        {"one and a half times larger", {1, 1, 60, 45}, {0, 0, 40, 30}, false, false, {}},
        // Runs of two and three pixels of one source pixel each.
        {"two and a half times larger", {2, 1, 40, 30}, {5, 3, 16, 12}, false, false, {}},
        {"two and a half times larger, mirrored across", {0, 0, 40, 30}, {3, 2, 16, 12}, true, false, {}},
        {"larger, mirrored across", {0, 0, 64, 48}, {8, 4, 16, 12}, true, false, {}},
        {"larger, upside down", {0, 0, 64, 48}, {8, 4, 16, 12}, false, true, {}},
        {"the same size, mirrored both ways", {0, 0, 40, 30}, {0, 0, 40, 30}, true, true, {}},
        {"smaller", {0, 0, 13, 11}, {0, 0, 40, 30}, false, false, {}},
        {"larger, clipped to a band", {0, 0, 64, 48}, {0, 0, 16, 12}, false, false, {{10, 5, 50, 21}}},
        {"larger, clipped to two parts", {0, 0, 64, 48}, {4, 4, 20, 15}, false, false,
         {{0, 0, 64, 7}, {30, 20, 40, 48}}},
        {"the same size, clipped", {0, 0, 40, 30}, {0, 0, 40, 30}, false, false, {{7, 3, 9, 29}}},
        {"larger, clipped to fewer columns than a run", {0, 0, 64, 48}, {4, 4, 16, 12}, false, false, {{21, 0, 24, 48}}},
        // The source runs past the bitmap's right and bottom edges: those
        // destination pixels keep their colours, row by row.
        {"larger, past the source's edges", {0, 0, 64, 48}, {30, 20, 16, 12}, false, false, {}},
        {"the same size, past the source's edges", {0, 0, 30, 20}, {25, 15, 30, 20}, false, false, {}},
    };
    const unsigned before = winbands::setMostThreads(threads);
    const int sourceWidth = kSourceWidth * scale, sourceHeight = kSourceHeight * scale;
    const int destWidth = kDestWidth * scale, destHeight = kDestHeight * scale;
    const auto scaled = [scale](Box b) { return Box{b.x * scale, b.y * scale, b.width * scale, b.height * scale}; };
    Canvas source(sourceWidth, sourceHeight);
    LentPixels sourcePixels(source.bitmap);
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < sourceWidth; ++x) sourcePixels.set(x, y, sourceColour(x, y));
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << scale << " times the size, " << threads << " threads");
        Canvas dest(destWidth, destHeight);
        LentPixels earlier(dest.bitmap);
        for (int y = 0; y < destHeight; ++y)
            for (int x = 0; x < destWidth; ++x) earlier.set(x, y, earlierColour(x, y));
        std::vector<RECT> clip;
        for (const RECT& r : c.clip) clip.push_back({r.left * scale, r.top * scale, r.right * scale, r.bottom * scale});
        if (!clip.empty()) {
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            for (const RECT& r : clip) {
                HRGN part = CreateRectRgnIndirect(&r);
                CombineRgn(region, region, part, RGN_OR);
                DeleteObject(part);
            }
            SelectClipRgn(dest.dc, region);
            DeleteObject(region);
        }
        SetStretchBltMode(dest.dc, COLORONCOLOR);
        // A mirrored axis starts at its last pixel and runs back.
        const Box d = scaled(c.dest), s = scaled(c.source);
        const int x = c.mirrorX ? d.x + d.width - 1 : d.x, width = c.mirrorX ? -d.width : d.width;
        const int y = c.mirrorY ? d.y + d.height - 1 : d.y, height = c.mirrorY ? -d.height : d.height;
        ASSERT_TRUE(StretchBlt(dest.dc, x, y, width, height, source.dc, s.x, s.y, s.width, s.height, SRCCOPY));
        SelectClipRgn(dest.dc, nullptr);
        LentPixels shown(dest.bitmap);
        int wrong = 0;
        for (int py = 0; py < destHeight; ++py) {
            for (int px = 0; px < destWidth; ++px) {
                const POINT p{px, py};
                bool inside = px >= d.x && px < d.x + d.width && py >= d.y && py < d.y + d.height;
                if (!clip.empty()) {
                    bool clipped = true;
                    for (const RECT& r : clip) clipped = clipped && !PtInRect(&r, p);
                    inside = inside && !clipped;
                }
                COLORREF want = earlierColour(px, py);
                if (inside) {
                    const int sx = nearest(px - d.x, d.width, s.x, s.width, c.mirrorX);
                    const int sy = nearest(py - d.y, d.height, s.y, s.height, c.mirrorY);
                    if (sx < sourceWidth && sy < sourceHeight) want = sourceColour(sx, sy);
                }
                const COLORREF got = shown.get(px, py);
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << px << "," << py << ": " << std::hex << got << " instead of " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    winbands::setMostThreads(before);
}

TEST(GdiStretchCopy, EachPixelInsideTheClipTakesItsNearestSourcePixel) { copyEveryCase(1, 1); }

TEST(GdiStretchCopy, CopiesInBandsOfRowsGiveTheSamePixels) {
    for (unsigned threads : {1u, 8u}) copyEveryCase(25, threads);
}

}  // namespace gdi_stretch_copy_test
