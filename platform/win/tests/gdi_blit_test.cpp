// Raster operations of BitBlt and PatBlt, monochrome conversions, stretching,
// and the DIB transfers for every depth and row order.
#include "gdi_fixture.h"

#include <cstring>
#include <vector>

using namespace gditest;

namespace {

// Checks GDI pixel transfers by drawing on small bitmaps and reading single pixels back. The first
// tests combine brush, source and destination through raster operations, convert between
// monochrome and colour, and stretch, mirror or overlap copies. The DIB tests build their input by
// hand from one 4 x 2 picture: makeDib encodes it for a depth and row order, the call under test
// draws it, and expectedAt says which colour must come back. Further tests cover sections that
// share memory, palette tables, reading bits back, and refused headers.
struct RopCase {
    const char* name;
    DWORD rop;
    // Works on whole COLORREF values. The operations are bitwise, so the order of the channels
    // inside the value makes no difference.
    DWORD (*expected)(DWORD p, DWORD s, DWORD d);
};

TEST(GdiBlit, RasterOperationsCombinePatternSourceAndDestination) {
    // The red bytes 0x0F, 0xA5 and 0x3C contain all eight combinations of a pattern, a source and
    // a destination bit. Two operations that differ for any combination therefore give different
    // red values; SRCAND, for example, must give 0xA5 & 0x3C = 0x24.
    const COLORREF d = RGB(0x3C, 0x5A, 0x96), s = RGB(0xA5, 0xC3, 0xF0), p = RGB(0x0F, 0x71, 0xE8);
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
        {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
        {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
        {"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD{0}; }},
        {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return ~DWORD{0}; }},
        {"0x220326 (D and not S)", 0x220326, [](DWORD, DWORD s, DWORD d) { return ~s & d; }},
    };
    for (const RopCase& c : cases) {
        Canvas dest(3, 3, d), src(3, 3, s);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(dest.dc, brush);
        // Only the centre pixel of the 3 x 3 destination is drawn, which leaves a border to show
        // that the blit keeps to its rectangle.
        ASSERT_TRUE(BitBlt(dest.dc, 1, 1, 1, 1, src.dc, 0, 0, c.rop)) << c.name;
        // The operations with ~ also set the top byte, which is no part of the colour, so it is
        // masked off before comparing.
        EXPECT_EQ(GetPixel(dest.dc, 1, 1), c.expected(p, s, d) & 0xFFFFFF) << c.name;
        EXPECT_EQ(GetPixel(dest.dc, 0, 0), d) << c.name;  // outside untouched
        // The old brush goes back first, because a brush must not be deleted while it is selected
        // into a DC.
        SelectObject(dest.dc, old);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, PatBltUsesTheSelectedBrush) {
    Canvas canvas(4, 2, RGB(0x0F, 0xF0, 0x55));
    HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0x00, 0x0F));
    SelectObject(canvas.dc, brush);
    PatBlt(canvas.dc, 0, 0, 2, 2, PATCOPY);
    // Inverts the right half, which the brush has not touched: 0x0F, 0xF0, 0x55 become 0xF0, 0x0F,
    // 0xAA.
    PatBlt(canvas.dc, 2, 0, 2, 2, DSTINVERT);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0xFF, 0x00, 0x0F));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 1), RGB(0xF0, 0x0F, 0xAA));
    // Covers the top row only, so it must come after the checks above only for pixels of that row;
    // those checks read row 1.
    PatBlt(canvas.dc, 0, 0, 4, 1, WHITENESS);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 1, 1, SRCCOPY));  // needs a source
    // Selecting a stock brush releases the test's own one, so that it can be deleted.
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

// A monochrome memory DC of the given size.
struct MonoCanvas {
    // The order matters: a new memory DC holds a monochrome bitmap, so a bitmap compatible with it
    // is monochrome too. Made from a screen DC it would take the colour format of the screen.
    MonoCanvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);  // like the DC's own 1x1 bitmap
        old = SelectObject(dc, bitmap);
    }
    // Undoes the constructor in reverse: the bitmap has to leave the DC before it is deleted, and
    // the DC goes last.
    ~MonoCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    // The bitmap the DC was created with, kept so that the destructor can select it again.
    HGDIOBJ old;
};

