// Palettes, device capabilities, regions, clipping and mapping modes.
#include "gdi_fixture.h"

#include <cstring>
#include <vector>

using namespace gditest;

namespace {

// Checks GDI state through return codes, single pixels and whole pictures of a small Canvas, in
// which '#' is black and '.' is white. makePalette packs a list of entries into a LOGPALETTE for
// the palette tests, while the capability, region and mapping tests feed the rows of a table to
// the same calls. A palette must leave its DC before it can be deleted, and mapping tests that
// draw return to MM_TEXT before the pixels are read back.
HPALETTE makePalette(std::initializer_list<PALETTEENTRY> entries) {
    std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), lp->palPalEntry);
    return CreatePalette(lp);
}

TEST(GdiPalette, EntriesCanBeReadWrittenAndMatched) {
    HPALETTE p = makePalette({{0, 0, 0, 0}, {255, 0, 0, PC_NOCOLLAPSE}, {0, 255, 0, 0}, {0, 0, 255, 0}});
    ASSERT_NE(p, nullptr);
    // With a null buffer and a count of 0 the call only reports how many entries there are.
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 4u);
    PALETTEENTRY e[4];
    // Ten entries are asked for from index 1, but only 1, 2 and 3 exist: the count is cut to 3,
    // and e[0] is the palette's entry 1.
    EXPECT_EQ(GetPaletteEntries(p, 1, 10, e), 3u);
    EXPECT_EQ(e[0].peRed, 255);
    EXPECT_EQ(e[0].peFlags, PC_NOCOLLAPSE);
    PALETTEENTRY grey{128, 128, 128, 0};
    EXPECT_EQ(SetPaletteEntries(p, 3, 1, &grey), 1u);
    // Entry 3 was blue until the line above made it grey, so this match also shows that the new
    // value is used.
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(120, 130, 125)), 3u);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(250, 10, 0)), 1u);
    WORD count = 0;
    // For a palette GetObject gives a WORD with the number of entries, hence 2 bytes.
    EXPECT_EQ(GetObject(p, sizeof(count), &count), 2);
    EXPECT_EQ(count, 4);
    DeleteObject(p);
    LOGPALETTE wrongVersion{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
}

TEST(GdiPalette, PaletteIndexColoursComeFromTheSelectedPalette) {
    HPALETTE p = makePalette({{1, 2, 3, 0}, {200, 100, 50, 0}});
    Canvas canvas(2, 2);
    HPALETTE old = SelectPalette(canvas.dc, p, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc), 0u);  // a true-colour display maps nothing
    // The refused delete must leave the palette usable, because the fill below still reads it. It
    // can be deleted once the old palette is back in the DC.
    EXPECT_FALSE(DeleteObject(p));             // selected
    // The brush carries an index, not a colour. Index 1 is looked up in the palette of the DC
    // being drawn on, which gives 200, 100, 50.
    HBRUSH b = CreateSolidBrush(PALETTEINDEX(1));
    RECT r{0, 0, 2, 2};
    FillRect(canvas.dc, &r, b);
    DeleteObject(b);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(200, 100, 50));
    // PALETTERGB carries the colour itself. It isn't in the palette, yet a true-colour display
    // draws it as given instead of the nearest entry.
    b = CreateSolidBrush(PALETTERGB(7, 8, 9));
    FillRect(canvas.dc, &r, b);
    DeleteObject(b);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(7, 8, 9));
    EXPECT_EQ(SelectPalette(canvas.dc, old, TRUE), p);
    EXPECT_TRUE(DeleteObject(p));
}

TEST(GdiPalette, SystemPaletteHasTheStaticColoursAtBothEnds) {
    Canvas canvas(1, 1);
    EXPECT_EQ(GetSystemPaletteEntries(canvas.dc, 0, 0, nullptr), 256u);
    std::vector<PALETTEENTRY> sys(256);
    EXPECT_EQ(GetSystemPaletteEntries(canvas.dc, 0, 256, sys.data()), 256u);
    // The sum of three bytes is 0 only if each is 0, and 3 * 255 only if each is 255, so one
    // comparison checks a whole colour.
    EXPECT_EQ(sys[0].peRed + sys[0].peGreen + sys[0].peBlue, 0);
    EXPECT_EQ(sys[255].peRed + sys[255].peGreen + sys[255].peBlue, 3 * 255);
    EXPECT_EQ(sys[249].peRed, 255);  // static red
    EXPECT_EQ(sys[249].peGreen, 0);
}

