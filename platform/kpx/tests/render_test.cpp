// Display bitmaps of viewport and picture records, the display's lookup
// table, 16-bit tables and automatic contrast, and colour DIBs reduced to
// the display's 256 colours.
#include "gdi_fixture.h"
#include "display_fixture.h"

#include <kpx/dib.h>

#include <cstring>
#include <vector>

namespace {

using kpxtest::grey;
using kpxtest::Scoped;

// A memory DC with a record rendering into it; the bitmap is dropped at
// the end.
class RecordCanvas {
public:
    // The DC's first bitmap is remembered for the destructor. The initialiser of original reads
    // dc, so dc must stay declared before it.
    RecordCanvas() : dc(CreateCompatibleDC(nullptr)), original(GetCurrentObject(dc, OBJ_BITMAP))
    {
        record.memoryDC = dc;
        record.kind = KPX_RECORD_VIEWPORT;
        record.scaleX = record.scaleY = 1.0;
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
    // original goes back in first, then the record's bitmap is deleted, and the DC goes last.
    ~RecordCanvas()
    {
        SelectObject(dc, original);
        if (record.bitmap != nullptr)
            DeleteObject(record.bitmap);
        DeleteDC(dc);
    }
    // A copy would delete the same DC and bitmap a second time.
    RecordCanvas(const RecordCanvas&) = delete;
    RecordCanvas& operator=(const RecordCanvas&) = delete;

    // Reads through the memory DC, so it shows the record's bitmap only after a successful
    // kpxUpdateDDB. Reading also has an effect: it makes the part of the display bitmap that it
    // touches.
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }

    HDC dc;
    HGDIOBJ original;
    // Zeroed, so bitmap starts as null. That tells a viewport update to make one and the
    // destructor that there is none to delete.
    tagMDIIMG record{};
};

class KpxRender : public kpxtest::DisplayTest {};

TEST_F(KpxRender, RecordsThatCannotBeRendered)
{
    Scoped b{imgAlloc(4, 4, 1)};
    Scoped empty{imgAlloc(1, 1, 1)};
    // The number stays usable as a value but no longer has an image, which is the state the second
    // case needs.
    bmpFree(empty);
    EXPECT_FALSE(kpxUpdateDDB(nullptr, 0));
    RecordCanvas canvas;
    canvas.record.buffer = empty;
    EXPECT_FALSE(kpxUpdateDDB(&canvas.record, 0)) << "a buffer without an image";
    canvas.record.buffer = 255;
    EXPECT_FALSE(kpxUpdateDDB(&canvas.record, 0)) << "no buffer";
    tagMDIIMG noDC{};
    noDC.buffer = b;
    noDC.scaleX = noDC.scaleY = 1.0;
    EXPECT_FALSE(kpxUpdateDDB(&noDC, 0)) << "no memory DC";
    canvas.record.buffer = b;
    // A viewport record gets its bitmap from the update, while a picture record must bring its
    // own. Here bitmap is still null because the earlier updates failed.
    canvas.record.kind = KPX_RECORD_PICTURE;
    EXPECT_FALSE(kpxUpdateDDB(&canvas.record, 0)) << "a picture without a bitmap";
    canvas.record.kind = KPX_RECORD_VIEWPORT;
    // 4 x 20000 gives 80000 pixels a side, or 6.4 billion in all, against a limit of 2^28 =
    // 268435456.
    canvas.record.scaleX = canvas.record.scaleY = 20000.0;
    EXPECT_FALSE(kpxUpdateDDB(&canvas.record, 0)) << "a display bitmap beyond 2^28 pixels";
    EXPECT_EQ(nullptr, canvas.record.bitmap);
}

TEST_F(KpxRender, ViewportBitmapFollowsTheScaleAndIsMadeOnlyWhenItsSizeChanges)
{
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 10, 6);
    RecordCanvas canvas;
    canvas.record.buffer = b;
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    HBITMAP first = canvas.record.bitmap;
    EXPECT_EQ(10, canvas.record.bitmapWidth);
    EXPECT_EQ(6, canvas.record.bitmapHeight);
    // The ramp counts pixels row by row, so (3, 1) in a 10 wide image holds 3 + 1 * 10 = 13.
    EXPECT_EQ(grey(13), canvas.at(3, 1));
    bmpWritePixel(b, 3, 1, 200, 1);
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(first, canvas.record.bitmap) << "same size, same bitmap";
    EXPECT_EQ(grey(200), canvas.at(3, 1));
    canvas.record.scaleX = 0.5;
    canvas.record.scaleY = 2.0;
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    // 10 * 0.5 = 5 columns and 6 * 2.0 = 12 rows.
    EXPECT_EQ(5, canvas.record.imageWidth);
    EXPECT_EQ(12, canvas.record.imageHeight);
    // The centre of a display pixel picks the image pixel: (1 + 0.5) / 0.5 = 3 and (2 + 0.5) / 2 =
    // 1.25, cut to 1. The next check gives column 5 and 11.5 / 2 = 5.75, cut to row 5.
    EXPECT_EQ(grey(200), canvas.at(1, 2)) << "column 1 shows image column 3, row 2 image row 1";
    EXPECT_EQ(grey(5 + 50), canvas.at(2, 11)) << "column 5, row 5";
    EXPECT_NE(first, canvas.record.bitmap);
    EXPECT_EQ(OBJ_BITMAP, GetObjectType(canvas.record.bitmap));
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(0u, GetObjectType(first)) << "the old bitmap is deleted";
}