// Going from colour to monochrome, source pixels equal to the background colour of the source DC
// become white and the others black. This is how a mask is made from a key colour.
TEST(GdiBlit, ColourToMonochromeMatchesTheSourceBackground) {
    Canvas colour(3, 1, RGB(0, 0, 255));
    SetPixel(colour.dc, 1, 0, RGB(255, 0, 255));  // the key colour
    SetBkColor(colour.dc, RGB(255, 0, 255));
    MonoCanvas mask(3, 1);
    BITMAP bm{};
    GetObject(mask.bitmap, sizeof(bm), &bm);
    // Makes sure the mask really has one bit per pixel; with a colour bitmap the blit would just
    // copy the colours.
    EXPECT_EQ(bm.bmBitsPixel, 1);
    BitBlt(mask.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mask.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mask.dc, 1, 0), RGB(255, 255, 255));
}

// In this direction the colours come from the destination DC: white bits take its background
// colour and black bits its text colour.
TEST(GdiBlit, MonochromeToColourUsesTextAndBackgroundColours) {
    MonoCanvas mono(2, 1);
    PatBlt(mono.dc, 0, 0, 1, 1, WHITENESS);
    PatBlt(mono.dc, 1, 0, 1, 1, BLACKNESS);
    Canvas colour(2, 1);
    SetTextColor(colour.dc, RGB(0, 128, 0));
    SetBkColor(colour.dc, RGB(255, 255, 0));
    BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(0, 128, 0));
}

TEST(GdiBlit, TransparentBlitThroughAMask) {
    // The classic sequence: mask from the key colour, then
    // SRCINVERT, SRCAND with the mask, SRCINVERT again.
    Canvas image(4, 1, RGB(255, 0, 255));
    SetPixel(image.dc, 1, 0, RGB(10, 20, 30));
    SetPixel(image.dc, 2, 0, RGB(40, 50, 60));
    SetBkColor(image.dc, RGB(255, 0, 255));
    MonoCanvas mask(4, 1);
    // Key pixels 0 and 3 become white in the mask, the image pixels 1 and 2 black.
    BitBlt(mask.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCCOPY);

    Canvas screen(4, 1, RGB(200, 200, 200));
    // Black text and white background expand the mask to all zero or all one bits, so the SRCAND
    // below either clears a pixel or leaves it alone.
    SetTextColor(screen.dc, RGB(0, 0, 0));
    SetBkColor(screen.dc, RGB(255, 255, 255));
    // In red, pixel 0 goes 0xC8 ^ 0xFF = 0x37, stays 0x37 under the white mask, and returns to
    // 0xC8 with the second inversion. Pixel 1 is cleared by the black mask, so the second
    // inversion writes the image colour 10 into the zero.
    BitBlt(screen.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCINVERT);
    BitBlt(screen.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
    BitBlt(screen.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(screen.dc, 0, 0), RGB(200, 200, 200));
    EXPECT_EQ(GetPixel(screen.dc, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(screen.dc, 2, 0), RGB(40, 50, 60));
    EXPECT_EQ(GetPixel(screen.dc, 3, 0), RGB(200, 200, 200));
}

TEST(GdiBlit, StretchScalesAndMirrors) {
    Canvas src(2, 1);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 255));
    Canvas dest(4, 2);
    SetStretchBltMode(dest.dc, COLORONCOLOR);
    StretchBlt(dest.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
    std::map<COLORREF, char> legend = {{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}};
    EXPECT_EQ(dest.picture(legend), rows({"rrbb", "rrbb"}));
    // A negative width runs leftwards from the start: columns 3 to 0 are covered, so red source
    // column 0 lands in columns 3 and 2.
    StretchBlt(dest.dc, 3, 0, -4, 2, src.dc, 0, 0, 2, 1, SRCCOPY);  // mirrored
    EXPECT_EQ(dest.picture(legend), rows({"bbrr", "bbrr"}));
}

TEST(GdiBlit, ShrinkingCombinesPixelsByStretchMode) {
    struct Case {
        int mode;
        COLORREF expected;
    };
    // Two pixels, black and white, shrunk into one.
    const Case cases[] = {{BLACKONWHITE, RGB(0, 0, 0)}, {WHITEONBLACK, RGB(255, 255, 255)}, {COLORONCOLOR, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        Canvas src(2, 1);
        // Only the left pixel is set; the right one keeps the white that a Canvas starts with.
        SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
        Canvas dest(1, 1, RGB(9, 9, 9));
        // BLACKONWHITE joins the pixels with AND, giving black, and WHITEONBLACK with OR, giving
        // white. COLORONCOLOR drops pixels instead of joining them and keeps the first, here the
        // black one.
        SetStretchBltMode(dest.dc, c.mode);
        StretchBlt(dest.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
        EXPECT_EQ(GetPixel(dest.dc, 0, 0), c.expected) << c.mode;
    }
    // Black is also what AND would give, so the pixels are swapped here: keeping the first must
    // now give white.
    Canvas src(2, 1);
    SetPixel(src.dc, 1, 0, RGB(0, 0, 0));  // white first: nearest keeps white
    Canvas dest(1, 1);
    SetStretchBltMode(dest.dc, COLORONCOLOR);
    StretchBlt(dest.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(255, 255, 255));
}

TEST(GdiBlit, OverlappingBlitWithinOneBitmap) {
    Canvas canvas(4, 1);
    SetPixel(canvas.dc, 0, 0, RGB(1, 1, 1));
    SetPixel(canvas.dc, 1, 0, RGB(2, 2, 2));
    // Source and destination share columns 1 and 2. The result must be as if the source were read
    // completely before writing; a plain left to right copy would spread the value 1 into column
    // 2.
    BitBlt(canvas.dc, 1, 0, 3, 1, canvas.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 0), RGB(2, 2, 2));
}

// ---- DIBs -------------------------------------------------------------------

// The 4x2 test picture, top row first.
const COLORREF kPicture[2][4] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
    {RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)},
};

