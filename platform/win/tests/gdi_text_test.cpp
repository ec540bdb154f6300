// Fonts, text metrics and extents, TextOut alignment and DrawText layout:
// what is measured must agree with what is drawn.
#include "gdi_fixture.h"

#include <cstring>

using namespace gditest;

namespace {

// Canvases start out in this colour, and ink(kWhite) measures whatever differs from it, so white
// serves both as the paper and as the colour not counted as drawn.
const COLORREF kWhite = RGB(255, 255, 255);

// A canvas with a font of the given LOGFONT height selected.
struct TextCanvas : Canvas {
    // A negative height asks for that character height, a positive one for the height of the whole
    // cell, internal leading included. The mode is transparent so that only glyph pixels differ
    // from the white canvas; with an opaque background, ink() would report the whole cell instead.
    TextCanvas(int w, int h, int height, int weight = FW_NORMAL, const char* face = "Arial") : Canvas(w, h) {
        font = CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    // The font must leave the device context before it is deleted, because GDI does not delete an
    // object that is still selected. The Canvas base is destroyed after this body, so dc still
    // exists here.
    ~TextCanvas() {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    SIZE extent(const char* text) {
        SIZE s{};
        GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &s);
        return s;
    }
    HFONT font;
    HGDIOBJ old;
};

// Edges may coincide: right and bottom are exclusive in both rectangles, so equal values still
// mean inside. It does not tell whether anything was drawn, which is why several tests also check
// the width of the ink.
bool within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(GdiFont, MetricsFollowTheRequestedHeight) {
    {
        TextCanvas c(10, 10, -20);  // character height 20
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // The cell height less the internal leading is the character height that a negative
        // LOGFONT height asks for; one unit is allowed for rounding.
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1);
        EXPECT_GT(tm.tmAveCharWidth, 5);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    }
    {
        TextCanvas c(10, 10, 24);  // cell height 24
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        EXPECT_NEAR(tm.tmHeight, 24, 1);
    }
    {
        TextCanvas c(10, 10, -20, FW_BOLD, "Courier New");
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
        EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);  // the bit means variable pitch
        // In a fixed pitch face the narrowest and the widest letters advance equally, so four of
        // each must measure the same.
        EXPECT_EQ(c.extent("iiii").cx, c.extent("WWWW").cx);
    }
}

TEST(GdiFont, ExtentsGrowWithTheText) {
    TextCanvas c(10, 10, -16);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    SIZE empty = c.extent(""), one = c.extent("W"), two = c.extent("WW");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(one.cy, tm.tmHeight);
    EXPECT_GT(one.cx, 0);
    // Doubling the text doubles the width only up to rounding, hence the tolerance of one unit.
    EXPECT_NEAR(two.cx, 2 * one.cx, 1);
    EXPECT_LT(c.extent("iii").cx, c.extent("WWW").cx);
}

TEST(GdiFont, StockGuiFontIsSmall) {
    Canvas canvas(4, 4);
    SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_GE(tm.tmHeight, 11);
    EXPECT_LE(tm.tmHeight, 16);
    LOGFONT lf{};
    // For a font, GetObject returns the number of bytes it stored, so a full LOGFONT is expected.
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    // Negative again means character height: 11 plus any internal leading gives the cell height
    // that was bounded from 11 to 16 above.
    EXPECT_EQ(lf.lfHeight, -11);
}

TEST(GdiText, InkStaysWithinTheExtent) {
    for (const char* text : {"Hello, Orvantix", "gjpqy|", "WAV 123", "Mi"}) {
        // A new canvas for each text keeps the ink of the previous one out of the measurement.
        TextCanvas c(300, 60, -24);
        SIZE s = c.extent(text);
        TextOut(c.dc, 10, 12, text, static_cast<int>(std::strlen(text)));
        RECT ink = c.ink(kWhite);
        RECT extent{10, 12, 10 + s.cx, 12 + s.cy};
        EXPECT_TRUE(within(ink, extent)) << text << ": ink " << ink.left << "," << ink.top << "-" << ink.right << ","
                                         << ink.bottom << " extent " << extent.right << "," << extent.bottom;
        EXPECT_GT(ink.right - ink.left, s.cx / 2) << text;  // and it is really drawn
    }
}

