// The bitmap record: rows and palettes, DIB conversions both ways (also of
// broken DIBs) and colour reduction.
#include "kit_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using kittest::Kind;

TEST(KitBitmap, RowsAndPalettesStayInsideTheBitmap)
{
    kittest::BitmapOwner owner;
    KITBITMAP& b = owner.bitmap;
    ASSERT_EQ(KIT_SUCCESS, kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 5, 3, 8, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT));
    EXPECT_EQ(8, b.bytesPerLine);  // rows padded to 32 bits
    EXPECT_EQ(256, b.colors);
    EXPECT_EQ(200, b.palette[200].rgbGreen);  // grey ramp
    BYTE row[16] = {1, 2, 3, 4, 5};
    // The caller offers 16 bytes but a row holds 8, so the count is cut to the row length, padding
    // included. Row 2 is the last one, where writing more would leave the bitmap.
    EXPECT_EQ(8, kitPutBitmapRow(&b, row, 2, 16));
    BYTE back[16] = {};
    EXPECT_EQ(5, kitGetBitmapRow(&b, back, 2, 5));
    EXPECT_EQ(0, std::memcmp(row, back, 5));
    // Valid rows are 0 to 2, so the first row past either end is tried.
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitGetBitmapRow(&b, back, 3, 5));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitGetBitmapRow(&b, back, -1, 5));
    RGBQUAD colours[4] = {};
    // Four colours are asked for from index 254, but only 254 and 255 exist, so two are returned.
    EXPECT_EQ(2, kitGetBitmapColors(&b, 254, 4, colours));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER,
              kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 0, 3, 8, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER,
              kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 4, 3, 12, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT));
    // The limit is shared by the whole process and has to be put back, or later tests would run
    // under 1000 bytes. The check between uses EXPECT, which carries on after a failure, so the
    // restoring call is still reached. The bitmap asked for needs 100 · 100 = 10000 bytes.
    SIZE_T limit = kitGetMemoryLimit();
    kitSetMemoryLimit(1000);
    EXPECT_EQ(KIT_ERR_TOO_LARGE,
              kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 100, 100, 8, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT));
    kitSetMemoryLimit(limit);
}

TEST(KitBitmap, DibsKeepPixelsPaletteAndRowOrder)
{
    for (Kind kind : {Kind::Binary, Kind::Gray, Kind::Palette, Kind::Color}) {
        kittest::BitmapOwner source;
        // A width of 13 leaves padding at the end of the rows, for example 39 bytes padded to 40
        // at 24 bits, so a mistake in the row length shifts the picture.
        source.bitmap = kittest::makeBitmap(kind, 13, 7);
        HGLOBAL dib = kitConvertToDIB(&source.bitmap);
        ASSERT_NE(nullptr, dib);
        auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
        EXPECT_EQ(13, header->biWidth);
        EXPECT_EQ(7, header->biHeight);  // bottom-up
        EXPECT_EQ(source.bitmap.bitsPerPixel, header->biBitCount);
        GlobalUnlock(dib);
        kittest::BitmapOwner back;
        ASSERT_EQ(KIT_SUCCESS, kitChangeFromDIB(&back.bitmap, dib));
        EXPECT_EQ(source.bitmap.bitsPerPixel, back.bitmap.bitsPerPixel);
        // Colours are compared rather than stored bytes, so a palette or row order lost on the way
        // would be noticed.
        EXPECT_EQ(kittest::rgbOf(source.bitmap), kittest::rgbOf(back.bitmap));
    }
}

// A DIB block as a database record may hold it.
HGLOBAL dibBlock(const BITMAPINFOHEADER& header, size_t extra)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + extra);
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(p, &header, sizeof header);
    // The table and rows are one constant byte, so a case differs from the others only in its
    // header and in the size of the block.
    std::memset(p + sizeof header, 0x11, extra);
    GlobalUnlock(block);
    return block;
}

