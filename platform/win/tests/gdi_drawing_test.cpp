// Lines, shapes, fills, brushes, pens, ROP2 and the rectangle helpers on
// memory DCs, compared pixel by pixel.
#include "gdi_fixture.h"

using namespace gditest;

namespace {

// Draws through GDI on small in-memory canvases, then reads the pixels back, either as a whole
// text picture or at a few telling points. Tests that loop over cases make a fresh canvas for each
// one, so no pen, mode or pixel carries over to the next. A created pen or brush that was selected
// must leave the DC before DeleteObject can succeed. The last tests turn from pixels to handles
// and to the stack of saved DC states.
struct LineCase {
    const char* name;
    POINT from, to;
    std::string expected;
};

// LineTo paints from the current position up to, but not including, the end point. From (1, 1) to
// (5, 1) that is columns 1 to 4; going left from x = 4 to 0, column 0 stays white.
TEST(GdiLines, LeaveOutTheirLastPixel) {
    const LineCase cases[] = {
        {"horizontal", {1, 1}, {5, 1}, rows({"......", ".####.", "......", "......", "......", "......"})},
        {"vertical", {2, 1}, {2, 4}, rows({"......", "..#...", "..#...", "..#...", "......", "......"})},
        {"diagonal", {0, 0}, {4, 4}, rows({"#.....", ".#....", "..#...", "...#..", "......", "......"})},
        {"leftwards", {4, 2}, {0, 2}, rows({"......", "......", ".####.", "......", "......", "......"})},
    };
    for (const LineCase& c : cases) {
        Canvas canvas(6, 6);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        EXPECT_EQ(canvas.picture(kBlackOnWhite), c.expected) << c.name;
        POINT p;
        // The current position still moves onto the unpainted end point, so a following LineTo
        // would start there and paint it.
        GetCurrentPositionEx(canvas.dc, &p);
        EXPECT_EQ(p.x, c.to.x) << c.name;
    }
}

TEST(GdiLines, PolylineJoinsPoints) {
    Canvas canvas(6, 5);
    POINT pts[] = {{1, 1}, {4, 1}, {4, 4}};
    // The corner (4, 1) is left out by the first segment but painted as the start of the second,
    // so the joint has no hole. The final point (4, 4) stays white.
    Polyline(canvas.dc, pts, 3);
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", ".####.", "....#.", "....#.", "......"}));
}

TEST(GdiLines, WidePenCoversItsWidth) {
    Canvas canvas(12, 9);
    // A width of 3 is centred on the line: at y = 4 it covers rows 3 to 5. Column 6, checked
    // below, lies away from the rounded ends.
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, 2, 4, nullptr);
    LineTo(canvas.dc, 10, 4);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
    for (int y : {3, 4, 5}) EXPECT_EQ(GetPixel(canvas.dc, 6, y), RGB(0, 0, 0)) << y;
    EXPECT_EQ(GetPixel(canvas.dc, 6, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 6, 6), RGB(255, 255, 255));
}

TEST(GdiLines, DashedPenFillsGapsOnlyWhenOpaque) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        // Three colours keep the outcomes apart: black for dashes, red for gaps painted in the
        // background colour, green for canvas the pen left alone.
        Canvas canvas(60, 3, RGB(0, 255, 0));
        HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        SetBkMode(canvas.dc, mode);
        SetBkColor(canvas.dc, RGB(255, 0, 0));
        MoveToEx(canvas.dc, 0, 1, nullptr);
        LineTo(canvas.dc, 60, 1);
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
        int ink = 0, gap = 0, green = 0;
        for (int x = 0; x < 60; ++x) {
            COLORREF c = GetPixel(canvas.dc, x, 1);
            ink += c == RGB(0, 0, 0);
            gap += c == RGB(255, 0, 0);
            green += c == RGB(0, 255, 0);
        }
        // These bounds leave the exact dash length open. The zero check is strict: an opaque line
        // leaves no green, a transparent one paints no red.
        EXPECT_GT(ink, 30) << mode;
        EXPECT_GT(mode == OPAQUE ? gap : green, 10) << mode;
        EXPECT_EQ(mode == OPAQUE ? green : gap, 0) << mode;
    }
}