// A packed BITMAPINFO with room for a colour table, and the pixel bits.
struct TestDib {
    // Holds the header, then the three colour masks if there are any, then the colour table,
    // without gaps.
    std::vector<uint8_t> info;
    // Two rows in storage order, each padded to a multiple of four bytes.
    std::vector<uint8_t> bits;
    // Points into info, so it has to be fetched again after info or the whole TestDib is assigned
    // anew.
    BITMAPINFO* header() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
};

// Writes the test picture as a DIB, independently of the library: rows in
// storage order, pixels by hand for each depth.
TestDib makeDib(int bitCount, bool topDown, bool bitfields565 = false) {
    TestDib dib;
    std::vector<COLORREF> table;
    // For 4 and 8 bits the table has one entry per pixel of the picture, eight in all, so that a
    // pixel's index is simply its position.
    if (bitCount <= 8)
        for (const auto& row : kPicture)
            for (COLORREF c : row) table.push_back(c);
    // One bit can only choose between two entries, so black and white replace the eight colours.
    if (bitCount == 1) table = {RGB(0, 0, 0), RGB(255, 255, 255)};
    size_t masks = bitfields565 ? 12 : 0;
    // Leaves room for at least one table entry, as BITMAPINFO itself declares one. An 8-bit DIB
    // takes 40 + 0 + 32 = 72 bytes, a 565 one 40 + 12 + 4 = 56.
    dib.info.assign(sizeof(BITMAPINFOHEADER) + masks + 4 * std::max<size_t>(table.size(), 1), 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = 4;
    // A negative height marks rows stored from the top down.
    h.biHeight = topDown ? -2 : 2;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = bitfields565 ? BI_BITFIELDS : BI_RGB;
    // Needed for the short tables: with 0 here an 8-bit DIB would be taken to have 256 entries.
    // The deeper formats have no table and do get 0.
    h.biClrUsed = static_cast<DWORD>(table.size());
    std::memcpy(dib.info.data(), &h, sizeof(h));
    if (bitfields565) {
        const DWORD m[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(dib.info.data() + sizeof(h), m, 12);
    }
    for (size_t i = 0; i < table.size(); ++i) {
        // Table entries are stored blue, green, red; the fourth byte stays zero from the assign
        // above.
        uint8_t* q = dib.info.data() + sizeof(h) + masks + 4 * i;
        q[0] = GetBValue(table[i]);
        q[1] = GetGValue(table[i]);
        q[2] = GetRValue(table[i]);
    }
    // Rounds the bits of a row up to whole 32-bit units: 24-bit rows need 96 bits, hence 12 bytes,
    // and 1-bit rows need 4 bits, hence 4 bytes.
    size_t stride = ((4 * static_cast<size_t>(bitCount) + 31) / 32) * 4;
    dib.bits.assign(stride * 2, 0);
    for (int y = 0; y < 2; ++y) {
        // In a bottom-up DIB the top picture row, y = 0, goes into the second stored row.
        uint8_t* row = dib.bits.data() + stride * static_cast<size_t>(topDown ? y : 1 - y);
        for (int x = 0; x < 4; ++x) {
            COLORREF c = kPicture[y][x];
            BYTE r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            int index = y * 4 + x;
            switch (bitCount) {
            case 1:
                // The same four colours count as white in expectedAt, so both lists must change
                // together. The leftmost pixel is the highest bit: the top row becomes 0x10, the
                // bottom row 0x70.
                if (c == RGB(255, 255, 255) || c == RGB(255, 255, 0) || c == RGB(0, 255, 255) || c == RGB(255, 0, 255))
                    row[0] |= static_cast<uint8_t>(0x80 >> x);
                break;
            // The even column goes into the high half of the byte, so the top row with indexes 0
            // to 3 is stored as 0x01, 0x23.
            case 4: row[x / 2] |= static_cast<uint8_t>(index << ((x % 2) ? 0 : 4)); break;
            case 8: row[x] = static_cast<uint8_t>(index); break;
            case 16: {
                // Yellow, for example, packs to 0xFFE0 as 565 and to 0x7FE0 as the default 555.
                WORD v = bitfields565 ? static_cast<WORD>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                                      : static_cast<WORD>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
                // The low byte comes first, as DIB words are little-endian.
                row[2 * x] = static_cast<uint8_t>(v);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24: row[3 * x] = b; row[3 * x + 1] = g; row[3 * x + 2] = r; break;
            case 32: row[4 * x] = b; row[4 * x + 1] = g; row[4 * x + 2] = r; break;
            }
        }
    }
    return dib;
}

// The picture as a 1-bit DIB shows black where the colour is dark.
COLORREF expectedAt(int bitCount, int x, int y) {
    // Other depths must return the exact colour. That works for 16 bits too, because every channel
    // of the picture is 0 or 255, and the ends of the range survive the loss of low bits.
    COLORREF c = kPicture[y][x];
    if (bitCount != 1) return c;
    bool white = c == RGB(255, 255, 255) || c == RGB(255, 255, 0) || c == RGB(0, 255, 255) || c == RGB(255, 0, 255);
    return white ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

struct DibCase {
    int bitCount;
    bool topDown;
    bool bitfields;
};

// Every depth appears in both row orders. The masks are used with 16 bits only, as makeDib writes
// 565 pixels for no other depth.
const DibCase kDibCases[] = {
    {1, false, false},  {1, true, false},  {4, false, false},  {4, true, false},  {8, false, false},
    {8, true, false},   {16, false, false}, {16, true, false}, {16, false, true}, {24, false, false},
    {24, true, false},  {32, false, false}, {32, true, false},
};

std::string describe(const DibCase& c) {
    return std::to_string(c.bitCount) + (c.topDown ? " top-down" : " bottom-up") + (c.bitfields ? " 565" : "");
}

TEST(GdiDib, StretchDIBitsDrawsEveryDepthAndRowOrder) {
    for (const DibCase& c : kDibCases) {
        TestDib dib = makeDib(c.bitCount, c.topDown, c.bitfields);
        Canvas canvas(4, 2, RGB(1, 2, 3));
        // The return value is the number of scan lines, 2 here also for top-down DIBs, whose
        // header height is negative.
        EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.header(), DIB_RGB_COLORS,
                                SRCCOPY),
                  2)
            << describe(c);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(GetPixel(canvas.dc, x, y), expectedAt(c.bitCount, x, y))
                    << describe(c) << " at " << x << "," << y;
    }
}

TEST(GdiDib, SetDIBitsToDeviceDrawsEveryDepth) {
    for (const DibCase& c : kDibCases) {
        TestDib dib = makeDib(c.bitCount, c.topDown, c.bitfields);
        Canvas canvas(6, 4, RGB(1, 2, 3));
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 1, 1, 4, 2, 0, 0, 0, 2, dib.bits.data(), dib.header(), DIB_RGB_COLORS),
                  2)
            << describe(c);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(GetPixel(canvas.dc, x + 1, y + 1), expectedAt(c.bitCount, x, y)) << describe(c);
        EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(1, 2, 3));
    }
}

