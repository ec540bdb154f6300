// The bridge between image buffers and the imaging kit's bitmaps.
#include "image_fixtures.h"

#include <imgkit/paint.h>
#include <imgkit/region.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <pixutil/bridge.h>
#include <pixutil/colour_tables.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using pixtest::makeImage;
using pixtest::pixelsOf;
using pixtest::region;

// Tests the conversions between numbered image buffers and KITBITMAP structures in both
// directions. Most tests follow one path: a fixture buffer is filled, converted to a bitmap, read
// back through kitPixel, and then written into a new buffer or into a region of an existing one.
// Two-byte pixels pass through a display map from kLow to kHigh on the way out and back, so
// expected values come from the same mapping and not from the original pixels. The later tests
// cover refused input, colour reduction, histograms, bitmap regions and painting into a window.
// Kit bitmaps are freed by the test that made them.
constexpr WORD kLow = 1000, kHigh = 3000;  // the display map of two-byte fixtures

// One pixel of a kit bitmap in bmpReadPixel's form (8 bits: the byte; 24
// bits: B | G << 8 | R << 16 as stored blue first).
DWORD kitPixel(const KITBITMAP& bitmap, int x, int y) {
    // Rows are stepped by bytesPerLine and not by width × pixel bytes, because a stored row may be
    // padded. Nine 24-bit pixels take 27 bytes, and a step of 27 would drift in a bitmap with
    // longer rows.
    const BYTE* row = bitmap.data + size_t(y) * bitmap.bytesPerLine;
    if (bitmap.bitsPerPixel == 8) return row[x];
    // The bytes 10, 20, 30 give 0x1E140A, the same form that pixelsOf and bmpReadPixel use for
    // colour buffers, so both sides compare directly.
    return DWORD(row[3 * x]) | DWORD(row[3 * x + 1]) << 8 | DWORD(row[3 * x + 2]) << 16;
}

// A distinct colour table for palette fixtures: entry i = (i, 255 − i, 7i).
void writeColours(WORD buffer) {
    // Three bytes per entry, red first. Entry 200 is (200, 55, 120), since 7 × 200 = 1400 keeps
    // its low byte 120; the round trip below checks exactly this entry.
    BYTE table[256 * 3];
    for (int i = 0; i < 256; ++i) {
        table[3 * i] = BYTE(i);
        table[3 * i + 1] = BYTE(255 - i);
        table[3 * i + 2] = BYTE(7 * i);
    }
    bmpWriteLUT(buffer, 0, 256, table);
}

// One row of the conversion table: the first fields say which buffer to build, the next two what
// the bitmap made from it must look like, and the last what comes back from that bitmap.
struct Form {
    const char* name;
    int pixelSize;
    int kind;
    int bits;        // of the kit bitmap
    int order;       // of the kit bitmap
    // Differs from kind for binary and FFT buffers: their bitmaps are plain 8-bit greys, so the
    // special kind is lost on the way and mono comes back.
    int backKind;    // of a buffer made from that bitmap
};

// The order of the rows matters: a later test picks its forms by the indices 0, 1, 5 and 6 (the
// mono and palette ones). A row inserted in front of them changes what that test covers.
const Form kForms[] = {
    {"mono 8", 1, KPX_TYPE_MONO, 8, KIT_ORDER_GRAY, KPX_TYPE_MONO},
    {"mono 16", 2, KPX_TYPE_MONO, 8, KIT_ORDER_GRAY, KPX_TYPE_MONO},
    {"binary", 1, KPX_TYPE_BINARY, 8, KIT_ORDER_GRAY, KPX_TYPE_MONO},
    {"FFT 8", 1, KPX_TYPE_FFT, 8, KIT_ORDER_GRAY, KPX_TYPE_MONO},
    {"FFT 16", 2, KPX_TYPE_FFT, 8, KIT_ORDER_GRAY, KPX_TYPE_MONO},
    {"palette 8", 1, KPX_TYPE_PALETTE, 8, KIT_ORDER_BGR, KPX_TYPE_PALETTE},
    {"palette 16", 2, KPX_TYPE_PALETTE, 8, KIT_ORDER_BGR, KPX_TYPE_PALETTE},
    {"colour", 3, KPX_TYPE_RGB, 24, KIT_ORDER_BGR, KPX_TYPE_RGB},
};

WORD makeForm(const Form& form, int width = 9, int height = 7) {
    const WORD b = makeImage(width, height, form.pixelSize, form.kind, [&](int x, int y) -> DWORD {
        switch (form.pixelSize) {
        // Binary fixtures hold a chequerboard of 0 and 255. The other one-byte kinds wrap at 256:
        // pixel (8, 6) is 296 + 66 = 362, stored as 106.
        case 1: return form.kind == KPX_TYPE_BINARY ? ((x + y) & 1) * 255 : (x * 37 + y * 11) & 0xFF;
        // At the default size the values run from 500 at (0, 0) to 3920 at (8, 6), so both ends of
        // the map from 1000 to 3000 have to clamp.
        case 2: return 500 + x * 300 + y * 170;  // across and beyond the map
        default: return DWORD(x * 40) | DWORD(y * 50) << 8 | DWORD((x + y) * 20) << 16;
        }
    });
    if (form.pixelSize == 2) {
        // An ASSERT macro cannot be used here, because it returns without a value and this
        // function returns the buffer number.
        EXPECT_TRUE(bmpSetDisplayMap(b, kLow, kHigh, 0));
    }
    if (form.kind == KPX_TYPE_PALETTE) writeColours(b);
    return b;
}