TEST(GdiShapes, RectangleOutlinesAndFills) {
    Canvas canvas(8, 7);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc, red);
    // Right and bottom are exclusive, so the outline runs over columns 1 to 6 and rows 1 to 5, and
    // the brush fills columns 2 to 5 and rows 2 to 4.
    Rectangle(canvas.dc, 1, 1, 7, 6);
    std::map<COLORREF, char> legend = {{RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}, {RGB(255, 0, 0), 'r'}};
    EXPECT_EQ(canvas.picture(legend),
              rows({"........", ".######.", ".#rrrr#.", ".#rrrr#.", ".#rrrr#.", ".######.", "........"}));
    // Without a pen the filled area is one pixel smaller.
    canvas.clear(RGB(255, 255, 255));
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 1, 1, 7, 6);
    EXPECT_EQ(canvas.picture(legend),
              rows({"........", ".rrrrr..", ".rrrrr..", ".rrrrr..", ".rrrrr..", "........", "........"}));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, old);
    DeleteObject(red);
}

TEST(GdiShapes, EllipseAndPolygonFillTheirInside) {
    Canvas canvas(20, 20);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc, 0, 0, 20, 20);
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 19, 19), RGB(255, 255, 255));

    canvas.clear(RGB(255, 255, 255));
    POINT triangle[] = {{0, 0}, {19, 0}, {0, 19}};
    Polygon(canvas.dc, triangle, 3);
    // The slanted side runs along x + y = 19: (4, 4) sums to 8 and is inside, (16, 16) sums to 32
    // and is outside.
    EXPECT_EQ(GetPixel(canvas.dc, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 16, 16), RGB(255, 255, 255));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
}

TEST(GdiLines, PolyBezierFollowsItsSegmentsAndRefusesBrokenCounts) {
    Canvas canvas(40, 40);
    // A straight segment, then an arch whose middle (t = 1/2) is at (30, 8.75).
    const POINT points[] = {{0, 35}, {3, 35}, {7, 35}, {10, 35}, {18, 0}, {42, 0}, {50, 35}};
    // A Bezier chain needs 3n + 1 points: a start, then two control points and an end for each
    // segment. Four points make one segment; 5 and 1 fit no chain and are refused below.
    ASSERT_TRUE(PolyBezier(canvas.dc, points, 4));
    EXPECT_EQ(GetPixel(canvas.dc, 5, 35), RGB(0, 0, 0));
    canvas.clear(RGB(255, 255, 255));
    // Index 3 reuses the end of the straight segment, (10, 35), as the start of the arch. Its
    // middle is (10 + 3*18 + 3*42 + 50) / 8 = 30 across and (35 + 0 + 0 + 35) / 8 = 8.75 down, so
    // row 8 or 9 will do.
    ASSERT_TRUE(PolyBezier(canvas.dc, points + 3, 4));
    EXPECT_TRUE(GetPixel(canvas.dc, 30, 8) == RGB(0, 0, 0) || GetPixel(canvas.dc, 30, 9) == RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 30, 20), RGB(255, 255, 255));  // the inside is not filled
    EXPECT_EQ(GetPixel(canvas.dc, 5, 35), RGB(255, 255, 255));
    EXPECT_FALSE(PolyBezier(canvas.dc, points, 5));
    EXPECT_FALSE(PolyBezier(canvas.dc, points, 1));
    EXPECT_FALSE(PolyBezier(canvas.dc, nullptr, 4));
}

TEST(GdiShapes, PolyFillModeDecidesOverlaps) {
    // A five-pointed star: its centre is inside for WINDING only.
    POINT star[] = {{20, 1}, {31, 38}, {1, 14}, {39, 14}, {9, 38}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(40, 40);
        SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(canvas.dc, mode);
        Polygon(canvas.dc, star, 5);
        // The outline winds around the centre twice. ALTERNATE sees an even number of crossings
        // and leaves it out; WINDING takes a nonzero count as inside. The tip at (20, 8) is wound
        // once, so both modes fill it.
        EXPECT_EQ(GetPixel(canvas.dc, 20, 20), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255)) << mode;
        EXPECT_EQ(GetPixel(canvas.dc, 20, 8), RGB(0, 0, 0)) << mode;
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    }
}