TEST(GdiDib, BottomUpSourceRectanglesCountFromTheBottom) {
    TestDib dib = makeDib(24, false);
    Canvas canvas(4, 1);
    // Source row 0 of a bottom-up DIB is its lowest row.
    StretchDIBits(canvas.dc, 0, 0, 4, 1, 0, 0, 4, 1, dib.bits.data(), dib.header(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kPicture[1][0]);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), kPicture[1][3]);
    // A band of one scan line (the lowest) delivered alone.
    Canvas band(4, 2, RGB(1, 2, 3));
    SetDIBitsToDevice(band.dc, 0, 0, 4, 2, 0, 0, 0, 1, dib.bits.data(), dib.header(), DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(band.dc, 0, 1), kPicture[1][0]);
    EXPECT_EQ(GetPixel(band.dc, 0, 0), RGB(1, 2, 3));
}

TEST(GdiDib, StretchDIBitsEnlarges) {
    TestDib dib = makeDib(32, true);
    Canvas canvas(8, 4);
    SetStretchBltMode(canvas.dc, COLORONCOLOR);
    StretchDIBits(canvas.dc, 0, 0, 8, 4, 0, 0, 4, 2, dib.bits.data(), dib.header(), DIB_RGB_COLORS, SRCCOPY);
    // Each source pixel covers 2 x 2 pixels, so (1, 1) shows source (0, 0), (7, 3) shows (3, 1)
    // and (4, 2) shows (2, 1).
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kPicture[0][0]);
    EXPECT_EQ(GetPixel(canvas.dc, 7, 3), kPicture[1][3]);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 2), kPicture[1][2]);
}