// What the kit shows of a buffer pixel.
DWORD shown(const Form& form, DWORD value) {
    // One-byte and three-byte pixels reach the bitmap unchanged. Two-byte ones are reduced to a
    // byte by the map: 500 becomes 0, 2000 becomes 128 and 3920 becomes 255.
    return form.pixelSize == 2 ? kpxMapValue(WORD(value), kLow, kHigh) : value;
}

class Bridge : public pixtest::Buffers {};

// Runs each form twice, as a whole image and through a region. The pixels read from the buffer
// beforehand are the yardstick for three steps: the bitmap, a new buffer made from a copy of it,
// and a cleared buffer of the same form that the bitmap is written into.
TEST_F(Bridge, EveryKindAndPixelSizeToTheKitAndBack) {
    for (const Form& form : kForms)
        for (const bool withRegion : {false, true}) {
            SCOPED_TRACE(std::string(form.name) + (withRegion ? " with a region" : ""));
            const WORD image = makeForm(form);
            // A reference is the buffer number with a region handle ORed in. The corners of a
            // region are inclusive, so (2, 1) to (6, 4) is 6 − 2 + 1 = 5 wide and 4 high.
            const WORD reference = withRegion ? WORD(image | region(2, 1, 6, 4)) : image;
            const std::vector<DWORD> area = pixelsOf(reference);
            KITBITMAP bitmap{};
            // A failed conversion has to end the test here, because the loops below read through
            // bitmap.data.
            ASSERT_EQ(bmpxConvertToBitmapHandle(reference, &bitmap), 1u);
            EXPECT_EQ(bitmap.width, withRegion ? 5 : 9);
            EXPECT_EQ(bitmap.height, withRegion ? 4 : 7);
            EXPECT_EQ(bitmap.bitsPerPixel, form.bits);
            EXPECT_EQ(bitmap.order, form.order);
            // kitPixel takes row y straight from the start of the data, which matches image row y
            // just for a bitmap stored from the top.
            EXPECT_EQ(bitmap.viewPerspective, KIT_TOP_LEFT);
            // The area was read row by row in its own coordinates, so pixel (x, y) of the bitmap
            // is element y × width + x, with or without a region.
            for (int y = 0; y < bitmap.height; ++y)
                for (int x = 0; x < bitmap.width; ++x)
                    ASSERT_EQ(kitPixel(bitmap, x, y), shown(form, area[size_t(y * bitmap.width + x)])) << x << "," << y;
            if (form.kind == KPX_TYPE_PALETTE) {
                EXPECT_EQ(bitmap.palette[200].rgbRed, 200) << "the lookup table as palette";
            }

            // Back into a new buffer: the normalised form, pixels as the kit had them.
            KITBITMAP copy{};
            // The new buffer is made from a copy, so that the bitmap itself is still as converted
            // when it is combined with the target further down.
            ASSERT_EQ(bmpxCopyBitsAndPalette(&copy, &bitmap), 1u);
            // Starts as a single one-byte pixel, so the size, kind and pixel size found afterwards
            // must have come from the bitmap.
            const WORD made = imgAlloc(1, 1, 1);
            ASSERT_EQ(bmpxCreateFromBitmapHandle(made, &copy), 1u);
            EXPECT_EQ(bmpGetType(made), form.backKind);
            // Two-byte forms come back with one byte per pixel: making a buffer from a bitmap does
            // not undo the display map.
            EXPECT_EQ(bmpGetDimension(made, nullptr, nullptr), form.pixelSize == 3 ? 3 : 1);
            const std::vector<DWORD> back = pixelsOf(made);
            for (size_t i = 0; i < area.size(); ++i) ASSERT_EQ(back[i], shown(form, area[i])) << i;
            if (form.kind == KPX_TYPE_PALETTE) {
                BYTE entry[3] = {};
                bmpReadLUT(made, 200, 1, entry);
                EXPECT_EQ(entry[0], 200);
                EXPECT_EQ(entry[1], 55);
                EXPECT_EQ(entry[2], BYTE(1400));
            }
            kitFreeBitmap(&copy);

            // Into the area of a buffer of the same form: the buffer's own
            // values again (two-byte values through the map both ways).
            if (form.kind == KPX_TYPE_MONO || form.kind == KPX_TYPE_BINARY || form.kind == KPX_TYPE_RGB) {
                const WORD target = makeForm(form);
                // The target was filled with the same pixels as the source. Without clearing it, a
                // call that wrote nothing would still pass the comparison below.
                bmpClear(target, 0, KPX_NO_BUFFER);
                const WORD targetReference = withRegion ? WORD(target | kpxRegionOf(reference)) : target;
                ASSERT_EQ(bmpxCombineWithBitmapHandle(targetReference, &bitmap), 1u);
                // Combining keeps the target's own kind: a binary buffer stays binary here,
                // although a new buffer made from the same bitmap is mono.
                EXPECT_EQ(bmpGetType(target), form.kind);
                const std::vector<DWORD> written = pixelsOf(targetReference);
                for (size_t i = 0; i < area.size(); ++i) {
                    WORD wide = 0;
                    const BYTE narrow = BYTE(shown(form, area[i]));
                    // The way through a byte loses precision, so the expected value is worked out
                    // by the same two steps: 2000 is shown as 128, and 128 scales back to 2004 and
                    // not to 2000.
                    bmpxScaleRow8To16(&wide, &narrow, 1, kLow, kHigh);
                    ASSERT_EQ(written[i], form.pixelSize == 2 ? wide : area[i]) << i;
                }
            }
            kitFreeBitmap(&bitmap);
        }
}