TEST_F(KpxRender, DisplayBitmapIsMadeAsItIsReadFromTheUpdatedImage)
{
    // The display bitmap is made part by part as the window reads it, from
    // the image as it is at that moment: a part read before the image
    // changed keeps what it showed, a part read later shows the change, the
    // next update shows every change, and an image freed before the rest is
    // read leaves that rest black instead of reading freed memory.
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 600, 400);
    RecordCanvas canvas;
    canvas.record.buffer = b;
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    // A 4 x 3 colour bitmap that parts of the display bitmap are copied into.
    gditest::Canvas part(4, 3, RGB(0, 0, 0));
    // This read makes only columns 300 to 303 and rows 200 to 202. The rest of the 600 x 400
    // bitmap stays unmade, which the later steps depend on.
    ASSERT_TRUE(BitBlt(part.dc, 0, 0, 4, 3, canvas.dc, 300, 200, SRCCOPY));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(grey((300 + x + (200 + y) * 600) & 0xFF), GetPixel(part.dc, x, y)) << x << "," << y;

    // The first change falls inside the part already read, the second far outside it, so the two
    // show different behaviour until the next update.
    bmpWritePixel(b, 301, 201, 7, 1);
    bmpWritePixel(b, 590, 10, 9, 1);
    ASSERT_TRUE(BitBlt(part.dc, 0, 0, 4, 3, canvas.dc, 300, 200, SRCCOPY));
    // 301 + 201 * 600 = 120901 has the low byte 69, the value from before the 7 was written.
    EXPECT_EQ(grey((301 + 201 * 600) & 0xFF), GetPixel(part.dc, 1, 1)) << "read before the change";
    EXPECT_EQ(grey(9), canvas.at(590, 10)) << "first read after the change";
    EXPECT_EQ(grey((301 + 201 * 600) & 0xFF), canvas.at(301, 201));
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(grey(7), canvas.at(301, 201)) << "after the next update";
    EXPECT_EQ(grey(9), canvas.at(590, 10));
    EXPECT_EQ(grey((302 + 201 * 600) & 0xFF), canvas.at(302, 201));

    // Another update discards the parts made so far, so that only the small block copied next
    // exists when the image is freed.
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    ASSERT_TRUE(BitBlt(part.dc, 0, 0, 4, 3, canvas.dc, 300, 200, SRCCOPY));
    bmpFree(b);
    EXPECT_EQ(grey(7), canvas.at(301, 201)) << "made before the image was freed";
    EXPECT_EQ(grey(0), canvas.at(590, 10)) << "read after the image was freed";
}

