// Colour copies between bitmaps (SRCCOPY, COLORONCOLOR): every destination
// pixel inside the clip takes its nearest source pixel, pixels whose source
// lies outside the bitmap and pixels outside the clip keep what they had.
#include "gdi_fixture.h"

#include <vector>

using namespace gditest;

namespace gdi_stretch_copy_test {

constexpr int kSourceWidth = 40, kSourceHeight = 30;
constexpr int kDestWidth = 64, kDestHeight = 48;

COLORREF sourceColour(int x, int y) { return RGB(x * 5, y * 7, 100); }
// Differs from row to row, so that a row copied from the one above shows.
COLORREF earlierColour(int x, int y) { return RGB(250, y, x); }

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

TEST(GdiStretchCopy, EachPixelInsideTheClipTakesItsNearestSourcePixel) {
    const CopyCase cases[] = {
        {"the same size", {5, 3, 40, 30}, {0, 0, 40, 30}, false, false, {}},
        {"the same size, part of the source", {0, 0, 20, 10}, {12, 9, 20, 10}, false, false, {}},
        {"four times larger", {0, 0, 64, 48}, {3, 2, 16, 12}, false, false, {}},
        {"one and a half times larger", {1, 1, 60, 45}, {0, 0, 40, 30}, false, false, {}},
        {"larger, mirrored across", {0, 0, 64, 48}, {8, 4, 16, 12}, true, false, {}},
        {"larger, upside down", {0, 0, 64, 48}, {8, 4, 16, 12}, false, true, {}},
        {"the same size, mirrored both ways", {0, 0, 40, 30}, {0, 0, 40, 30}, true, true, {}},
        {"smaller", {0, 0, 13, 11}, {0, 0, 40, 30}, false, false, {}},
        {"larger, clipped to a band", {0, 0, 64, 48}, {0, 0, 16, 12}, false, false, {{10, 5, 50, 21}}},
        {"larger, clipped to two parts", {0, 0, 64, 48}, {4, 4, 20, 15}, false, false,
         {{0, 0, 64, 7}, {30, 20, 40, 48}}},
        {"the same size, clipped", {0, 0, 40, 30}, {0, 0, 40, 30}, false, false, {{7, 3, 9, 29}}},
        // The source runs past the bitmap's right and bottom edges: those
        // destination pixels keep their colours, row by row.
        {"larger, past the source's edges", {0, 0, 64, 48}, {30, 20, 16, 12}, false, false, {}},
        {"the same size, past the source's edges", {0, 0, 30, 20}, {25, 15, 30, 20}, false, false, {}},
    };
    Canvas source(kSourceWidth, kSourceHeight);
    for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x) SetPixel(source.dc, x, y, sourceColour(x, y));
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dest(kDestWidth, kDestHeight);
        for (int y = 0; y < kDestHeight; ++y)
            for (int x = 0; x < kDestWidth; ++x) SetPixel(dest.dc, x, y, earlierColour(x, y));
        if (!c.clip.empty()) {
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            for (const RECT& r : c.clip) {
                HRGN part = CreateRectRgnIndirect(&r);
                CombineRgn(region, region, part, RGN_OR);
                DeleteObject(part);
            }
            SelectClipRgn(dest.dc, region);
            DeleteObject(region);
        }
        SetStretchBltMode(dest.dc, COLORONCOLOR);
        // A mirrored axis starts at its last pixel and runs back.
        const Box& d = c.dest;
        const int x = c.mirrorX ? d.x + d.width - 1 : d.x, width = c.mirrorX ? -d.width : d.width;
        const int y = c.mirrorY ? d.y + d.height - 1 : d.y, height = c.mirrorY ? -d.height : d.height;
        ASSERT_TRUE(StretchBlt(dest.dc, x, y, width, height, source.dc, c.source.x, c.source.y, c.source.width,
                               c.source.height, SRCCOPY));
        SelectClipRgn(dest.dc, nullptr);
        int wrong = 0;
        for (int py = 0; py < kDestHeight; ++py) {
            for (int px = 0; px < kDestWidth; ++px) {
                const POINT p{px, py};
                bool inside = px >= d.x && px < d.x + d.width && py >= d.y && py < d.y + d.height;
                if (!c.clip.empty()) {
                    bool clipped = true;
                    for (const RECT& r : c.clip) clipped = clipped && !PtInRect(&r, p);
                    inside = inside && !clipped;
                }
                COLORREF want = earlierColour(px, py);
                if (inside) {
                    const int sx = nearest(px - d.x, d.width, c.source.x, c.source.width, c.mirrorX);
                    const int sy = nearest(py - d.y, d.height, c.source.y, c.source.height, c.mirrorY);
                    if (sx < kSourceWidth && sy < kSourceHeight) want = sourceColour(sx, sy);
                }
                const COLORREF got = GetPixel(dest.dc, px, py);
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << px << "," << py << ": " << std::hex << got << " instead of " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace gdi_stretch_copy_test