struct CapsCase {
    int index;
    int expected;
};

TEST(GdiCaps, TheDisplayIsTrueColour) {
    Canvas canvas(1, 1);
    const CapsCase cases[] = {{BITSPIXEL, 32}, {PLANES, 1},      {NUMCOLORS, -1},     {SIZEPALETTE, 0},
                              {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {TECHNOLOGY, DT_RASDISPLAY}};
    for (const CapsCase& c : cases) EXPECT_EQ(GetDeviceCaps(canvas.dc, c.index), c.expected) << c.index;
    EXPECT_EQ(GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_STRETCHDIB, 0);
}

TEST(GdiRegion, CombineAndQuery) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the destination has to be created first, even
    // if empty.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int kind;
        POINT inside, outside;
    };
    // The squares overlap in 5,5 to 10,10, a single rectangle; the union and both differences need
    // several. The point 12,2 lies in the union's bounding box but in neither square, and 10,10 is
    // outside the copy because right and bottom edges don't belong to a region.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {6, 6}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {6, 6}},
        {RGN_DIFF, COMPLEXREGION, {2, 2}, {6, 6}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(PtInRegion(r, c.inside.x, c.inside.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(r, c.outside.x, c.outside.y)) << c.mode;
    }
    RECT box;
    // The loop ended with RGN_COPY, which left only the first square in r, so the union is built
    // again for the box.
    CombineRgn(r, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(OffsetRgn(r, -5, 0), COMPLEXREGION);
    GetRgnBox(r, &box);
    EXPECT_EQ(box.left, -5);
    SetRectRgn(r, 0, 0, 0, 0);
    EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
    // Every mode but RGN_COPY needs the second source.
    EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_AND), ERROR);
    for (HRGN h : {a, b, r}) DeleteObject(h);
}

TEST(GdiClip, DrawingStaysInsideTheClipRegion) {
    Canvas canvas(6, 4);
    RECT all{0, 0, 6, 4};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Leaves columns 1 to 4 of rows 1 and 2. Taking out column 2 then splits this into two
    // rectangles, so the result is complex and each row shows one pixel, a gap and two pixels.
    EXPECT_EQ(IntersectClipRect(canvas.dc, 1, 1, 5, 3), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 2, 1, 3, 3), COMPLEXREGION);
    FillRect(canvas.dc, &all, black);
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", ".#.##.", ".#.##.", "......"}));
    RECT box;
    // The box spans the hole as well, from 1 to 5; only PtVisible tells that column 2 is clipped.
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    EXPECT_FALSE(PtVisible(canvas.dc, 2, 1));
    EXPECT_TRUE(PtVisible(canvas.dc, 1, 1));

    SelectClipRgn(canvas.dc, nullptr);
    canvas.clear(RGB(255, 255, 255));
    HRGN ellipse = CreateEllipticRgn(0, 0, 6, 4);
    SelectClipRgn(canvas.dc, ellipse);
    DeleteObject(ellipse);  // the DC keeps its own copy
    FillRect(canvas.dc, &all, black);
    // The clip has to go before the pixels are read: GetPixel fails for a point outside it, and
    // the corner 0,0 is outside the ellipse.
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255));
}

TEST(GdiClip, SaveDCKeepsTheClip) {
    Canvas canvas(4, 1);
    SaveDC(canvas.dc);
    IntersectClipRect(canvas.dc, 0, 0, 1, 1);
    // -1 goes back to the latest SaveDC. If the narrowed clip survived, only the first pixel would
    // turn black.
    RestoreDC(canvas.dc, -1);
    RECT all{0, 0, 4, 1};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"####"}));
}