TEST_F(KpxRender, PictureRecordFitsTheWholeImageToItsBitmap)
{
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 8, 8);
    RecordCanvas canvas;
    HDC screen = GetDC(nullptr);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    canvas.record.bitmap = CreateCompatibleBitmap(screen, 4, 2);
    ReleaseDC(nullptr, screen);
    canvas.record.buffer = b;
    canvas.record.kind = KPX_RECORD_PICTURE;
    // The record's scale is 1.0, yet the whole 8 x 8 image is squeezed into 4 x 2: for a picture
    // the bitmap's size decides. The update also enters that size in the record.
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(4, canvas.record.bitmapWidth);
    EXPECT_EQ(2, canvas.record.bitmapHeight);
    // Display pixel (x, y) shows image pixel (2x + 1, 4y + 2).
    EXPECT_EQ(grey(1 + 2 * 8), canvas.at(0, 0));
    // Display pixel (3, 1) takes column 3.5 * 8 / 4 = 7 and row 1.5 * 8 / 2 = 6, so the ramp gives
    // 7 + 6 * 8 = 55.
    EXPECT_EQ(grey(7 + 6 * 8), canvas.at(3, 1));
}

TEST_F(KpxRender, DisplayTableTakesThePlaceOfImageTablesWhileActive)
{
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 4, 1);
    Scoped colour{imgAlloc(1, 1, 3)};
    bmpWritePixel(colour, 0, 0, 0x102030, 1);
    RecordCanvas canvas;
    canvas.record.buffer = b;
    EXPECT_FALSE(dspIsDisplayLUTActive());
    // The result is the former state, so FALSE means that the table was off, not that the call
    // failed.
    EXPECT_FALSE(dspSetAnimateLUTEx(TRUE, 256)) << "was off";
    EXPECT_TRUE(dspIsDisplayLUTActive());
    BYTE entry[3] = {};
    ASSERT_EQ(1, dspGetDisplayLUT(2, 1, entry));
    EXPECT_EQ(2, entry[0]) << "starts as a grey ramp without a focused image";
    const BYTE red[6] = {255, 0, 0, 0, 0, 255};
    // Six bytes are two entries of red, green and blue, written to entries 1 and 2. In the 4 x 1
    // ramp each pixel's value equals its column, so columns 1 and 2 show them and column 3 keeps
    // its grey.
    ASSERT_TRUE(dspAnimateLUT(1, 2, red));
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(RGB(255, 0, 0), canvas.at(1, 0));
    EXPECT_EQ(RGB(0, 0, 255), canvas.at(2, 0));
    EXPECT_EQ(grey(3), canvas.at(3, 0));
    BYTE quads[1024];
    ASSERT_EQ(256, bmpReadDisplayLUT(b, quads));
    // The quads are ordered blue, green, red, reserved. Entry 1 starts at byte 4, so its red is
    // byte 6.
    EXPECT_EQ(255, quads[4 + 2]) << "the buffer's colours as shown";
    canvas.record.buffer = colour;
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), canvas.at(0, 0)) << "colour images keep their colours";
    // Only the low bit of the result is checked, as the state before the call; the call itself
    // switches the table off.
    EXPECT_EQ(1, dspActivateDisplayLUT(2) & 1) << "was active";
    EXPECT_FALSE(dspIsDisplayLUTActive());
    canvas.record.buffer = b;
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(grey(1), canvas.at(1, 0));
    EXPECT_EQ(256, dspGetAnimatedLUTEntryCount());
}

