// Painting bitmaps into a memory DC: rectangles, clips, stretching, raster
// operations, view perspectives, colour orders; paint palettes and the
// display mode.
#include "kit_images.h"

#include <imgkit/paint.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using kittest::Kind;

// A COLORREF holds red in its lowest byte, so this is red 0x20, green 0x40, blue 0x80. Three
// different values reveal swapped channels in pixels the painting leaves alone.
constexpr COLORREF kBackground = 0x00804020;

// A memory DC holding a width × height bitmap filled with kBackground.
class MemoryCanvas {
public:
    // The bitmap is made compatible with the screen and not with dc, because a new memory DC holds
    // a 1 × 1 monochrome bitmap and would yield a monochrome canvas. The screen DC is not needed
    // after that.
    MemoryCanvas(int width, int height)
    {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        DeleteDC(screen);
        old_ = SelectObject(dc, bitmap_);
        HBRUSH brush = CreateSolidBrush(kBackground);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~MemoryCanvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the original one goes
        // back in first.
        SelectObject(dc, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc);
    }
    // A copy would release the same GDI handles a second time.
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc;

private:
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The shown colour of bitmap pixel (x, y) as a COLORREF.
COLORREF shownColour(const KITBITMAP& bitmap, int x, int y)
{
    // x and y count from the top left of the picture as shown, whatever the storage order. The
    // whole bitmap is converted on each call, which is affordable only because the test images are
    // tiny.
    std::vector<uint8_t> rgb = kittest::rgbOf(bitmap);
    size_t i = (size_t(y) * size_t(bitmap.width) + size_t(x)) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
}

// One painting and the settings it needs. Rectangles are half-open, so right and bottom lie just
// outside, and source coordinates refer to the picture as shown, also for bottom-up bitmaps.
struct PaintCase {
    const char* name;
    Kind kind;
    int viewPerspective;
    int order;               // of 24-bit bitmaps
    RECT source;             // in bitmap pixels
    const RECT* sourceClip;  // null: none
    RECT destination;
    const RECT* destinationClip;
    DWORD rop;
};

// In the case that uses it, 8 × 6 pixels are doubled to 16 × 12, so painting is confined to
// columns 4 to 9 and rows 2 to 7.
const RECT kSourceClip{2, 1, 5, 4};
// Only the right edge cuts anything: the bottom, 30, lies below the 20-row canvas.
const RECT kDestinationClip{0, 0, 9, 30};

TEST(KitPaint, EachDestinationPixelShowsItsSourcePixelInsideTheClips)
{
    const PaintCase cases[] = {
        {"24-bit, one to one", Kind::Color, KIT_TOP_LEFT, KIT_ORDER_BGR, {0, 0, 8, 6}, nullptr, {3, 2, 11, 8}, nullptr,
         SRCCOPY},
        {"24-bit RGB, bottom-up", Kind::Color, KIT_BOTTOM_LEFT, KIT_ORDER_RGB, {0, 0, 8, 6}, nullptr, {0, 0, 8, 6},
         nullptr, SRCCOPY},
        {"palette, part stretched 3 × 2", Kind::Palette, KIT_TOP_LEFT, 0, {1, 2, 6, 5}, nullptr, {4, 4, 19, 10},
         nullptr, SRCCOPY},
        {"grey, bottom-up, part stretched", Kind::Gray, KIT_BOTTOM_LEFT, 0, {2, 1, 7, 6}, nullptr, {0, 0, 10, 15},
         nullptr, SRCCOPY},
        {"1-bit, stretched", Kind::Binary, KIT_TOP_LEFT, 0, {0, 0, 8, 6}, nullptr, {1, 1, 17, 13}, nullptr, SRCCOPY},
        {"source clip", Kind::Color, KIT_BOTTOM_LEFT, KIT_ORDER_BGR, {0, 0, 8, 6}, &kSourceClip, {0, 0, 16, 12},
         nullptr, SRCCOPY},
        {"destination clip", Kind::Palette, KIT_TOP_LEFT, 0, {0, 0, 8, 6}, nullptr, {0, 0, 16, 18},
         &kDestinationClip, SRCCOPY},
        {"inverted", Kind::Color, KIT_TOP_LEFT, KIT_ORDER_BGR, {0, 0, 8, 6}, nullptr, {0, 0, 8, 6}, nullptr,
         NOTSRCCOPY},
    };
    // With resampling on, stretched pixels would be blends, and the exact source pixel computed
    // for each position below would not match.
    kitSetDisplayMode(KIT_DISPLAYMODE_RESAMPLE, 0);
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner owner;
        owner.bitmap = kittest::makeBitmap(c.kind, 8, 6, 1);
        // makeBitmap stores B, G, R. The bytes are swapped and the order field changed together,
        // so the colours shown stay the same.
        if (c.kind == Kind::Color && c.order == KIT_ORDER_RGB) {
            // The same colours stored R, G, B.
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    std::swap(owner.bitmap.data[y * owner.bitmap.bytesPerLine + 3 * x],
                              owner.bitmap.data[y * owner.bitmap.bytesPerLine + 3 * x + 2]);
            owner.bitmap.order = KIT_ORDER_RGB;
        }
        // Taken before the rows are reversed, so that the assertion below can prove the reversal
        // changed the storage and not the picture.
        std::vector<uint8_t> shown = kittest::rgbOf(owner.bitmap);
        if (c.viewPerspective == KIT_BOTTOM_LEFT) {
            // The same picture stored bottom row first.
            std::vector<BYTE> rows(owner.bitmap.data, owner.bitmap.data + owner.bitmap.dataSize);
            // Rows are read from a copy, since reversing in place would overwrite rows 0 to 2
            // before they had been moved to the other end.
            for (int y = 0; y < 6; ++y)
                std::copy_n(rows.data() + size_t(5 - y) * size_t(owner.bitmap.bytesPerLine), owner.bitmap.bytesPerLine,
                            owner.bitmap.data + size_t(y) * size_t(owner.bitmap.bytesPerLine));
            owner.bitmap.viewPerspective = KIT_BOTTOM_LEFT;
        }
        ASSERT_EQ(shown, kittest::rgbOf(owner.bitmap));
        // The canvas extends beyond every destination rectangle, so painting outside the rectangle
        // is caught as well.
        MemoryCanvas canvas(24, 20);
        ASSERT_EQ(KIT_SUCCESS, kitPaintDC(canvas.dc, &owner.bitmap, &c.source, c.sourceClip, &c.destination,
                                          c.destinationClip, c.rop));
        const RECT& s = c.source;
        const RECT& d = c.destination;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) {
                COLORREF expected = kBackground;
                bool inDestination = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
                if (inDestination) {
                    // Maps a destination pixel back to its source pixel, rounding down. In the 3 ×
                    // 2 case, x = 10 gives 1 + 6 * 5 / 15 = 3 and y = 7 gives 2 + 3 * 3 / 6 = 3.
                    // Multiplying before dividing is essential, because 5 / 15 alone is 0 in
                    // integers.
                    int sx = s.left + (x - d.left) * (s.right - s.left) / (d.right - d.left);
                    int sy = s.top + (y - d.top) * (s.bottom - s.top) / (d.bottom - d.top);
                    // The destination clip is compared only on its right and bottom, which
                    // suffices while kDestinationClip starts at 0, 0. A clip with another origin
                    // needs its left and top compared here too.
                    bool clipped = (c.sourceClip && (sx < c.sourceClip->left || sx >= c.sourceClip->right ||
                                                     sy < c.sourceClip->top || sy >= c.sourceClip->bottom)) ||
                                   (c.destinationClip && (x >= c.destinationClip->right || y >= c.destinationClip->bottom));
                    // NOTSRCCOPY writes the complement of the source, hence the exclusive or with
                    // all 24 colour bits.
                    if (!clipped)
                        expected = c.rop == NOTSRCCOPY ? shownColour(owner.bitmap, sx, sy) ^ 0xFFFFFF
                                                       : shownColour(owner.bitmap, sx, sy);
                }
                ASSERT_EQ(expected, GetPixel(canvas.dc, x, y) & 0xFFFFFF) << "at " << x << ", " << y;
            }
    }
}

