// A curve's picture: white background, grey grid every 32 units, the table
// as a line in the curve colour, squares on the end points, white circles
// on the inner points, the selected point's square, nothing outside the
// drawing rectangle.
#include <gtest/gtest.h>
#include <windows.h>

#include "curve.h"

namespace {

using pixutil::CBmpxCurve;
using pixutil::CurvePoint;

// Each role has its own colour, so a single pixel read back tells which part of the picture was
// drawn there. kOutside appears in no other role and marks pixels that drawing must leave alone.
constexpr COLORREF kCurve = RGB(0, 0, 255), kEnd = RGB(255, 0, 0), kSelected = RGB(0, 255, 0),
                   kInner = RGB(255, 0, 255), kGrey = 0x888888, kWhite = 0xFFFFFF, kOutside = RGB(1, 2, 3);

class CurveDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        HDC screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        // The bitmap is made for the screen, not for dc: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with it would lose the colours.
        bitmap = ::CreateCompatibleBitmap(screen, 300, 300);
        ::ReleaseDC(nullptr, screen);
        // Kept for TearDown, which has to select it back first, because a bitmap cannot be deleted
        // while it is selected into a DC.
        old = ::SelectObject(dc, bitmap);
        RECT all{0, 0, 300, 300};
        HBRUSH outside = ::CreateSolidBrush(kOutside);
        ::FillRect(dc, &all, outside);
        ::DeleteObject(outside);
        // One pixel a unit: curve point (x, y) at (x + 1, 256 - y).
        curve.SetDrawRect(RECT{1, 1, 256, 256});
        curve.SetColours(kCurve, kEnd, kSelected, kInner);
    }
    void TearDown() override
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // Takes curve units and undoes the upward y axis: at(10, 250) reads pixel (11, 6).
    COLORREF at(int x, int y) { return ::GetPixel(dc, x + 1, 256 - y); }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    CBmpxCurve curve;
};

TEST_F(CurveDrawing, BackgroundGridCurveAndMarkers)
{
    const CurvePoint points[] = {{20, 40}, {128, 200}, {230, 100}};
    ASSERT_TRUE(curve.SetPoints(points, 3));
    curve.ComputeTable();
    curve.Draw(dc);
    EXPECT_EQ(at(10, 250), kWhite) << "background";
    // 64 is a multiple of 32 and 250 is not, so only a vertical line can have coloured this pixel.
    // For (10, 96) below it is the other way round.
    EXPECT_EQ(at(64, 250), kGrey) << "a vertical grid line";
    EXPECT_EQ(at(10, 96), kGrey) << "a horizontal grid line";
    EXPECT_EQ(at(128, 200), kWhite) << "the inside of an inner point's circle";
    // Three units above the centre, so the circle's radius is 3 and its white inside covers the
    // curve.
    EXPECT_EQ(at(128, 203), kInner) << "its outline";
    EXPECT_EQ(at(20, 40), kEnd) << "the first point's square";
    EXPECT_EQ(at(230, 100), kEnd) << "the last point's square";
    // Ten units left of the first point, well clear of its square, so the colour comes from the
    // line that extends the curve to the edge.
    EXPECT_EQ(at(10, 40), kEnd) << "the line from the first point out to x = 0";
    EXPECT_EQ(at(245, 100), kEnd) << "the line from the last point out to x = 255";
    // The table starts at the first point's x, 20, so the entry for x = 180 has index 160. That x
    // lies between the points at 128 and 230 and on no grid line.
    const CurvePoint& middle = curve.Table()[180 - 20];
    EXPECT_EQ(at(middle.x, middle.y), kCurve) << "the curve";
    EXPECT_EQ(::GetPixel(dc, 280, 100), kOutside) << "nothing outside the drawing rectangle";
    EXPECT_EQ(::GetPixel(dc, 100, 0), kOutside);
}

TEST_F(CurveDrawing, TheSelectedPointTakesItsSquare)
{
    curve.BeginDrag(nullptr, curve.ToClient({128, 128}));  // inserts (128, 128), selected
    // The new point falls between the two end points and so gets index 1.
    ASSERT_EQ(curve.Selected(), 1);
    curve.Draw(dc);
    EXPECT_EQ(at(128, 128), kSelected);
    // Three units left and three up is about 4.2 from the centre. A circle of radius 3 would not
    // reach it, so this tells the square from an inner point's usual mark.
    EXPECT_EQ(at(125, 131), kSelected) << "a square's corner, outside a circle";
}

}  // namespace