TEST(GdiDib, PaletteIndexColourTablesUseTheSelectedPalette) {
    // LOGPALETTE already contains one entry, so three more make room for four.
    std::vector<uint8_t> lp(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(lp.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = 4;
    const PALETTEENTRY entries[4] = {{10, 0, 0, 0}, {0, 20, 0, 0}, {0, 0, 30, 0}, {40, 40, 40, 0}};
    std::memcpy(pal->palPalEntry, entries, sizeof(entries));
    HPALETTE palette = CreatePalette(pal);
    Canvas canvas(2, 1);
    // The palette must be selected before drawing, since DIB_PAL_COLORS looks up its indexes in
    // the palette of the destination DC.
    HPALETTE old = SelectPalette(canvas.dc, palette, FALSE);
    RealizePalette(canvas.dc);

    // An 8-bit DIB whose table holds palette indexes 3 and 1.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = 2;
    h.biHeight = 1;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biClrUsed = 2;
    std::memcpy(info.data(), &h, sizeof(h));
    // With DIB_PAL_COLORS the table consists of 16-bit indexes instead of colours, so two entries
    // fit into the four bytes after the header.
    const WORD indexes[2] = {3, 1};
    std::memcpy(info.data() + sizeof(h), indexes, sizeof(indexes));
    // Two pixels and two bytes of padding. Pixel 0 goes through table entry 0 to palette entry 3,
    // (40, 40, 40); pixel 1 through table entry 1 to palette entry 1, (0, 20, 0).
    const uint8_t bits[4] = {0, 1, 0, 0};
    StretchDIBits(canvas.dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_PAL_COLORS,
                  SRCCOPY);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(40, 40, 40));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(0, 20, 0));
    SelectPalette(canvas.dc, old, FALSE);
    DeleteObject(palette);
}