TEST(KitPaint, ResamplingDisplayModeBlendsStretchedPixels)
{
    kittest::BitmapOwner owner;
    ASSERT_EQ(KIT_SUCCESS,
              kitCreateBitmap(&owner.bitmap, KIT_MEMORY_CONVENTIONAL, 2, 1, 0, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT));
    // Only the second pixel is written, so the black one relies on new pixels starting at zero.
    owner.bitmap.data[1] = 255;  // black, white
    const RECT to{0, 0, 16, 1};
    // Each call paints on a fresh canvas, so nothing from the previous mode can show through. The
    // image is grey, so the lowest byte of the COLORREF, red, stands for all three channels.
    auto greys = [&](DWORD mode) {
        kitSetDisplayMode(KIT_DISPLAYMODE_RESAMPLE, mode);
        MemoryCanvas canvas(16, 1);
        EXPECT_EQ(KIT_SUCCESS, kitPaintDC(canvas.dc, &owner.bitmap, nullptr, nullptr, &to, nullptr, SRCCOPY));
        std::vector<int> out;
        for (int x = 0; x < 16; ++x)
            out.push_back(int(GetPixel(canvas.dc, x, 0) & 0xFF));
        return out;
    };
    std::vector<int> nearest = greys(0);
    // Two pixels over 16 columns give 8 columns each, with a hard edge between columns 7 and 8.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(x < 8 ? 0 : 255, nearest[size_t(x)]);
    std::vector<int> smooth = greys(KIT_DISPLAYMODE_RESAMPLE);
    // One intermediate grey is enough to prove blending, and the check does not depend on the
    // exact filter.
    EXPECT_TRUE(std::any_of(smooth.begin(), smooth.end(), [](int v) { return v > 0 && v < 255; }));
    // The call returns the mode that was in force before it, and also turns resampling off again
    // for whatever runs next.
    EXPECT_EQ(KIT_DISPLAYMODE_RESAMPLE, kitSetDisplayMode(KIT_DISPLAYMODE_RESAMPLE, 0));
}