TEST(GdiText, OpaqueBackgroundFillsExactlyTheCell) {
    TextCanvas c(120, 40, -16);
    // This overrides the transparent mode set by the constructor. The background now colours the
    // whole cell, so the ink must equal the extent on all four edges instead of merely lying
    // inside it.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    SetTextColor(c.dc, RGB(0, 0, 255));
    SIZE s = c.extent("Cell");
    TextOut(c.dc, 5, 6, "Cell", 4);
    EXPECT_EQ(c.ink(kWhite).left, 5);
    EXPECT_EQ(c.ink(kWhite).top, 6);
    EXPECT_EQ(c.ink(kWhite).right, 5 + s.cx);
    EXPECT_EQ(c.ink(kWhite).bottom, 6 + s.cy);
    // The corner of the cell shows the background colour, as no stroke of the C reaches it.
    EXPECT_EQ(GetPixel(c.dc, 5, 6), RGB(255, 0, 0));
}

// One alignment with its reference point; expectedExtent turns that point back into the rectangle
// the text may occupy.
struct AlignCase {
    const char* name;
    UINT align;
    int x, y;
    RECT expectedExtent(SIZE s, int ascent) const {
        // The flags share bits: TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of
        // TA_BOTTOM. The wider value must therefore be compared in full first, or centred text
        // would be taken for right-aligned. With x = 180, TA_RIGHT and a width of 50, left becomes
        // 130.
        int left = (align & TA_CENTER) == TA_CENTER ? x - s.cx / 2 : (align & TA_RIGHT) ? x - s.cx : x;
        // For the baseline case the reference point lies one ascent below the top of the cell: y =
        // 40 with an ascent of 18 gives a top of 22.
        int top = (align & TA_BASELINE) == TA_BASELINE ? y - ascent : (align & TA_BOTTOM) ? y - s.cy : y;
        // One pixel of room on the left and right allows for glyph edges that reach slightly past
        // their advance width; the vertical limits are exact.
        return {left - 1, top, left + s.cx + 1, top + s.cy};
    }
};

TEST(GdiText, AlignmentPlacesTheReferencePoint) {
    const AlignCase cases[] = {
        {"left top", TA_LEFT | TA_TOP, 20, 10},
        {"center", TA_CENTER | TA_TOP, 100, 10},
        {"right", TA_RIGHT | TA_TOP, 180, 10},
        {"baseline", TA_LEFT | TA_BASELINE, 20, 40},
        {"bottom", TA_RIGHT | TA_BOTTOM, 180, 55},
    };
    for (const AlignCase& a : cases) {
        TextCanvas c(200, 60, -20);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        SetTextAlign(c.dc, a.align);
        SIZE s = c.extent("Align");
        TextOut(c.dc, a.x, a.y, "Align", 5);
        RECT ink = c.ink(kWhite);
        EXPECT_TRUE(within(ink, a.expectedExtent(s, tm.tmAscent))) << a.name;
        EXPECT_GT(ink.right, ink.left) << a.name;
    }
}

TEST(GdiText, EscapementTurnsTheText) {
    Canvas canvas(120, 120);
    // Escapement and orientation count in tenths of a degree, counterclockwise, so 900 makes the
    // text run straight up.
    HFONT up = CreateFont(-20, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(canvas.dc, up);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 40, 110, "Upwards", 7);
    // Selecting a stock font releases the created one, which can then be deleted; stock objects
    // need no deletion.
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(up);
    RECT ink = canvas.ink(RGB(255, 255, 255));
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));  // runs upwards from the reference point
    EXPECT_LE(ink.bottom, 111);
    // After the quarter turn the top of the cell faces left, so the glyphs extend to the right of
    // x = 40 and upwards from y = 110, with one pixel of tolerance on each side.
    EXPECT_GE(ink.left, 39);
}