TEST_F(Bridge, SixteenBitValuesThroughTheDisplayMap) {
    // Values below, on, between and above the ends of the map, with three around its middle: 1999
    // lies at 127.37 and gives 127, while 2000 lies at 127.5 and gives 128.
    const std::vector<WORD> values{0, 500, 1000, 1999, 2000, 2001, 3000, 4000, 65535};
    const WORD image = makeImage(int(values.size()), 1, 2, KPX_TYPE_MONO, [&](int x, int) { return values[size_t(x)]; });
    ASSERT_TRUE(bmpSetDisplayMap(image, kLow, kHigh, 0));
    const auto expected =
        pixtest::reference({"wide", std::to_string(values.size()), "1", "1000", "3000"}, pixtest::bytesOf(image));
    // The comparisons below index expected[0], so a reference run that gave no row must stop the
    // test first.
    ASSERT_EQ(expected.size(), 1u);
    KITBITMAP bitmap{};
    ASSERT_EQ(bmpxConvertToBitmapHandle(image, &bitmap), 1u);
    for (size_t x = 0; x < values.size(); ++x) EXPECT_EQ(int64_t(kitPixel(bitmap, int(x), 0)), expected[0][x]) << values[x];
    EXPECT_EQ(kitPixel(bitmap, 1, 0), 0u) << "clamped below";
    EXPECT_EQ(kitPixel(bitmap, 4, 0), 128u) << "2000: 127.5 + 0.5 truncated";
    EXPECT_EQ(kitPixel(bitmap, 7, 0), 255u) << "clamped above";

    // Written back, byte 128 becomes 2004 (128 / 255 × 2000 + 1000 + 0.5).
    ASSERT_EQ(bmpxCombineWithBitmapHandle(image, &bitmap), 1u);
    EXPECT_EQ(bmpReadPixel(image, 4, 0, 1), 2004u);
    // This pixel was 0 before the round trip. Clamping is not reversible: values under the map
    // come back as its low end, and 65535 comes back as 3000 in the same way.
    EXPECT_EQ(bmpReadPixel(image, 0, 0, 1), 1000u);
    EXPECT_EQ(bmpReadPixel(image, 8, 0, 1), 3000u);
    kitFreeBitmap(&bitmap);
}