TEST(KitPaint, PaintPaletteHoldsTheBitmapsColoursOrACubeWithGreys)
{
    MemoryCanvas canvas(4, 4);
    kittest::BitmapOwner palette, colour;
    palette.bitmap = kittest::makeBitmap(Kind::Palette, 4, 4);
    colour.bitmap = kittest::makeBitmap(Kind::Color, 4, 4);
    HPALETTE made = kitCreatePaintPalette(canvas.dc, &palette.bitmap);
    ASSERT_NE(nullptr, made);
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(256u, GetPaletteEntries(made, 0, 256, entries));
    // Red and blue are the channels that change places if RGBQUAD and PALETTEENTRY order are
    // confused.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette.bitmap.palette[i].rgbRed, entries[i].peRed);
        EXPECT_EQ(palette.bitmap.palette[i].rgbBlue, entries[i].peBlue);
    }
    // The caller owns the palette, so it is deleted before made receives the next one.
    DeleteObject(made);
    made = kitCreatePaintPalette(canvas.dc, &colour.bitmap);
    ASSERT_NE(nullptr, made);
    ASSERT_EQ(256u, GetPaletteEntries(made, 0, 256, entries));
    // With blue fastest, an index is red * 36 + green * 6 + blue in levels of 0 to 5. Entry 1 is
    // therefore one blue step of 51, and entry 215 = 180 + 30 + 5 has every channel at its top
    // level.
    EXPECT_EQ(51, entries[1].peBlue);    // the cube, blue fastest
    EXPECT_EQ(255, entries[215].peRed);  // its last entry is white
    EXPECT_EQ(entries[230].peRed, entries[230].peBlue);  // then greys
    DeleteObject(made);
    // A bitmap that was never created must be turned down by both calls, with a null palette and
    // an error code. It holds no pixels, so it needs no BitmapOwner.
    KITBITMAP empty{};
    EXPECT_EQ(nullptr, kitCreatePaintPalette(canvas.dc, &empty));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitPaintDC(canvas.dc, &empty, nullptr, nullptr, nullptr, nullptr, SRCCOPY));
}

}  // namespace