// Three ways of turning 16-bit values into greys are added one after another without removing the
// earlier ones, so each step also shows which takes precedence: automatic contrast over the
// display map, and the installed table over both.
TEST_F(KpxRender, TwoByteImagesThroughInstalledTableAndAutomaticContrast)
{
    Scoped b{imgAlloc(3, 1, 2)};
    bmpWritePixel(b, 0, 0, 1000, 1);
    bmpWritePixel(b, 1, 0, 2000, 1);
    bmpWritePixel(b, 2, 0, 3000, 1);
    ASSERT_TRUE(bmpSetDisplayMap(b, 0, 4000, 0));
    RecordCanvas canvas;
    canvas.record.buffer = b;
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(grey(kpxMapValue(2000, 0, 4000)), canvas.at(1, 0));
    EXPECT_FALSE(dspSetAutoContrast(TRUE));
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(grey(0), canvas.at(0, 0)) << "the smallest value is black";
    // (2000 - 1000) / (3000 - 1000) * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(grey(128), canvas.at(1, 0));
    EXPECT_EQ(grey(255), canvas.at(2, 0)) << "the largest white";
    // One output byte for each of the 65536 possible pixel values. Only 3000 differs from 7, so
    // the two checks below tell the entries apart.
    std::vector<BYTE> table(65536, 7);
    table[3000] = 99;
    ASSERT_NE(nullptr, dspSetMapLut16(table.data(), 65536));
    ASSERT_TRUE(kpxUpdateDDB(&canvas.record, 0));
    EXPECT_EQ(grey(7), canvas.at(0, 0)) << "an installed table wins";
    EXPECT_EQ(grey(99), canvas.at(2, 0));
}

// A bottom-up packed DIB of `bits` bits (8: with room for 256 colours)
// as the callers allocate it, zero-filled.
std::vector<uint8_t> newDib(int width, int height, int bits)
{
    // DIB rows are padded to a multiple of four bytes: a 2 pixel row of 24 bits takes 6 bytes and
    // is stored in 8.
    size_t stride = (size_t(width) * size_t(bits) / 8 + 3) & ~size_t(3);
    size_t table = bits == 8 ? 1024 : 0;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + table + stride * size_t(height) + 4);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biSizeImage = DWORD(stride * size_t(height));
    h.biClrUsed = h.biClrImportant = bits == 8 ? 256 : 0;
    std::memcpy(dib.data(), &h, sizeof h);
    return dib;
}

// A 24-bit DIB with the given colours (top row first).
std::vector<uint8_t> colourDib(int width, int height, const std::vector<COLORREF>& colours)
{
    std::vector<uint8_t> dib = newDib(width, height, 24);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    size_t stride = h.biSizeImage / size_t(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colours[size_t(y * width + x)];
            // A positive height means the bottom row is stored first, so row y from the top sits
            // at height - 1 - y. The pixel bytes are blue, green, red, the reverse of a COLORREF's
            // byte order.
            uint8_t* p = dib.data() + sizeof h + size_t(height - 1 - y) * stride + size_t(x) * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return dib;
}

// Works only for 8-bit DIBs from newDib, because it skips a full table of 256 * 4 = 1024 bytes and
// counts one byte per pixel. Here y counts from the top.
uint8_t indexAt(const std::vector<uint8_t>& dib, int x, int y)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    size_t stride = (size_t(h.biWidth) + 3) & ~size_t(3);
    return dib[sizeof h + 1024 + size_t(h.biHeight - 1 - y) * stride + size_t(x)];
}

RGBQUAD tableEntry(const std::vector<uint8_t>& dib, int i)
{
    RGBQUAD q;
    std::memcpy(&q, dib.data() + sizeof(BITMAPINFOHEADER) + 4 * size_t(i), 4);
    return q;
}

