// Pictures drawn into a memory DC, fitted and cut, on a palette display
// and at a scale where they reach no device pixel; and the hatch of empty
// picture areas in the monitor's colours. Checked on the pixels.
#include "picture_blocks.h"
#include "picture_support.h"

#include <kpx/monitors.h>
#include <orvtest/dib_canvas.h>
#include <win/palette_display.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// A picture of 16 (5 bits a colour), 24 or 32 bits whose shown pixel
// (x, y) has colour(x, y).
HGLOBAL paintedPicture(int width, int height, const std::function<COLORREF(int, int)>& colour, int bits = 24)
{
    HGLOBAL block = pictest::makePicture(width, height, bits);
    BYTE* pixels = static_cast<BYTE*>(GlobalLock(block)) + 40;
    const size_t rowBytes = pictest::rowBytesOf(width, bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = pixels + size_t(height - 1 - y) * rowBytes + size_t(bits / 8) * size_t(x);
            const COLORREF c = colour(x, y);
            if (bits == 16) {
                const int value = (GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3;
                p[0] = BYTE(value & 0xFF);
                p[1] = BYTE(value >> 8);
                continue;
            }
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    GlobalUnlock(block);
    return block;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0),
                   kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

TEST(PictureDraw, WholePictureFittedAndCentred)
{
    // Left half red, right half blue, 4 x 2.
    HGLOBAL picture = paintedPicture(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
    orvtest::DibCanvas canvas(120, 120);
    RECT destination{10, 10, 109, 109};
    const RECT shown = destination;
    EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &destination, TRUE, &shown));
    EXPECT_EQ(pictest::rectText(destination), "10 35 109 84") << "100 x 50, 25 down";
    EXPECT_EQ(canvas.at(12, 36), kRed);
    EXPECT_EQ(canvas.at(59, 60), kRed);
    EXPECT_EQ(canvas.at(60, 60), kBlue);
    EXPECT_EQ(canvas.at(109, 84), kBlue);
    EXPECT_EQ(canvas.at(60, 34), kWhite) << "above the fitted picture";
    EXPECT_EQ(canvas.at(60, 85), kWhite) << "below it";
    GlobalFree(picture);
}

TEST(PictureDraw, CutToTheShownPart)
{
    // Quadrants: top left red, top right green, bottom left blue, bottom
    // right black; the shown rectangle twice the destination, which covers
    // its bottom-right quarter.
    HGLOBAL picture = paintedPicture(100, 100, [](int x, int y) {
        return y < 50 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kBlack);
    });
    orvtest::DibCanvas canvas(100, 100);
    RECT destination{0, 0, 99, 99};
    const RECT shown{-100, -100, 99, 99};
    EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &destination, TRUE, &shown));
    EXPECT_EQ(pictest::rectText(destination), "0 0 99 99");
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{50, 50}, std::pair{99, 99}, std::pair{2, 97}})
        EXPECT_EQ(canvas.at(x, y), kBlack) << x << " " << y;
    // The shown rectangle's top-left quarter: the red quadrant.
    RECT topLeft{0, 0, 99, 99};
    const RECT shownRight{0, 0, 199, 199};
    EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &topLeft, TRUE, &shownRight));
    EXPECT_EQ(canvas.at(5, 5), kRed);
    EXPECT_EQ(canvas.at(95, 95), kRed);
    GlobalFree(picture);
}

TEST(PictureDraw, SixteenAndThirtyTwoBitPicturesCutAndKeptInside)
{
    for (int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        // Columns red, green, blue.
        HGLOBAL picture = paintedPicture(3, 3, [](int x, int) { return x == 0 ? kRed : x == 1 ? kGreen : kBlue; }, bits);
        orvtest::DibCanvas canvas(30, 10);
        RECT destination{0, 0, 29, 9};
        const RECT shown = destination;
        EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &destination, TRUE, &shown));
        EXPECT_EQ(pictest::rectText(destination), "10 0 19 9") << "3 x 3 fitted into 30 x 10";
        EXPECT_EQ(canvas.at(10, 5), kRed);
        EXPECT_EQ(canvas.at(15, 5), kGreen);
        EXPECT_EQ(canvas.at(19, 5), kBlue);
        // A shown rectangle that lies left of the destination: the cut part
        // would start past the picture's right edge; its last column shows.
        RECT cut{0, 0, 9, 9};
        const RECT away{-30, 0, -15, 9};
        EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &cut, TRUE, &away));
        EXPECT_EQ(canvas.at(0, 0), kBlue);
        EXPECT_EQ(canvas.at(9, 9), kBlue);
        GlobalFree(picture);
    }
}