TEST(KitBitmap, BrokenDibsAreRefused)
{
    struct Case {
        const char* what;
        BITMAPINFOHEADER header;
        size_t extra;
    };
    // Most cases break one thing and leave the rest plausible: the first has room for 256 colours
    // and the rows, so only the count of 5000 is wrong. In the wrapping case 0x7FFFFFFF · 24 + 31
    // is 7 in 32 bits, so a row size computed that way would be 0 and seem to fit into 64 bytes.
    const Case cases[] = {
        {"colour count above 256", {40, 4, 4, 1, 8, 0, 0, 0, 0, 5000, 0}, 4 * 256 + 16},
        {"table beyond the block", {40, 4, 4, 1, 8, 0, 0, 0, 0, 256, 0}, 100},
        {"rows beyond the block", {40, 4000, 4000, 1, 24, 0, 0, 0, 0, 0, 0}, 64},
        {"huge rows that wrap 32 bits", {40, 0x7FFFFFFF, 0x7FFFFFFF, 1, 24, 0, 0, 0, 0, 0, 0}, 64},
        {"unknown depth", {40, 4, 4, 1, 7, 0, 0, 0, 0, 0, 0}, 64},
        {"unknown header size", {41, 4, 4, 1, 8, 0, 0, 0, 0, 0, 0}, 2048},
        {"zero width", {40, 0, 4, 1, 8, 0, 0, 0, 0, 0, 0}, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kittest::BitmapOwner out;
        int result = kitChangeFromDIB(&out.bitmap, dibBlock(c.header, c.extra));
        // Either code is accepted, because an oversized picture may be refused for its size or for
        // its missing data. What counts is that no pixels are left in the record.
        EXPECT_TRUE(result == KIT_ERR_BAD_DATA || result == KIT_ERR_TOO_LARGE) << result;
        EXPECT_EQ(nullptr, out.bitmap.data);
    }
}

TEST(KitBitmap, ReductionKeepsFewColoursExactly)
{
    // 200 distinct colours: the palette holds each one.
    kittest::BitmapOwner source;
    KITBITMAP& b = source.bitmap;
    kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 200, 3, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 200; ++x) {
            BYTE* p = b.data + size_t(y) * size_t(b.bytesPerLine) + 3 * size_t(x);
            // Blue alone differs for each x from 0 to 199, so there are exactly 200 colours,
            // although red wraps from x = 86 on (258 becomes 2).
            p[0] = BYTE(x), p[1] = BYTE(255 - x), p[2] = BYTE(x * 3);
        }
    kittest::BitmapOwner reduced;
    ASSERT_EQ(KIT_SUCCESS, kitColorResBitmap(&b, &reduced.bitmap, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0));
    EXPECT_EQ(8, reduced.bitmap.bitsPerPixel);
    // 200 colours fit into 256 entries, so equality is demanded here and not mere closeness.
    EXPECT_EQ(kittest::rgbOf(b), kittest::rgbOf(reduced.bitmap));
}

TEST(KitBitmap, ReductionOfManyColoursStaysClose)
{
    kittest::BitmapOwner source;
    source.bitmap = kittest::makeBitmap(Kind::Color, 160, 120);
    kittest::BitmapOwner reduced;
    ASSERT_EQ(KIT_SUCCESS, kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0));
    std::set<int> used;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            used.insert(reduced.bitmap.data[size_t(y) * size_t(reduced.bitmap.bytesPerLine) + size_t(x)]);
    EXPECT_LE(used.size(), 256u);
    // This has to come before the reduction in place below, which overwrites the source it
    // compares with.
    EXPECT_GT(kittest::psnr(kittest::rgbOf(source.bitmap), kittest::rgbOf(reduced.bitmap)), 25.0);
    // In place, with dithering onto the fixed cube.
    ASSERT_EQ(KIT_SUCCESS, kitColorResBitmap(&source.bitmap, &source.bitmap, 8,
                                             KIT_CRF_FIXEDPALETTE | KIT_CRF_FLOYDSTEINBERG, nullptr, 0));
    EXPECT_EQ(8, source.bitmap.bitsPerPixel);
    // Entry 215 is the last of a cube of 6 · 6 · 6 = 216 colours, where red is at its full value.
    EXPECT_EQ(255, source.bitmap.palette[215].rgbRed);
}

}  // namespace