TEST(GdiClip, FillAndFrameRegions) {
    Canvas canvas(6, 5);
    HRGN r = CreateRectRgn(1, 1, 5, 4);
    FrameRgn(canvas.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    // The region covers columns 1 to 4 and rows 1 to 3; a frame one pixel thick leaves two pixels
    // open in the middle row.
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", ".####.", ".#..#.", ".####.", "......"}));
    InvertRgn(canvas.dc, r);
    FillRgn(canvas.dc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.picture(kBlackOnWhite), rows({"......", "......", "......", "......", "......"}));
    DeleteObject(r);
}

// The extents matter only for the isotropic and anisotropic modes; the metric rows leave them
// empty.
struct MappingCase {
    const char* name;
    int mode;
    SIZE windowExt, viewportExt;
    POINT windowOrg, viewportOrg;
    POINT logical, device;
};

TEST(GdiMapping, LogicalToDevice) {
    // Device = (logical - window origin) * viewport extent / window extent + viewport origin. With
    // origins, 15 - 10 + 3 = 8. Flipped, 20 * -10 / 100 + 50 = 48. In MM_LOMETRIC 254 tenths of a
    // millimetre are one inch, 96 pixels, and y points up. The isotropic row uses the smaller
    // scale, 10 / 100, on both axes.
    const MappingCase cases[] = {
        {"text", MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {7, 9}, {7, 9}},
        {"text with origins", MM_TEXT, {1, 1}, {1, 1}, {10, 20}, {3, 4}, {15, 25}, {8, 9}},
        {"lometric", MM_LOMETRIC, {}, {}, {0, 0}, {0, 0}, {254, -254}, {96, 96}},
        {"himetric", MM_HIMETRIC, {}, {}, {0, 0}, {0, 0}, {2540, -5080}, {96, 192}},
        {"loenglish", MM_LOENGLISH, {}, {}, {0, 0}, {0, 0}, {100, -50}, {96, 48}},
        {"twips", MM_TWIPS, {}, {}, {0, 0}, {0, 0}, {1440, -720}, {96, 48}},
        {"anisotropic", MM_ANISOTROPIC, {100, 200}, {10, 40}, {0, 0}, {0, 0}, {50, 50}, {5, 10}},
        {"anisotropic flipped", MM_ANISOTROPIC, {100, 100}, {10, -10}, {0, 0}, {0, 50}, {20, 20}, {2, 48}},
        {"isotropic keeps one scale", MM_ISOTROPIC, {100, 100}, {10, 40}, {0, 0}, {0, 0}, {50, 50}, {5, 5}},
    };
    for (const MappingCase& c : cases) {
        Canvas canvas(1, 1);
        SetMapMode(canvas.dc, c.mode);
        // Other modes have fixed extents and ignore these calls, so the mode must be set first.
        // MM_ISOTROPIC also needs the window extent before the viewport extent, which it adjusts
        // to keep one scale.
        if (c.mode == MM_ANISOTROPIC || c.mode == MM_ISOTROPIC) {
            SetWindowExtEx(canvas.dc, c.windowExt.cx, c.windowExt.cy, nullptr);
            SetViewportExtEx(canvas.dc, c.viewportExt.cx, c.viewportExt.cy, nullptr);
        }
        SetWindowOrgEx(canvas.dc, c.windowOrg.x, c.windowOrg.y, nullptr);
        SetViewportOrgEx(canvas.dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
        POINT p = c.logical;
        LPtoDP(canvas.dc, &p, 1);
        EXPECT_EQ(p.x, c.device.x) << c.name;
        EXPECT_EQ(p.y, c.device.y) << c.name;
        // The way back must give the logical point exactly, so a new row needs values that divide
        // without a remainder.
        DPtoLP(canvas.dc, &p, 1);
        EXPECT_EQ(p.x, c.logical.x) << c.name;
        EXPECT_EQ(p.y, c.logical.y) << c.name;
    }
}

TEST(GdiMapping, DrawingFollowsTheMapping) {
    Canvas canvas(8, 8);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 100, 100, nullptr);
    SetViewportExtEx(canvas.dc, 4, 4, nullptr);
    SetViewportOrgEx(canvas.dc, 2, 2, nullptr);
    // 100 units are 4 pixels, so this becomes 4 by 2 pixels, moved to 2,2 by the viewport origin.
    RECT r{0, 0, 100, 50};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetMapMode(canvas.dc, MM_TEXT);
    EXPECT_EQ(canvas.picture(kBlackOnWhite),
              rows({"........", "........", "..####..", "..####..", "........", "........", "........", "........"}));

    // Metric units with y upwards: a 1 cm square above the origin.
    Canvas metric(50, 50);
    SetMapMode(metric.dc, MM_LOMETRIC);
    // y grows upwards from device row 49, so the square stands on that row, and its bottom edge,
    // which isn't painted, is 49.
    SetViewportOrgEx(metric.dc, 0, 49, nullptr);
    RECT cm{0, 100, 100, 0};
    FillRect(metric.dc, &cm, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetMapMode(metric.dc, MM_TEXT);
    RECT ink = metric.ink(RGB(255, 255, 255));
    // 100 * 96 / 254 = 37.8, rounded to 38.
    EXPECT_EQ(ink.right - ink.left, 38);  // 1 cm at 96 dpi
    EXPECT_EQ(ink.bottom, 49);
}

}  // namespace