TEST(PictureDraw, TooSmallForADevicePixelFillsWithTheFirstPixel)
{
    HGLOBAL picture = paintedPicture(4, 4, [](int x, int y) { return x == 0 && y == 3 ? kGreen : kBlue; });
    orvtest::DibCanvas canvas(20, 20);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 10000, 10000, nullptr);
    SetViewportExtEx(canvas.dc, 10, 10, nullptr);
    RECT destination{0, 0, 4999, 4999};
    const RECT shown = destination;
    EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &destination, TRUE, &shown));
    EXPECT_EQ(pictest::rectText(destination), "0 0 4999 4999") << "left as given";
    EXPECT_EQ(canvas.at(2, 2), kGreen) << "the first stored pixel: bottom left";
    EXPECT_EQ(canvas.at(8, 8), kWhite);
    GlobalFree(picture);
}

TEST(PictureDraw, PaletteDisplaysShowTheDisplayColours)
{
    HGLOBAL picture = paintedPicture(8, 8, [](int, int) { return RGB(200, 30, 30); });
    const BOOL before = winSetPaletteDisplay(TRUE);
    {
        orvtest::DibCanvas canvas(8, 8);
        ASSERT_EQ(GetDeviceCaps(canvas.dc, BITSPIXEL), 8);
        RECT destination{0, 0, 7, 7};
        const RECT shown = destination;
        EXPECT_TRUE(repDrawDIB(picture, canvas.dc, &destination, TRUE, &shown));
        EXPECT_EQ(canvas.at(3, 3), RGB(204, 51, 51)) << "the nearest display colour";
    }
    winSetPaletteDisplay(before);
    GlobalFree(picture);
}

TEST(PictureDraw, UnreadablePicturesDrawNothing)
{
    orvtest::DibCanvas canvas(10, 10);
    RECT destination{0, 0, 9, 9};
    const RECT shown = destination;
    EXPECT_FALSE(repDrawDIB(nullptr, canvas.dc, &destination, TRUE, &shown));
    EXPECT_EQ(canvas.inked(RECT{0, 0, 10, 10}), 0);
}

// The colours of a 40 x 40 area filled with the placeholder brush, and
// whether the hatch lines (in `line`) run from top left to bottom right.
struct Hatch {
    std::set<COLORREF> colours;
    bool forwardDiagonal = true;
};

Hatch placeholder(COLORREF line)
{
    orvtest::DibCanvas canvas(40, 40);
    SetBkColor(canvas.dc, RGB(1, 2, 3));
    COLORREF previousBackground = 0;
    HBRUSH previous = repSelectPlaceholderBrush(canvas.dc, &previousBackground);
    EXPECT_EQ(previousBackground, RGB(1, 2, 3));
    PatBlt(canvas.dc, 0, 0, 40, 40, PATCOPY);
    DeleteObject(SelectObject(canvas.dc, previous));
    Hatch hatch;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            hatch.colours.insert(canvas.at(x, y));
            if (x < 39 && y < 39 && canvas.at(x, y) == line && canvas.at(x + 1, y + 1) != line)
                hatch.forwardDiagonal = false;
        }
    return hatch;
}

TEST(PictureDraw, PlaceholderHatchInTheMonitorColours)
{
    const Hatch standard = placeholder(RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(standard.colours, (std::set<COLORREF>{RGB(0xC0, 0xC0, 0xC0), kWhite}));
    EXPECT_TRUE(standard.forwardDiagonal);
    const LONG use = monSetProp(1, 9, 1), hatch = monSetProp(1, 10, LONG(kRed)), back = monSetProp(1, 11, LONG(kBlue));
    const Hatch own = placeholder(kRed);
    EXPECT_EQ(own.colours, (std::set<COLORREF>{kRed, kBlue}));
    EXPECT_TRUE(own.forwardDiagonal);
    monSetProp(1, 9, use);
    monSetProp(1, 10, hatch);
    monSetProp(1, 11, back);
}

}  // namespace