TEST(GdiFills, FillFrameInvertAndFocusRectangles) {
    Canvas canvas(6, 5);
    RECT r{1, 1, 5, 4};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", ".####.", ".####.", ".####.", "......"}));

    canvas.clear(RGB(255, 255, 255));
    FrameRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", ".####.", ".#..#.", ".####.", "......"}));

    // Works on the frame just drawn, with no clear in between: the black border turns white and
    // the two white pixels inside turn black.
    InvertRect(canvas.dc, &r);
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", "......", "..##..", "......", "......"}));

    canvas.clear(RGB(255, 255, 255));
    RECT focus{0, 0, 6, 5};
    // The border has dots where x + y is even, as at (5, 1) but not (0, 1). They are drawn by XOR,
    // so the same call undoes them.
    DrawFocusRect(canvas.dc, &focus);
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"#.#.#.", ".....#", "#.....", ".....#", "#.#.#."}));
    DrawFocusRect(canvas.dc, &focus);  // a second time removes it
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", "......", "......", "......", "......"}));
}

TEST(GdiFills, SystemColourIndexServesAsBrush) {
    Canvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    // FillRect accepts a system colour index plus one in place of a brush handle; the added one
    // keeps index 0 apart from a null handle.
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), GetSysColor(COLOR_BTNFACE));
    FillRect(canvas.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(GdiFills, HatchBrushRepeatsEveryEightPixels) {
    Canvas canvas(16, 16);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    // The hatch lines have the brush's own colour; the space between them takes the DC's
    // background colour, as the default background mode is opaque.
    SetBkColor(canvas.dc, RGB(255, 255, 0));
    RECT r{0, 0, 16, 16};
    FillRect(canvas.dc, &r, hatch);
    DeleteObject(hatch);
    int blue = 0, yellow = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            COLORREF c = GetPixel(canvas.dc, x, y);
            EXPECT_EQ(c, GetPixel(canvas.dc, (x + 8) % 16, (y + 8) % 16));
            blue += c == RGB(0, 0, 255);
            yellow += c == RGB(255, 255, 0);
        }
    EXPECT_EQ(blue + yellow, 256);
    // A cell holds 8 + 8 - 1 = 15 blue pixels, since the row and the column share one, and the
    // 16x16 canvas has four cells.
    EXPECT_EQ(blue, 4 * 15);  // one row and one column per 8x8 cell
}

TEST(GdiFills, PatternBrushFromMonochromeBitmapUsesTextAndBackground) {
    // Rows of a CreateBitmap image are padded to 16 bits, hence WORD. The low byte comes first in
    // memory, so 0xAA gives the pixels 1, 0, 1, 0 and so on from the left.
    const WORD rowsOfBits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rowsOfBits);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own copy
    Canvas canvas(4, 2);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT r{0, 0, 4, 2};
    FillRect(canvas.dc, &r, brush);
    DeleteObject(brush);
    std::map<COLORREF, char> legend = {{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}};
    // Bit 1 (white) takes the background colour, bit 0 the text colour.
    EXPECT_EQ(canvas.picture(legend), rows({"brbr", "rbrb"}));
}

struct Rop2Case {
    int rop;
    COLORREF expected;  // pen 0x0000FF over destination 0x00FF0F (as RGB triples)
};