TEST(GdiText, UpdateCurrentPositionAdvances) {
    TextCanvas c(200, 40, -16);
    // With TA_UPDATECP, TextOut ignores its own coordinates, here 0, 0, and starts at the current
    // position. It then moves that position right by the width of the text and leaves y alone.
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 10, 5, nullptr);
    TextOut(c.dc, 0, 0, "abc", 3);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 10 + c.extent("abc").cx);
    EXPECT_EQ(p.y, 5);
}

TEST(GdiText, ExtTextOutOpaqueRectangleAndAdvances) {
    TextCanvas c(100, 30, -16);
    SetBkColor(c.dc, RGB(0, 255, 0));
    RECT r{2, 2, 90, 28};
    // These advances replace the font's own widths, so the characters start at x = 4, 24 and 44.
    INT dx[3] = {20, 20, 20};
    // ETO_OPAQUE fills the rectangle with the background colour even though the background mode is
    // transparent.
    ExtTextOut(c.dc, 4, 4, ETO_OPAQUE | ETO_CLIPPED, &r, "abc", 3, dx);
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 255, 0));
    // Right and bottom are exclusive: with right = 90 and bottom = 28 the last filled pixel is 89,
    // 27, and x = 90 stays white.
    EXPECT_EQ(GetPixel(c.dc, 89, 27), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.dc, 90, 27), kWhite);
    // The third character starts 40 units in.
    bool inkAfter44 = false;
    for (int y = 4; y < 28; ++y)
        for (int x = 44; x < 60; ++x) inkAfter44 |= GetPixel(c.dc, x, y) != RGB(0, 255, 0);
    EXPECT_TRUE(inkAfter44);
}