TEST_F(KpxRender, ColourDibsReducedToTheDisplayColours)
{
    // Cube colours and greys come out as their own entries, other colours as
    // the nearest; the destination's size resamples as the display does.
    auto source = colourDib(4, 2, {RGB(255, 0, 0), RGB(0, 51, 102), RGB(6, 6, 6), RGB(250, 5, 5),  //
                                   RGB(12, 12, 12), RGB(255, 255, 255), RGB(0, 0, 0), RGB(100, 100, 100)});
    auto* from = reinterpret_cast<const BITMAPINFOHEADER*>(source.data());
    auto same = newDib(4, 2, 8);
    ASSERT_TRUE(SnglZoom(from, reinterpret_cast<BITMAPINFOHEADER*>(same.data())));
    // Cube colours have six levels per channel in steps of 51, and the index is 36 * red + 6 *
    // green + blue. Full red is level 5, hence 180; (0, 51, 102) has levels 0, 1, 2, hence 8.
    EXPECT_EQ(5 * 36, indexAt(same, 0, 0));
    EXPECT_EQ(1 * 6 + 2, indexAt(same, 1, 0));
    // The greys follow the 216 cube entries, each about 255 / 41 = 6.2 brighter than the last. 12
    // is therefore entry 217, and 100, close to 16 * 6.22, is 216 + 15.
    EXPECT_EQ(216, indexAt(same, 2, 0)) << "the first grey, round(255 / 41)";
    EXPECT_EQ(5 * 36, indexAt(same, 3, 0));
    EXPECT_EQ(217, indexAt(same, 0, 1));
    // White belongs to the cube as 5 * 36 + 5 * 6 + 5 = 215, and black is entry 0.
    EXPECT_EQ(215, indexAt(same, 1, 1));
    EXPECT_EQ(0, indexAt(same, 2, 1));
    RGBQUAD q = tableEntry(same, 1 * 6 + 2);
    EXPECT_EQ(0, q.rgbRed);
    EXPECT_EQ(51, q.rgbGreen);
    EXPECT_EQ(102, q.rgbBlue);
    // Halving picks by pixel centre as in the viewport: columns 0.5 * 2 = 1 and 1.5 * 2 = 3, row
    // 0.5 * 2 = 1. Colours are picked, not averaged.
    auto half = newDib(2, 1, 8);
    ASSERT_TRUE(SnglZoom(from, reinterpret_cast<BITMAPINFOHEADER*>(half.data())));
    EXPECT_EQ(215, indexAt(half, 0, 0)) << "column 1 of row 1 of the source: white";
    EXPECT_EQ(216 + 15, indexAt(half, 1, 0)) << "column 3 of row 1: grey 100";

    // A flat colour between two entries dithers to a mix whose mean is the
    // colour.
    const COLORREF between = RGB(40, 0, 0);
    auto flat = colourDib(16, 16, std::vector<COLORREF>(256, between));
    auto dithered = newDib(16, 16, 8);
    ASSERT_TRUE(SnglDither(reinterpret_cast<const BITMAPINFOHEADER*>(flat.data()),
                           reinterpret_cast<BITMAPINFOHEADER*>(dithered.data())));
    double sum = 0;
    bool mixed = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The index is looked up in the table the call wrote, so the mean is taken over
            // displayed reds rather than entry numbers.
            sum += tableEntry(dithered, indexAt(dithered, x, y)).rgbRed;
            mixed = mixed || indexAt(dithered, x, y) != indexAt(dithered, 0, 0);
        }
    EXPECT_TRUE(mixed);
    // The mean over 16 x 16 = 256 pixels may be off by 2, as a pattern of fixed levels need not
    // hit 40 exactly.
    EXPECT_NEAR(40.0, sum / 256, 2.0);

    auto notEight = colourDib(2, 2, std::vector<COLORREF>(4, 0));
    EXPECT_FALSE(SnglZoom(from, reinterpret_cast<BITMAPINFOHEADER*>(notEight.data()))) << "24-bit destination";
    // The earlier results serve as wrong input here: same is an 8-bit DIB, while the source has to
    // be 24-bit. The destination is valid, so the source alone causes the refusal.
    EXPECT_FALSE(SnglDither(reinterpret_cast<const BITMAPINFOHEADER*>(same.data()),
                            reinterpret_cast<BITMAPINFOHEADER*>(half.data())))
        << "8-bit source";
    EXPECT_FALSE(SnglZoom(nullptr, reinterpret_cast<BITMAPINFOHEADER*>(half.data())));
}

}  // namespace