TEST(GdiFills, Rop2CombinesPenWithDestination) {
    // A COLORREF keeps red in its low byte, so pen is 0x000FF0 and dest 0xFF5533; their XOR is
    // 0xFF5AC3. The green bytes 0x0F and 0x55 contain all four pairings of pen and destination
    // bits, so different operations give different results.
    const COLORREF pen = RGB(0xF0, 0x0F, 0x00), dest = RGB(0x33, 0x55, 0xFF);
    // Keeps the low 24 bits. The complemented cases are masked the same way, because ~ sets the
    // top byte, which is zero in what GetPixel returns.
    auto bits = [](COLORREF c) { return c & 0xFFFFFF; };
    const Rop2Case cases[] = {
        {R2_BLACK, 0},
        {R2_WHITE, 0xFFFFFF},
        {R2_COPYPEN, pen},
        {R2_NOTCOPYPEN, ~pen & 0xFFFFFF},
        {R2_NOP, dest},
        {R2_NOT, ~dest & 0xFFFFFF},
        {R2_XORPEN, bits(pen ^ dest)},
        {R2_NOTXORPEN, ~(pen ^ dest) & 0xFFFFFF},
        {R2_MASKPEN, pen & dest},
        {R2_MERGEPEN, pen | dest},
        {R2_MASKNOTPEN, ~pen & dest & 0xFFFFFF},
        {R2_MERGEPENNOT, (pen | ~dest) & 0xFFFFFF},
    };
    for (const Rop2Case& c : cases) {
        Canvas canvas(4, 3, dest);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(canvas.dc, p);
        SetROP2(canvas.dc, c.rop);
        MoveToEx(canvas.dc, 0, 1, nullptr);
        LineTo(canvas.dc, 4, 1);
        EXPECT_EQ(GetPixel(canvas.dc, 2, 1), c.expected) << "ROP2 " << c.rop;
        EXPECT_EQ(GetPixel(canvas.dc, 2, 0), dest) << "ROP2 " << c.rop;
        SelectObject(canvas.dc, old);
        DeleteObject(p);
    }
}

TEST(GdiFills, DrawEdgePaintsTheThreeDimensionalBorders) {
    Canvas canvas(10, 10);
    RECT r{0, 0, 10, 10};
    // EDGE_RAISED draws two nested one-pixel borders, checked at corners 0 and 9, then 1 and 8.
    // BF_MIDDLE fills what is left, and BF_ADJUST shrinks r to it: 0 + 2 and 10 - 2.
    DrawEdge(canvas.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 9, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 8, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(canvas.dc, 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 8);
}

TEST(GdiObjects, StockObjectsAndSelection) {
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), static_cast<DWORD>(OBJ_PAL));
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));

    LOGPEN lp{};
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    // GetObject returns the number of bytes it copied, so the full size shows that the whole
    // LOGPEN was filled.
    ASSERT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    LOGBRUSH lb{};
    HBRUSH brush = CreateHatchBrush(HS_FDIAGONAL, RGB(4, 5, 6));
    GetObject(brush, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_FDIAGONAL));

    Canvas canvas(2, 2);
    EXPECT_EQ(GetObjectType(canvas.dc), static_cast<DWORD>(OBJ_MEMDC));
    // From here the pen goes through its life: it cannot be deleted while selected, selecting the
    // old pen hands it back, and once deleted its handle is refused by the calls below.
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);
    EXPECT_FALSE(DeleteObject(pen));  // still selected
    EXPECT_EQ(SelectObject(canvas.dc, old), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));  // a stale handle is refused
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(canvas.dc, pen), nullptr);
    DeleteObject(brush);

    // A bitmap lives in one memory DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, canvas.bitmap), nullptr);
    DeleteDC(other);
}

TEST(GdiObjects, SaveAndRestoreTheState) {
    Canvas canvas(4, 4);
    SetTextColor(canvas.dc, RGB(1, 1, 1));
    // Saved states form a stack numbered from 1. Level 1 holds text colour (1, 1, 1) and the black
    // pen; the second save holds (2, 2, 2) and the new pen.
    int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    SetTextColor(canvas.dc, RGB(2, 2, 2));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    SelectObject(canvas.dc, pen);
    SaveDC(canvas.dc);
    SetTextColor(canvas.dc, RGB(3, 3, 3));
    // A negative number counts back from the newest state, so -1 pops the second save alone; a
    // positive one names a level.
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(2, 2, 2));
    // Going back to level 1 also brings back the black pen, so the created one can be deleted. It
    // empties the stack too, which is why the last RestoreDC fails.
    EXPECT_TRUE(RestoreDC(canvas.dc, level));
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(1, 1, 1));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));  // no saved state holds it any more
    EXPECT_FALSE(RestoreDC(canvas.dc, 1));
}

}  // namespace