TEST(GdiDrawText, CalcRectMeasuresLines) {
    TextCanvas c(10, 10, -16);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    SIZE one = c.extent("One line");

    // DT_CALCRECT draws nothing; it keeps the left and top corner and moves right and bottom to
    // fit the text. Starting at 5, 7 rather than 0, 0 shows that sizes are taken relative to that
    // corner.
    RECT r{5, 7, 5, 7};
    EXPECT_EQ(DrawText(c.dc, "One line", -1, &r, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(r.right - r.left, one.cx);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);

    RECT lines{0, 0, 1000, 0};
    // Both "\n" and "\r\n" end exactly one line, which gives three. Without DT_WORDBREAK the given
    // width of 1000 does not matter and shrinks to the widest line.
    EXPECT_EQ(DrawText(c.dc, "first\nsecond line\r\nthird", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(lines.right, c.extent("second line").cx);

    RECT prefix{0, 0, 0, 0};
    // An ampersand marks the next character for underlining and takes no width itself. DT_NOPREFIX
    // turns that off, and a doubled ampersand stands for a single visible one.
    DrawText(c.dc, "&File", -1, &prefix, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(prefix.right, c.extent("File").cx);
    DrawText(c.dc, "&File", -1, &prefix, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(prefix.right, c.extent("&File").cx);
    DrawText(c.dc, "a&&b", -1, &prefix, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(prefix.right, c.extent("a&b").cx);
}

TEST(GdiDrawText, WordBreakWrapsAtTheRectangle) {
    TextCanvas c(10, 10, -16);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    // Wide enough for either pair of words, with two units to spare, but too narrow for three
    // words, as the assertion below makes sure. The only possible break is thus after "beta".
    int width = std::max(c.extent("alpha beta").cx, c.extent("gamma delta").cx) + 2;
    ASSERT_GT(c.extent("alpha beta gamma").cx, width);
    RECT r{0, 0, width, 0};
    EXPECT_EQ(DrawText(c.dc, "alpha beta gamma delta", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
    EXPECT_EQ(r.right, width);  // wrapped text keeps the width
    // A word wider than the rectangle stays whole on its own line.
    RECT narrow{0, 0, 5, 0};
    EXPECT_EQ(DrawText(c.dc, "incomprehensibilities x", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
    // Since the long word cannot be broken, the rectangle grows from 5 to its width.
    EXPECT_EQ(narrow.right, c.extent("incomprehensibilities").cx);
}

TEST(GdiDrawText, TabsExpandToStops) {
    TextCanvas c(10, 10, -16);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    RECT r{0, 0, 0, 0};
    DrawText(c.dc, "a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    // Default tab stops are eight average characters apart. The "a" ends before the first stop, so
    // "b" begins there; the tolerance covers rounding of the average width.
    EXPECT_NEAR(r.right, 8 * tm.tmAveCharWidth + c.extent("b").cx, 8);
    RECT four{0, 0, 0, 0};
    // DT_TABSTOP takes the tab size from bits 8 to 15 of the format, so 4 << 8 sets stops every
    // four characters and "b" starts further left than above.
    DrawText(c.dc, "a\tb", -1, &four, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8) | DT_CALCRECT);
    EXPECT_LT(four.right, r.right);
}

TEST(GdiDrawText, AlignmentInTheRectangle) {
    struct Case {
        const char* name;
        UINT format;
    };
    const Case cases[] = {{"left", DT_LEFT}, {"center", DT_CENTER}, {"right", DT_RIGHT}};
    for (const Case& k : cases) {
        TextCanvas c(200, 40, -16);
        RECT r{10, 5, 190, 35};
        SIZE s = c.extent("Mid");
        // With DT_VCENTER the return value is the distance from the top of the rectangle to the
        // bottom of the text, not the text height alone.
        int height = DrawText(c.dc, "Mid", -1, &r, k.format | DT_SINGLELINE | DT_VCENTER);
        RECT ink = c.ink(kWhite);
        // The rectangle is 180 wide. For a text width of 30, centring starts at 10 + 75 = 85 and
        // right alignment at 190 - 30 = 160.
        int left = k.format == DT_CENTER ? 10 + (180 - s.cx) / 2 : k.format == DT_RIGHT ? 190 - s.cx : 10;
        EXPECT_GE(ink.left, left - 1) << k.name;
        EXPECT_LE(ink.right, left + s.cx + 1) << k.name;
        // Vertically centred: equal room above and below the cell.
        int top = 5 + (30 - s.cy) / 2;
        EXPECT_GE(ink.top, top) << k.name;
        EXPECT_LE(ink.bottom, top + s.cy) << k.name;
        // For a cell 18 high, top is 5 + 12 / 2 = 11, and the expected result is 11 - 5 + 18 = 24.
        EXPECT_EQ(height, top - 5 + s.cy) << k.name;
    }
}

TEST(GdiDrawText, EllipsisKeepsLongTextInside) {
    const char* text = "A rather long title that does not fit";
    {
        TextCanvas c(300, 30, -16);
        RECT r{10, 5, 90, 25};
        // DT_NOCLIP lets text that is too long show up beyond the rectangle; clipping would hide
        // the difference the ellipsis makes.
        DrawText(c.dc, text, -1, &r, DT_SINGLELINE | DT_NOCLIP);
        EXPECT_GT(c.ink(kWhite).right, 90);  // spills without an ellipsis
    }
    for (UINT ellipsis : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS}) {
        TextCanvas c(300, 30, -16);
        RECT r{10, 5, 90, 25};
        DrawText(c.dc, text, -1, &r, DT_SINGLELINE | DT_NOCLIP | ellipsis);
        RECT ink = c.ink(kWhite);
        EXPECT_LE(ink.right, 90) << ellipsis;
        EXPECT_GT(ink.right, 30) << ellipsis;  // something is drawn
    }
}

TEST(GdiDrawText, ClipsToTheRectangle) {
    TextCanvas c(200, 40, -20);
    // Only 30 wide and 10 high, the rectangle is too small for this text in both directions, so
    // the right and bottom edges both have to cut it.
    RECT r{10, 5, 40, 15};
    DrawText(c.dc, "Clipped text", -1, &r, DT_SINGLELINE);
    EXPECT_TRUE(within(c.ink(kWhite), r));
}

}  // namespace