TEST_F(Bridge, RowScalingAndTheFullRangeForAnEmptyMap) {
    const WORD wide[] = {0, 1000, 2000, 3000, 32768, 65535};
    BYTE narrow[6] = {};
    // The two ends of the map and the byte expected for each entry of wide, in order. Over the
    // full range one grey step is 65535 / 255 = 257, so 1000 is 3.89 steps and rounds to 4, and
    // 32768 is 127.502 steps and rounds to 128.
    struct Case {
        WORD low, high;
        BYTE expected[6];
    } cases[] = {
        {1000, 3000, {0, 0, 128, 255, 255, 255}},
        {0, 65535, {0, 4, 8, 12, 128, 255}},
        {3000, 1000, {0, 4, 8, 12, 128, 255}},  // high below low: the full range
        {2000, 2000, {0, 4, 8, 12, 128, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(bmpxScaleRow16To8(narrow, wide, 6, c.low, c.high), 1u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(narrow[i], c.expected[i]) << c.low << "-" << c.high << " at " << i;
    }
    const BYTE bytes[] = {0, 128, 255};
    WORD back[3] = {};
    ASSERT_EQ(bmpxScaleRow8To16(back, bytes, 3, 1000, 3000), 1u);
    EXPECT_EQ(back[0], 1000);
    EXPECT_EQ(back[1], 2004);
    EXPECT_EQ(back[2], 3000);
    // Equal ends count as an empty map in this direction too, so byte 255 becomes 65535 and not 5.
    ASSERT_EQ(bmpxScaleRow8To16(back, bytes, 3, 5, 5), 1u);
    EXPECT_EQ(back[2], 65535);
    EXPECT_EQ(bmpxScaleRow16To8(nullptr, wide, 6, 0, 1), 0u);
    EXPECT_EQ(bmpxScaleRow8To16(back, nullptr, 3, 0, 1), 0u);

    // A buffer whose map is empty shows the full range.
    const WORD image = makeImage(2, 1, 2, KPX_TYPE_MONO, [](int x, int) { return x ? 65535 : 32768; });
    // The buffer accepts a map with its ends reversed and reports success, so it is the conversion
    // that has to fall back to the full range.
    ASSERT_TRUE(bmpSetDisplayMap(image, 3000, 1000, 0));
    KITBITMAP bitmap{};
    ASSERT_EQ(bmpxConvertToBitmapHandle(image, &bitmap), 1u);
    EXPECT_EQ(kitPixel(bitmap, 0, 0), 128u);
    EXPECT_EQ(kitPixel(bitmap, 1, 0), 255u);
    kitFreeBitmap(&bitmap);
}

// A bitmap of `bits` with the palette, pixel (x, y) = index(x, y).
template <typename F>
KITBITMAP indexBitmap(int width, int height, int bits, const std::vector<RGBQUAD>& palette, F index) {
    KITBITMAP bitmap{};
    // kitCreateBitmap gets a bare pointer without an entry count. Padding to 256 entries means a
    // caller may pass two colours or none, and the entries not given are black.
    std::vector<RGBQUAD> full(256, RGBQUAD{});
    std::copy(palette.begin(), palette.end(), full.begin());
    EXPECT_EQ(kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, width, height, bits, KIT_ORDER_BGR, full.data(),
                              KIT_TOP_LEFT),
              KIT_SUCCESS);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* row = bitmap.data + size_t(y) * bitmap.bytesPerLine;
            const int v = index(x, y);
            // In the packed depths the leftmost pixel takes the highest bits. Pixel x = 3 goes to
            // the low half of byte 1 at 4 bits, and to bit 4 of byte 0 at 1 bit. Pixels are ORed
            // in, which relies on the new bitmap's data starting at zero.
            if (bits == 8) row[x] = BYTE(v);
            else if (bits == 4) row[x / 2] |= BYTE(v << ((x & 1) ? 0 : 4));
            else row[x / 8] |= BYTE((v & 1) << (7 - x % 8));
        }
    return bitmap;
}

// The palette decides what buffer results: black and white give a binary one, greys a mono one and
// colours a palette one. For mono the stored value is the grey level, not the index: in the
// inverted table index 3 becomes 252. For colours the index itself is stored, 3 + 5 × 1 = 8 at
// pixel (3, 1).
TEST_F(Bridge, NormalisedBitmapsGiveTheBufferKinds) {
    const std::vector<RGBQUAD> twoGreys{{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<RGBQUAD> sixteen;
    // RGBQUAD lists blue first. Entry 8 is blue 128, green 176, red 8, three different values, so
    // swapped channels would show when the lookup table is read back.
    for (int i = 0; i < 16; ++i) sixteen.push_back(RGBQUAD{BYTE(16 * i), BYTE(200 - 3 * i), BYTE(i), 0});
    std::vector<RGBQUAD> invertedGreys;
    for (int i = 0; i < 256; ++i) invertedGreys.push_back(RGBQUAD{BYTE(255 - i), BYTE(255 - i), BYTE(255 - i), 0});

    struct Case {
        const char* name;
        KITBITMAP bitmap;
        int kind;
        int pixelSize;
        DWORD pixel31;  // the buffer pixel (3, 1)
    } cases[] = {
        {"two greys", indexBitmap(6, 3, 1, twoGreys, [](int x, int y) { return (x + y) & 1; }), KPX_TYPE_BINARY, 1, 0},
        {"256 greys", indexBitmap(6, 3, 8, {}, [](int x, int y) { return x * 40 + y; }), KPX_TYPE_MONO, 1, 121},
        {"greys the other way", indexBitmap(6, 3, 8, invertedGreys, [](int x, int) { return x; }), KPX_TYPE_MONO, 1,
         252},
        {"16 colours", indexBitmap(6, 3, 4, sixteen, [](int x, int y) { return x + 5 * y; }), KPX_TYPE_PALETTE, 1, 8},
    };
    // indexBitmap makes a BGR bitmap with a black palette. This case is turned into a grey one by
    // hand, order and ramp, and that has to happen before the loop converts it.
    cases[1].bitmap.order = KIT_ORDER_GRAY;
    for (int i = 0; i < 256; ++i) cases[1].bitmap.palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WORD made = imgAlloc(1, 1, 1);
        ASSERT_EQ(bmpxCreateFromBitmapHandle(made, &c.bitmap), 1u);
        EXPECT_EQ(bmpGetType(made), c.kind);
        WORD width = 0, height = 0;
        EXPECT_EQ(bmpGetDimension(made, &width, &height), c.pixelSize);
        EXPECT_EQ(width, 6);
        EXPECT_EQ(height, 3);
        EXPECT_EQ(bmpReadPixel(made, 3, 1, 1), c.pixel31);
        if (c.kind == KPX_TYPE_PALETTE) {
            BYTE entry[3] = {};
            bmpReadLUT(made, 8, 1, entry);
            // The buffer's table is red first while the palette entry is blue first, so the fields
            // are compared by name and not by position.
            EXPECT_EQ(entry[0], sixteen[8].rgbRed);
            EXPECT_EQ(entry[1], sixteen[8].rgbGreen);
            EXPECT_EQ(entry[2], sixteen[8].rgbBlue);
        }
        kitFreeBitmap(&c.bitmap);
    }

    // 24 bits: a colour buffer; a bitmap stored bottom-up lands the right way up.
    KITBITMAP colour{};
    // Order and orientation both differ from the BGR, top-left form the other bitmaps here use, so
    // the conversion has to swap the channels and turn the rows over.
    ASSERT_EQ(kitCreateBitmap(&colour, KIT_MEMORY_CONVENTIONAL, 2, 2, 24, KIT_ORDER_RGB, nullptr, KIT_BOTTOM_LEFT),
              KIT_SUCCESS);
    const BYTE firstStored[6] = {10, 20, 30, 40, 50, 60};  // R, G, B of the bottom row
    // Stored row 0 is the bottom line of the image, so these two pixels are looked for at y = 1.
    // The other row gets no data and is expected to read as 0 at the top.
    kitPutBitmapRow(&colour, firstStored, 0, 6);
    const WORD made = imgAlloc(1, 1, 1);
    ASSERT_EQ(bmpxCreateFromBitmapHandle(made, &colour), 1u);
    EXPECT_EQ(bmpGetType(made), KPX_TYPE_RGB);
    EXPECT_EQ(bmpReadPixel(made, 0, 1, 1), 0x0A141Eu);  // red 10 in bits 16 to 23
    EXPECT_EQ(bmpReadPixel(made, 1, 1, 1), 0x28323Cu);
    EXPECT_EQ(bmpReadPixel(made, 0, 0, 1), 0u);
    kitFreeBitmap(&colour);
}

TEST_F(Bridge, RegionsGiveBitmapsOfTheirSizeAndTakeResizedOnesBack) {
    // The mask keeps the fixture at 127 or less, so the value 200 written later cannot be mistaken
    // for an old pixel.
    const WORD image = makeImage(640, 480, 1, KPX_TYPE_MONO, [](int x, int y) { return (x + y) & 0x7F; });
    const WORD area = region(100, 200, 199, 249);
    KITBITMAP bitmap{};
    ASSERT_EQ(bmpxConvertToBitmapHandle(image | area, &bitmap), 1u);
    EXPECT_EQ(bitmap.width, 100);
    EXPECT_EQ(bitmap.height, 50);
    EXPECT_EQ(kitPixel(bitmap, 0, 0), DWORD((100 + 200) & 0x7F));
    kitFreeBitmap(&bitmap);

    KITBITMAP large{};
    ASSERT_EQ(kitCreateBitmap(&large, KIT_MEMORY_CONVENTIONAL, 200, 100, 0, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    // One value throughout makes the expected pixels independent of how the kit resamples when it
    // halves the bitmap to 100 × 50.
    std::fill(large.data, large.data + large.dataSize, BYTE(200));
    // The caller's bitmap is changed as well: it keeps the reduced size after the call, as the
    // next two checks show.
    ASSERT_EQ(bmpxConvertFromBitmapHandle(image | area, &large, KPX_NO_BUFFER), 1u);
    EXPECT_EQ(large.width, 100) << "resized to the area first";
    EXPECT_EQ(large.height, 50);
    WORD width = 0, height = 0;
    bmpGetDimension(image, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The two opposite corners of the area are written, while the pixels one column to the left
    // and to the right keep 43 and 65, which pins down the inclusive edges.
    EXPECT_EQ(bmpReadPixel(image, 100, 200, 1), 200u);
    EXPECT_EQ(bmpReadPixel(image, 199, 249, 1), 200u);
    EXPECT_EQ(bmpReadPixel(image, 99, 200, 1), DWORD((99 + 200) & 0x7F));
    EXPECT_EQ(bmpReadPixel(image, 200, 249, 1), DWORD((200 + 249) & 0x7F));
    kitFreeBitmap(&large);
}

// The colour a buffer pixel is shown in, as B | G << 8 | R << 16.
DWORD shownColour(WORD buffer, int x, int y) {
    const DWORD v = bmpReadPixel(buffer, x, y, 1);
    const int size = bmpGetDimension(buffer, nullptr, nullptr);
    if (size == 3) return v;
    BYTE entry[3] = {};
    WORD low = 0, high = 0;
    // The lookup table has 256 entries, so a two-byte value is brought to a byte by its display
    // map first. One-byte values are the index themselves.
    const int index = size == 2 && bmpGetDisplayMap(buffer, &low, &high) ? kpxMapValue(WORD(v), low, high) : int(v);
    bmpReadLUT(buffer, index, 1, entry);
    // The table entry is red first and is turned round here, so that it compares with a colour
    // pixel that has blue in the low byte.
    return DWORD(entry[2]) | DWORD(entry[1]) << 8 | DWORD(entry[0]) << 16;
}

TEST_F(Bridge, AColourBitmapInTheRegionOfAnotherKindKeepsThePixelsOutside) {
    for (const Form& form : {kForms[0], kForms[1], kForms[5], kForms[6]}) {
        SCOPED_TRACE(form.name);
        const WORD image = makeForm(form, 12, 8);
        // The shown colours must be gathered before the call: it turns the buffer into a colour
        // image, after which the old values and their meaning through map and table are gone.
        std::vector<DWORD> before;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) before.push_back(shownColour(image, x, y));
        const WORD area = region(3, 2, 8, 5);
        KITBITMAP colour{};
        ASSERT_EQ(kitCreateBitmap(&colour, KIT_MEMORY_CONVENTIONAL, 6, 4, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT),
                  KIT_SUCCESS);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                BYTE* p = colour.data + size_t(y) * colour.bytesPerLine + 3 * x;
                p[0] = BYTE(10 * x), p[1] = BYTE(20 * y), p[2] = 250;
            }
        ASSERT_EQ(bmpxCombineWithBitmapHandle(image | area, &colour), 1u);
        // A buffer has one pixel size for its whole area, so a colour bitmap in a region forces
        // the pixels outside it to become colour too, with the look they had before.
        EXPECT_EQ(bmpGetType(image), KPX_TYPE_RGB);
        WORD width = 0, height = 0;
        EXPECT_EQ(bmpGetDimension(image, &width, &height), 3);
        EXPECT_EQ(width, 12) << "the whole buffer, not the region's size";
        EXPECT_EQ(height, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 3 && x <= 8 && y >= 2 && y <= 5;
                // Pixel (4, 3) is bitmap pixel (1, 1): blue 10, green 20, red 250. The area is 6 ×
                // 4 like the bitmap, so no resizing blurs the comparison.
                const DWORD expected = inside ? DWORD(10 * (x - 3)) | DWORD(20 * (y - 2)) << 8 | 250u << 16
                                              : before[size_t(y * 12 + x)];
                ASSERT_EQ(bmpReadPixel(image, x, y, 1), expected) << x << "," << y;
            }
        kitFreeBitmap(&colour);
    }
}

TEST_F(Bridge, WritingBackCarriesPropertiesInstanceAndOverlay) {
    const WORD source = makeImage(6, 4, 1, KPX_TYPE_MONO, [](int x, int) { return x * 10; });
    imgSetName(source, "cells");
    imgSetScaleX(source, 0.25);
    imgSetInstance(source, 5);
    HOVRDC dc = ovrGetDC(source, 3, 0);
    ASSERT_NE(dc, nullptr);
    // Something must be drawn so that the overlay has a size above 0. With two empty overlays the
    // comparison of their sizes would prove nothing.
    ovrRectangle(dc, 1, 1, 2, 2);
    ovrReleaseDC(dc);
    KITBITMAP bitmap{};
    ASSERT_EQ(bmpxConvertToBitmapHandle(source, &bitmap), 1u);
    const WORD destination = imgAlloc(2, 2, 3);
    // The last argument names the buffer whose properties and overlay are carried over. The
    // destination starts as 2 × 2 with three bytes per pixel and takes size and pixel form from
    // the bitmap.
    ASSERT_EQ(bmpxConvertFromBitmapHandle(destination, &bitmap, source), 1u);
    EXPECT_STREQ(imgGetName(destination), "cells");
    EXPECT_EQ(imgGetScaleX(destination), 0.25);
    // One more than the source's 5: writing the bitmap back counts as a new state of the image.
    EXPECT_EQ(imgGetInstance(destination), 6);
    EXPECT_EQ(ovlGetSize(destination), ovlGetSize(source));
    EXPECT_GT(ovlGetSize(destination), 0u);
    EXPECT_EQ(pixelsOf(destination), pixelsOf(source));

    // Into a region: the destination keeps its own properties and overlay,
    // also when a colour bitmap turns it into a colour image.
    imgSetName(destination, "result");
    const DWORD overlay = ovlGetSize(destination);
    KITBITMAP colour{};
    ASSERT_EQ(kitCreateBitmap(&colour, KIT_MEMORY_CONVENTIONAL, 2, 2, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    ASSERT_EQ(bmpxConvertFromBitmapHandle(destination | region(1, 1, 2, 2), &colour, KPX_NO_BUFFER), 1u);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_RGB);
    EXPECT_STREQ(imgGetName(destination), "result");
    // The destination counts on from its own 6, because no source buffer was named for this write.
    EXPECT_EQ(imgGetInstance(destination), 7);
    EXPECT_EQ(ovlGetSize(destination), overlay);
    kitFreeBitmap(&colour);
    kitFreeBitmap(&bitmap);
}

// Goes through buffers that are emptied, unknown or of four bytes per pixel, regions outside the
// image, null pointers and a zeroed bitmap. Besides the return values it checks the side effects:
// the image, the emptied buffer and the grey bitmap must be as before.
TEST_F(Bridge, BadInputIsRefusedAndChangesNothing) {
    const WORD image = makeImage(10, 10, 1, KPX_TYPE_MONO, [](int x, int) { return x; });
    const WORD empty = imgAlloc(4, 4, 1);
    bmpFree(empty);
    const WORD fourBytes = imgAlloc(4, 4, 4);
    const WORD outside = region(20, 20, 30, 30);
    const std::vector<DWORD> before = pixelsOf(image);

    KITBITMAP bitmap{};
    EXPECT_EQ(bmpxConvertToBitmapHandle(image, nullptr), 0u);
    for (const DWORD reference : {DWORD(0xFFFF), DWORD(255), DWORD(empty), DWORD(fourBytes), DWORD(image | outside)}) {
        EXPECT_EQ(bmpxConvertToBitmapHandle(reference, &bitmap), 0u) << reference;
        // The flags stay 0, so a refused conversion leaves no bitmap behind that the caller would
        // have to free.
        EXPECT_EQ(bitmap.flags, 0u) << reference;
    }

    KITBITMAP grey{};
    ASSERT_EQ(kitCreateBitmap(&grey, KIT_MEMORY_CONVENTIONAL, 3, 3, 0, KIT_ORDER_GRAY, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    KITBITMAP cleared{};
    EXPECT_EQ(bmpxCreateFromBitmapHandle(image, nullptr), 0u);
    EXPECT_EQ(bmpxCreateFromBitmapHandle(image, &cleared), 0u);
    EXPECT_EQ(bmpxCreateFromBitmapHandle(0xFFFF, &grey), 0u);
    for (const DWORD reference : {DWORD(empty), DWORD(fourBytes), DWORD(image | outside), DWORD(0xFFFF)})
        EXPECT_EQ(bmpxCombineWithBitmapHandle(reference, &grey), 0u) << reference;
    EXPECT_EQ(bmpxCombineWithBitmapHandle(image, nullptr), 0u);
    EXPECT_EQ(bmpxCombineWithBitmapHandle(image, &cleared), 0u);
    EXPECT_EQ(bmpxConvertFromBitmapHandle(0xFFFF, &grey, image), 0u);
    EXPECT_EQ(bmpxConvertFromBitmapHandle(image | outside, &grey, KPX_NO_BUFFER), 0u);
    EXPECT_EQ(bmpxConvertFromBitmapHandle(image, nullptr, KPX_NO_BUFFER), 0u);
    EXPECT_EQ(pixelsOf(image), before);
    EXPECT_EQ(bmpGetType(empty), 0);
    EXPECT_EQ(grey.width, 3) << "the bitmap is not resized for a refused area";

    EXPECT_EQ(bmpxIsGray(nullptr), 0u);
    EXPECT_EQ(bmpxIsGray(&cleared), 0u);
    EXPECT_EQ(bmpxCvtToGrayBitmap(nullptr), 0u);
    EXPECT_EQ(bmpxCvtToPaletteBitmap(nullptr), 0u);
    EXPECT_EQ(bmpxCvtToRGBBitmap(nullptr), 0u);
    EXPECT_EQ(bmpxCvtToRGBBitmap(&cleared), 0u);
    EXPECT_EQ(bmpxCopyBitsAndPalette(&cleared, nullptr), 0u);
    EXPECT_EQ(bmpxCopyBitsAndPalette(nullptr, &grey), 0u);
    // This function reports bad input as 2, where the other conversions return 0. Callers must
    // compare with 1 and not test for a value other than 0.
    EXPECT_EQ(bmpxColorResBitmap(nullptr, &grey, 8, 2, nullptr, 0), 2u);
    EXPECT_EQ(bmpxColorResBitmap(&cleared, &grey, 8, 2, nullptr, 0), 2u);
    DWORD histogram[256] = {};
    EXPECT_EQ(bmpxCalcHisto24(&grey, histogram, nullptr, nullptr, nullptr), 0u) << "not 24 bits";
    EXPECT_EQ(bmpxCalcHisto8(nullptr, histogram, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(bmpxCalcHisto24(nullptr, histogram, nullptr, nullptr, nullptr), 0u);
    // The same array was offered to three refused calls, so one stray count from any of them would
    // show here.
    EXPECT_EQ(std::count(histogram, histogram + 256, 0u), 256);
    EXPECT_EQ(bmpxSetBitmapRegion(&grey, WORD(image)), 0u) << "not a binary buffer";
    EXPECT_EQ(bmpxSetBitmapRegion(nullptr, WORD(image)), 0u);
    EXPECT_EQ(grey.region, nullptr);
    EXPECT_EQ(bmpxDisplayBitmap(nullptr, nullptr, nullptr, &cleared, nullptr, nullptr), 0u);
    EXPECT_EQ(bmpxGetPalette(nullptr, nullptr), nullptr);
    kitFreeBitmap(&grey);
}

TEST_F(Bridge, ColourResolutionMapsFewColoursExactly) {
    // 200 colours fit into the 256 entries of an 8-bit palette and 300 do not, so the two rounds
    // fall on either side of that limit.
    for (const int colours : {200, 300}) {
        SCOPED_TRACE(colours);
        KITBITMAP source{};
        ASSERT_EQ(kitCreateBitmap(&source, KIT_MEMORY_CONVENTIONAL, colours / 10, 10, 24, KIT_ORDER_BGR, nullptr,
                                  KIT_TOP_LEFT),
                  KIT_SUCCESS);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < colours / 10; ++x) {
                BYTE* p = source.data + size_t(y) * source.bytesPerLine + 3 * x;
                // Each pixel has its own colour: 7 × x stays at 203 or less and 25 × y at 225 or
                // less, so blue and green together already identify it. Red may wrap (29 × 9 = 261
                // becomes 5) without making two colours alike.
                p[0] = BYTE(7 * x), p[1] = BYTE(25 * y), p[2] = BYTE(x * y);
            }
        KITBITMAP reduced{};
        ASSERT_EQ(bmpxColorResBitmap(&source, &reduced, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0), 1u);
        EXPECT_EQ(reduced.bitsPerPixel, 8);
        int exact = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < colours / 10; ++x) {
                const BYTE* p = source.data + size_t(y) * source.bytesPerLine + 3 * x;
                const RGBQUAD c = reduced.palette[reduced.data[size_t(y) * reduced.bytesPerLine + x]];
                exact += c.rgbBlue == p[0] && c.rgbGreen == p[1] && c.rgbRed == p[2];
            }
        if (colours == 200) {
            EXPECT_EQ(exact, colours) << "every colour exact";
        } else {
            // With 300 different colours and at most 256 palette entries, at least 44 pixels must
            // miss their exact colour.
            EXPECT_LT(exact, colours) << "the kit's optimised palette";
        }
        kitFreeBitmap(&reduced);
        kitFreeBitmap(&source);
    }
}

TEST_F(Bridge, HistogramsCountIntoTheirArrays) {
    KITBITMAP colour{};
    ASSERT_EQ(kitCreateBitmap(&colour, KIT_MEMORY_CONVENTIONAL, 3, 1, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    const BYTE row[9] = {10, 20, 30, 10, 20, 31, 255, 255, 255};
    kitPutBitmapRow(&colour, row, 0, 9);
    DWORD red[256] = {}, green[256] = {}, blue[256] = {}, intensity[256] = {};
    red[30] = 5;  // counters are incremented, never cleared
    ASSERT_EQ(bmpxCalcHisto24(&colour, red, green, blue, intensity), 1u);
    EXPECT_EQ(red[30], 6u);
    EXPECT_EQ(red[31], 1u);
    EXPECT_EQ(green[20], 2u);
    EXPECT_EQ(blue[10], 2u);
    EXPECT_EQ(intensity[20], 2u);  // (10 + 20 + 31) div 3 = 20 too
    EXPECT_EQ(intensity[255], 1u);
    // A null array is skipped, so a caller can ask for one histogram alone. The second run adds
    // its two hits to the two already counted.
    ASSERT_EQ(bmpxCalcHisto24(&colour, nullptr, nullptr, nullptr, intensity), 1u);
    EXPECT_EQ(intensity[20], 4u);

    std::vector<RGBQUAD> palette{{1, 2, 3, 0}, {4, 5, 6, 0}};
    KITBITMAP indexed = indexBitmap(4, 2, 8, palette, [](int x, int y) { return (x + y) & 1; });
    DWORD index[256] = {}, r8[256] = {}, g8[256] = {}, b8[256] = {};
    // For an indexed bitmap the last array counts the indices and not the intensity. The other
    // three count the palette colours behind them: index 0 has red 3, index 1 has green 5 and blue
    // 4, with four pixels each.
    ASSERT_EQ(bmpxCalcHisto8(&indexed, r8, g8, b8, index), 1u);
    EXPECT_EQ(index[0], 4u);
    EXPECT_EQ(index[1], 4u);
    EXPECT_EQ(r8[3], 4u);
    EXPECT_EQ(g8[5], 4u);
    EXPECT_EQ(b8[4], 4u);
    kitFreeBitmap(&indexed);
    kitFreeBitmap(&colour);
}

TEST_F(Bridge, RegionFromABinaryBuffer) {
    const WORD mask = makeImage(4, 3, 1, KPX_TYPE_BINARY, [](int x, int y) { return x == y ? 255 : 0; });
    KITBITMAP bitmap{};
    ASSERT_EQ(kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, 4, 3, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    for (const bool clear : {false, true}) {
        // Bit 0x8000 in the buffer reference inverts the selection: pixel (0, 0), which is 255 in
        // the mask, is inside the region in the first round and outside in the second. The second
        // call replaces the region set by the first.
        ASSERT_EQ(bmpxSetBitmapRegion(&bitmap, WORD(mask | (clear ? 0x8000 : 0))), 1u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(kitRegionContains(&bitmap, x, y), (x == y) != clear) << x << y;
    }
    EXPECT_EQ(bmpxSetBitmapRegion(&bitmap, WORD(mask | region(0, 0, 1, 1))), 0u) << "another size";
    kitFreeBitmap(&bitmap);
}

TEST_F(Bridge, DisplayRectangleKeepsTheAspectRatio) {
    // A popup without border or caption has a client area as large as the window, so the bitmap is
    // fitted into exactly 400 × 400.
    HWND window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    struct Case {
        int width, height;
        RECT destination;
    } cases[] = {{200, 100, {0, 0, 400, 200}}, {100, 200, {0, 0, 200, 400}}, {300, 300, {0, 0, 400, 400}},
                 {3, 2, {0, 0, 400, 267}}};
    for (const Case& c : cases) {
        // Size is enough for this calculation. No pixel data is allocated, so there is nothing to
        // free.
        KITBITMAP bitmap{};
        bitmap.width = c.width;
        bitmap.height = c.height;
        RECT source{}, destination{};
        // Here 0 is the result of a call that filled both rectangles, not a refusal. For 3 × 2 the
        // height is 400 × 2 / 3 = 266.67, rounded to 267.
        EXPECT_EQ(bmpxCalcDisplayRect(window, &bitmap, &source, &destination), 0u);
        EXPECT_EQ(source.right, c.width);
        EXPECT_EQ(source.bottom, c.height);
        EXPECT_EQ(destination.right, c.destination.right) << c.width << "x" << c.height;
        EXPECT_EQ(destination.bottom, c.destination.bottom) << c.width << "x" << c.height;
        EXPECT_EQ(bmpxCalcDisplayRect(window, &bitmap, nullptr, nullptr), 0u);
    }
    DestroyWindow(window);
}

TEST_F(Bridge, PaintsFittedIntoTheWindowWithItsPalette) {
    HWND window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 8, 6, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The canvas is made compatible with the screen, because a new memory context holds a
    // monochrome bitmap and would give a monochrome canvas.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 8, 6);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    const RECT all{0, 0, 8, 6};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // The black ground makes the two rows under the fitted picture recognisable as not painted.
    FillRect(dc, &all, black);
    DeleteObject(black);

    const std::vector<RGBQUAD> colours{{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {50, 100, 150, 0}};
    KITBITMAP bitmap = indexBitmap(4, 2, 8, colours, [](int x, int y) { return (x + y) % 4; });
    HPALETTE palette = bmpxGetPalette(dc, &bitmap);
    ASSERT_NE(palette, nullptr);
    // The resampling mode is switched on beforehand, so that the check after painting can tell
    // that the bit was taken out again.
    kitSetDisplayMode(KIT_DISPLAYMODE_RESAMPLE, KIT_DISPLAYMODE_RESAMPLE);
    ASSERT_EQ(bmpxDisplayBitmap(window, dc, palette, &bitmap, nullptr, nullptr), 1u);
    EXPECT_EQ(kitSetDisplayMode(0, 0) & KIT_DISPLAYMODE_RESAMPLE, 0u) << "painted by nearest pixel";
    // A 4 × 2 bitmap in an 8 × 6 client: 8 × 4 from the top left, each pixel 2 × 2.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Pixel (5, 3) belongs to bitmap pixel (2, 1), index 3, which is blue 50, green 100,
            // red 150. Blended neighbours would give other colours, so this also shows that no
            // smoothing took place.
            const RGBQUAD c = colours[size_t((x / 2 + y / 2) % 4)];
            const COLORREF expected = y < 4 ? RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) : RGB(0, 0, 0);
            EXPECT_EQ(GetPixel(dc, x, y), expected) << x << "," << y;
        }
    // The canvas has to be taken out of the device context first, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DeleteObject(palette);
    kitFreeBitmap(&bitmap);
    DestroyWindow(window);
}

}  // namespace