TEST(GdiDib, DibSectionSharesItsPixelMemory) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = -3;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* raw = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(raw, nullptr);
    auto* px = static_cast<uint32_t*>(raw);
    // Memory holds 0x00RRGGBB while a COLORREF has red in its low byte, so 0xFF8000 must read back
    // as RGB(255, 128, 0).
    px[1 * 4 + 2] = 0x00FF8000;  // x 2, y 1: orange, written directly
    px[0] = 0xAB123456;          // a byte GDI never touches keeps its value

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 128, 0));
    // Covers only row 2, leaving the two pixels written directly above it alone.
    RECT r{0, 2, 4, 3};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(px[2 * 4 + 3] & 0xFFFFFF, 0xFFFFFFu);  // drawing reached the memory
    EXPECT_EQ(px[0], 0xAB123456u);

    DIBSECTION ds{};
    // A size of a full DIBSECTION is returned only for a bitmap that is a section; an ordinary one
    // fills just the BITMAP part.
    ASSERT_EQ(GetObject(section, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmBits, raw);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBmih.biHeight, -3);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(GdiDib, EightBitSectionWritesPaletteIndexes) {
    TestDib dib = makeDib(8, false);
    void* raw = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, dib.header(), DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // The bytes can be copied as they are, because the section was created from the same header
    // and has the same stride and row order.
    std::memcpy(raw, dib.bits.data(), dib.bits.size());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 1, 0), kPicture[0][1]);
    // Drawing into an indexed bitmap stores the index of the matching table colour, not the colour
    // itself.
    SetPixel(dc, 0, 0, RGB(255, 0, 255));  // the colour of table entry 7
    // Row 0 is the top row: stored last in a bottom-up DIB.
    EXPECT_EQ(static_cast<uint8_t*>(raw)[4], 7);
    RGBQUAD table[8];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 8, table), 8u);
    EXPECT_EQ(table[1].rgbGreen, 255);
    // RGBQUAD begins with blue, so 128 in the first place gives a dark blue.
    RGBQUAD navy{128, 0, 0, 0};
    EXPECT_EQ(SetDIBColorTable(dc, 1, 1, &navy), 1u);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 128));  // same index, new colour
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(GdiDib, GetDIBitsReadsABitmapInTheAskedFormat) {
    Canvas canvas(3, 2);
    SetPixel(canvas.dc, 0, 0, RGB(10, 20, 30));
    SetPixel(canvas.dc, 2, 1, RGB(40, 50, 60));
    BITMAPINFO bi{};
    // With the depth left at 0 and no buffer, GetDIBits only fills in the header.
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // First ask for the bitmap's description.
    ASSERT_NE(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, nullptr, &bi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(bi.bmiHeader.biWidth, 3);
    EXPECT_EQ(bi.bmiHeader.biHeight, 2);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    // Then 24-bit bottom-up rows (stride 12: 9 bytes padded to 4).
    bi.bmiHeader.biBitCount = 24;
    // The query sets the compression as well, so it is put back to plain RGB for the 24-bit
    // request.
    bi.bmiHeader.biCompression = BI_RGB;
    // The filler 0xEE differs from every expected byte, so the zero found at byte 9 proves that
    // the padding is written too.
    std::vector<uint8_t> bits(24, 0xEE);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bi.bmiHeader.biSizeImage, 24u);
    // Bottom row first: (2,1) at bytes 6-8; top row (0,0) at bytes 12-14.
    EXPECT_EQ(bits[6], 60);
    EXPECT_EQ(bits[7], 50);
    EXPECT_EQ(bits[8], 40);
    EXPECT_EQ(bits[12], 30);
    EXPECT_EQ(bits[13], 20);
    EXPECT_EQ(bits[14], 10);
    EXPECT_EQ(bits[9], 0);  // padding

    // And back: SetDIBits into another bitmap.
    Canvas copy(3, 2, RGB(0, 0, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    // Uses the same header and bytes again, so a mistake in row order or channel order when
    // writing would show in the two pixels below.
    EXPECT_EQ(SetDIBits(dc, copy.bitmap, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
    DeleteDC(dc);
    EXPECT_EQ(GetPixel(copy.dc, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(copy.dc, 2, 1), RGB(40, 50, 60));
}

TEST(GdiDib, BitmapBitsRoundTrip) {
    // CreateBitmap pads rows to two bytes, unlike the four of a DIB, so the rows start at bytes 0
    // and 2.
    const BYTE mono[2 * 2] = {0xA0, 0, 0x50, 0};  // 4x2, rows padded to a word
    HBITMAP bm = CreateBitmap(4, 2, 1, 1, mono);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(bm, sizeof(back), back), 4);
    EXPECT_EQ(back[0], 0xA0);
    EXPECT_EQ(back[2], 0x50);
    DeleteObject(bm);
}

TEST(GdiDib, MalformedHeadersAreRefused) {
    TestDib dib = makeDib(8, false);
    // Each case starts from a fresh valid DIB and spoils one field, so that a refusal can only
    // come from that field. Calls that draw report it as 0 scan lines, CreateDIBSection as a null
    // handle.
    dib.header()->bmiHeader.biBitCount = 7;
    Canvas canvas(4, 2);
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.header(), DIB_RGB_COLORS, SRCCOPY), 0);
    dib = makeDib(8, false);
    dib.header()->bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, dib.header(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    dib = makeDib(8, false);
    dib.header()->bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 4, 2, 0, 0, 0, 2, dib.bits.data(), dib.header(), DIB_RGB_COLORS), 0);
}

}  // namespace
