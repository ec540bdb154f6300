// Grey conversion, luminance, masks, bounding box, crop, copy and smoothing
// on image buffers, against NumPy and SciPy.
#include "image_fixtures.h"

#include <kpx/lut.h>
#include <pixutil/buffer_ops.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pixtest::bytesOf;
using pixtest::makeImage;
using pixtest::pixelsOf;
using pixtest::reference;
using pixtest::region;

// A repeatable pseudo-random byte of a position and a seed.
DWORD noise(int x, int y, int seed) {
    // The arithmetic is unsigned, so products that overflow wrap in a defined way and give the
    // same bytes on every run. That keeps the fixtures, and the reference results computed from
    // them, repeatable.
    DWORD h = DWORD(x) * 73856093u ^ DWORD(y) * 19349663u ^ DWORD(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return (h ^ (h >> 15)) & 0xFF;
}

// Three seeds give the channels independent values, with blue in the low byte, so a test that
// mixed up two channels would fail on most pixels.
DWORD noiseColour(int x, int y) { return noise(x, y, 1) | noise(x, y, 2) << 8 | noise(x, y, 3) << 16; }

// Brings the reference's 64-bit values to the type pixelsOf returns, so that whole images compare
// in one check.
std::vector<DWORD> asPixels(const std::vector<int64_t>& values) { return {values.begin(), values.end()}; }

class BufferOps : public pixtest::Buffers {};

TEST_F(BufferOps, GreyRulesOfOneColourPixel) {
    const WORD colour = makeImage(1, 1, 3, KPX_TYPE_RGB, [](int, int) { return 10 | 20 << 8 | 30 << 16; });
    // The pixel has red 30, green 20 and blue 10. No flag means the mean, 60 / 3 = 20, and the
    // flag that keeps bytes has no effect on a colour image, so it gives the mean as well.
    struct Case {
        DWORD flags;
        DWORD expected;
    } cases[] = {{BMPX_GRAY_RED, 30}, {BMPX_GRAY_GREEN, 20},        {BMPX_GRAY_BLUE, 10},
                 {BMPX_GRAY_MAX, 30}, {BMPX_GRAY_MIN, 10},          {0, 20},
                 {BMPX_GRAY_RED | BMPX_GRAY_BLUE, 30},  // the first flag decides
                 {BMPX_GRAY_KEEP_BYTES, 20}};
    const WORD grey = imgAlloc(1, 1, 1);
    for (const Case& c : cases) {
        ASSERT_EQ(bmpxConvertTo8BitGray(colour, grey, c.flags), 1u) << c.flags;
        EXPECT_EQ(bmpGetType(grey), KPX_TYPE_MONO);
        EXPECT_EQ(bmpReadPixel(grey, 0, 0, 1), c.expected) << c.flags;
    }
}

TEST_F(BufferOps, GreyRulesOfColourImagesAgreeWithNumpy) {
    const WORD colour = makeImage(23, 11, 3, KPX_TYPE_RGB, noiseColour);
    const auto expected = reference({"rgbgray", "23", "11"}, bytesOf(colour));
    ASSERT_EQ(expected.size(), 6u);
    // The order must match the six rows the reference returns for rgbgray, because rule and row
    // are paired by index.
    const DWORD rules[] = {BMPX_GRAY_RED, BMPX_GRAY_GREEN, BMPX_GRAY_BLUE, BMPX_GRAY_MAX, BMPX_GRAY_MIN, 0};
    const WORD grey = imgAlloc(1, 1, 1);
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_EQ(bmpxConvertTo8BitGray(colour, grey, rules[i]), 1u);
        EXPECT_EQ(pixelsOf(grey), asPixels(expected[i])) << rules[i];
    }
}

TEST_F(BufferOps, SixteenBitImagesByTheirRangeTheMapOrTheFullRange) {
    // The noise byte is stretched to values from 1000 to 3000. The map set below is narrower and
    // the full range far wider, so the three rules give different greys for the same image.
    const WORD wide = makeImage(17, 9, 2, KPX_TYPE_MONO, [](int x, int y) { return 1000 + (noise(x, y, 4) * 2000) / 255; });
    ASSERT_TRUE(bmpSetDisplayMap(wide, 1500, 2500, 0));
    EXPECT_EQ(bmpReadPixel(wide, 0, 0, 1) >= 1000, true);
    double low = 65535, high = 0;
    // Finds the range the conversion has to discover for itself, to hand it to the reference as
    // explicit limits.
    for (DWORD v : pixelsOf(wide)) low = std::min(low, double(v)), high = std::max(high, double(v));
    struct Case {
        // The flag for the conversion and the range the reference must use to arrive at the same
        // bytes.
        DWORD flags;
        int low, high;
    } cases[] = {{BMPX_GRAY_OWN_RANGE, int(low), int(high)}, {BMPX_GRAY_DISPLAY_MAP, 1500, 2500}, {0, 0, 65535}};
    const WORD grey = imgAlloc(1, 1, 1);
    for (const Case& c : cases) {
        const auto expected =
            reference({"wide", "17", "9", std::to_string(c.low), std::to_string(c.high)}, bytesOf(wide));
        ASSERT_EQ(bmpxConvertTo8BitGray(wide, grey, c.flags), 1u);
        EXPECT_EQ(pixelsOf(grey), asPixels(expected.at(0))) << c.flags;
    }
    // Values from 1000 to 3000 by their own range: 1000 is 0, 3000 is 255.
    const WORD span = makeImage(3, 1, 2, KPX_TYPE_MONO, [](int x, int) { return 1000 + 1000 * x; });
    ASSERT_EQ(bmpxConvertTo8BitGray(span, grey, BMPX_GRAY_OWN_RANGE), 1u);
    // The middle value 2000 lies at 127.5 and is rounded up to 128.
    EXPECT_EQ(pixelsOf(grey), (std::vector<DWORD>{0, 128, 255}));
    // A constant image has no range of its own: the full range.
    const WORD constant = makeImage(2, 2, 2, KPX_TYPE_MONO, [](int, int) { return 32768; });
    ASSERT_EQ(bmpxConvertTo8BitGray(constant, grey, BMPX_GRAY_OWN_RANGE), 1u);
    // A range of width 0 would mean a division by zero. Over the full range 32768 / 257 is
    // 127.502, which rounds to 128.
    EXPECT_EQ(pixelsOf(grey), (std::vector<DWORD>{128, 128, 128, 128}));
}

TEST_F(BufferOps, PaletteImagesByTheirTable) {
    const WORD palette = makeImage(4, 1, 1, KPX_TYPE_PALETTE, [](int x, int) { return 60 * x; });
    BYTE table[256 * 3];
    for (int i = 0; i < 256; ++i) table[3 * i] = BYTE(i), table[3 * i + 1] = BYTE(255 - i), table[3 * i + 2] = BYTE(i / 2);
    bmpWriteLUT(palette, 0, 256, table);
    // A second, independent version of the rules. Index 60 has the colour (60, 195, 30) with mean
    // 95 and maximum green; index 180 has (180, 75, 90) with mean 115 and maximum red, so the
    // extremes come from different channels.
    auto rule = [](int flags, int i) -> DWORD {
        const int r = i, g = 255 - i, b = i / 2;
        switch (flags) {
        case BMPX_GRAY_LUT_RED: return r;
        case BMPX_GRAY_LUT_GREEN: return g;
        case BMPX_GRAY_LUT_BLUE: return b;
        case BMPX_GRAY_LUT_MAX: return std::max({r, g, b});
        case BMPX_GRAY_LUT_MIN: return std::min({r, g, b});
        default: return (r + g + b) / 3;
        }
    };
    const WORD grey = imgAlloc(1, 1, 1);
    for (const int flags : {BMPX_GRAY_LUT_RED, BMPX_GRAY_LUT_GREEN, BMPX_GRAY_LUT_BLUE, BMPX_GRAY_LUT_MAX,
                            BMPX_GRAY_LUT_MIN, 0}) {
        ASSERT_EQ(bmpxConvertTo8BitGray(palette, grey, DWORD(flags)), 1u);
        EXPECT_EQ(bmpGetType(grey), KPX_TYPE_MONO);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(bmpReadPixel(grey, x, 0, 1), rule(flags, 60 * x)) << flags << " " << x;
    }
    // The bytes as they are: a copy, kind and table included.
    ASSERT_EQ(bmpxConvertTo8BitGray(palette, grey, BMPX_GRAY_KEEP_BYTES), 1u);
    // The result holds palette indices here and no grey levels, so a caller using this flag has to
    // look at the kind before it reads the bytes as greys.
    EXPECT_EQ(bmpGetType(grey), KPX_TYPE_PALETTE);
    EXPECT_EQ(pixelsOf(grey), pixelsOf(palette));
}

TEST_F(BufferOps, GreyConversionInPlaceKeepsPropertiesAndCountsTheInstance) {
    const WORD colour = makeImage(5, 3, 3, KPX_TYPE_RGB, [](int x, int) { return 30 * x; });
    imgSetName(colour, "stain");
    imgSetInstance(colour, 4);
    // Source and destination are one buffer, which shrinks from three bytes per pixel to one. The
    // fixture has values in blue alone, so pixel (4, 2) must become 30 × 4 = 120.
    ASSERT_EQ(bmpxConvertTo8BitGray(colour, colour, BMPX_GRAY_BLUE), 1u);
    EXPECT_EQ(bmpGetType(colour), KPX_TYPE_MONO);
    EXPECT_EQ(bmpGetDimension(colour, nullptr, nullptr), 1);
    EXPECT_EQ(bmpReadPixel(colour, 4, 2, 1), 120u);
    EXPECT_STREQ(imgGetName(colour), "stain");
    EXPECT_EQ(imgGetInstance(colour), 5);
    // One-byte mono images pass unchanged; onto themselves nothing happens.
    const WORD mono = makeImage(2, 2, 1, KPX_TYPE_MONO, [](int x, int y) { return x + 7 * y; });
    const WORD copy = imgAlloc(1, 1, 3);
    // The red flag has no meaning for a mono image and is ignored. The copy started with three
    // bytes per pixel and takes over the source's form.
    ASSERT_EQ(bmpxConvertTo8BitGray(mono, copy, BMPX_GRAY_RED), 1u);
    EXPECT_EQ(pixelsOf(copy), pixelsOf(mono));
    // Nothing to convert still counts as success, so callers need no special case for an image
    // that is grey already.
    EXPECT_EQ(bmpxConvertTo8BitGray(mono, mono, 0), 1u);
}

TEST_F(BufferOps, GreyConversionRefusals) {
    const WORD colour = makeImage(3, 3, 3, KPX_TYPE_RGB, [](int x, int) { return x; });
    const WORD empty = imgAlloc(3, 3, 1);
    bmpFree(empty);
    const WORD fourBytes = imgAlloc(3, 3, 4);
    const WORD busy = makeImage(2, 2, 1, KPX_TYPE_MONO, [](int, int) { return 9; });
    // Protection makes a buffer unusable as a destination; its pixels are checked at the end
    // together with those of the target.
    imgSetProtection(busy, TRUE);
    const WORD target = makeImage(2, 2, 1, KPX_TYPE_MONO, [](int, int) { return 5; });
    EXPECT_EQ(bmpxConvertTo8BitGray(empty, target, 0), 0u);
    EXPECT_EQ(bmpxConvertTo8BitGray(0xFFFF, target, 0), 0u);
    EXPECT_EQ(bmpxConvertTo8BitGray(fourBytes, target, 0), 0u);
    EXPECT_EQ(bmpxConvertTo8BitGray(colour, busy, 0), 0u);
    EXPECT_EQ(bmpxConvertTo8BitGray(colour, 0xFFFF, 0), 0u);
    // The first three calls had a valid destination and a bad source, so this shows that the
    // source is checked before the target is touched.
    EXPECT_EQ(pixelsOf(target), (std::vector<DWORD>(4, 5)));
    EXPECT_EQ(pixelsOf(busy), (std::vector<DWORD>(4, 9)));
}

TEST_F(BufferOps, LuminanceWeighsAllThreeColours) {
    // The weighted sum is cut off and not rounded: blue gives 20.91 and is expected as 20, red
    // gives 78.69 and is expected as 78. White must still reach 255.
    struct Case {
        DWORD pixel;  // B | G << 8 | R << 16
        DWORD expected;
    } cases[] = {{0x0000FF, 20},    // blue counts: 0.0820 × 255
                 {0xFF0000, 78},    // red: 0.3086 × 255
                 {0x00FF00, 155},   // green: 0.6094 × 255
                 {0xFFFFFF, 255},   // the weights add up to 1
                 {0x000000, 0}};
    const WORD luminance = imgAlloc(1, 1, 1);
    for (const Case& c : cases) {
        const WORD colour = makeImage(1, 1, 3, KPX_TYPE_RGB, [&](int, int) { return c.pixel; });
        ASSERT_EQ(bmpxConvertToLuminance(colour, luminance), 1u);
        EXPECT_EQ(bmpReadPixel(luminance, 0, 0, 1), c.expected) << std::hex << c.pixel;
        imgFree(colour);
    }
    const WORD colour = makeImage(19, 13, 3, KPX_TYPE_RGB, noiseColour);
    imgSetName(colour, "not copied");
    ASSERT_EQ(bmpxConvertToLuminance(colour, luminance), 1u);
    EXPECT_EQ(bmpGetType(luminance), KPX_TYPE_MONO);
    EXPECT_EQ(pixelsOf(luminance), asPixels(reference({"luminance", "19", "13"}, bytesOf(colour)).at(0)));
    // Unlike bmpxCopy, this conversion does not hand the source's name to the destination.
    EXPECT_STRNE(imgGetName(luminance), "not copied");

    const WORD mono = makeImage(2, 2, 1, KPX_TYPE_MONO, [](int, int) { return 1; });
    // Serves two refusals: as a protected destination, and as a source that is not a colour image.
    imgSetProtection(mono, TRUE);
    const std::vector<DWORD> before = pixelsOf(luminance);
    // Working in place is refused here, although bmpxConvertTo8BitGray allows it.
    EXPECT_EQ(bmpxConvertToLuminance(colour, colour), 0u);
    EXPECT_EQ(bmpxConvertToLuminance(colour, mono), 0u);
    EXPECT_EQ(bmpxConvertToLuminance(mono, luminance), 0u);
    EXPECT_EQ(bmpxConvertToLuminance(0xFFFF, luminance), 0u);
    EXPECT_EQ(pixelsOf(luminance), before);
}

TEST_F(BufferOps, MasksFromTheRegionAndAMaskSource) {
    const WORD source = makeImage(8, 6, 3, KPX_TYPE_RGB, noiseColour);
    const WORD area = region(2, 1, 6, 4);
    // As large as the region (5 × 4) but smaller than the source, so part of the region lies
    // beyond this buffer.
    const WORD limit = makeImage(5, 4, 1, KPX_TYPE_BINARY, [](int x, int y) { return (x + y) % 3 ? 255 : 0; });
    const WORD mask = imgAlloc(1, 1, 1);
    struct Case {
        const char* name;
        WORD maskSource;
        BOOL inverted;
    } cases[] = {{"region only", KPX_NO_BUFFER, FALSE}, {"mask source", limit, FALSE}, {"inverted", limit, TRUE}};
    for (const Case& c : cases) {
        ASSERT_EQ(bmpxAdjustMask(source | area, mask, c.maskSource, c.inverted), 1u) << c.name;
        EXPECT_EQ(bmpGetType(mask), KPX_TYPE_BINARY);
        WORD width = 0, height = 0;
        bmpGetDimension(mask, &width, &height);
        // The mask covers the whole source and not just the region, so it can be laid over the
        // image without an offset.
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x <= 6 && y >= 1 && y <= 4;
                bool set = inside;
                // The mask source is read at the image's coordinates, not counted from the corner
                // of the region. Pixels with x of 5 or 6, or y of 4, lie beyond it and stay 0 even
                // when inverted. Pixel (2, 1) has 3 % 3 = 0 there, so it is set in the inverted
                // case alone.
                if (inside && c.maskSource != KPX_NO_BUFFER)
                    set = x < 5 && y < 4 && (((x + y) % 3 != 0) != bool(c.inverted));
                ASSERT_EQ(bmpReadPixel(mask, x, y, 1), set ? 255u : 0u) << c.name << " " << x << "," << y;
            }
    }
    const WORD wide = imgAlloc(4, 4, 2);
    const std::vector<DWORD> before = pixelsOf(mask);
    // The mask is written at a new size and kind, so it may not be the buffer the region is taken
    // from.
    EXPECT_EQ(bmpxAdjustMask(source, source, KPX_NO_BUFFER, FALSE), 0u) << "the mask is the source";
    EXPECT_EQ(bmpxAdjustMask(source, mask, wide, FALSE), 0u) << "a mask source of two bytes";
    EXPECT_EQ(bmpxAdjustMask(source | region(20, 20, 30, 30), mask, KPX_NO_BUFFER, FALSE), 0u) << "outside";
    EXPECT_EQ(bmpxAdjustMask(0xFFFF, mask, KPX_NO_BUFFER, FALSE), 0u);
    EXPECT_EQ(bmpxAdjustMask(source, 0xFFFF, KPX_NO_BUFFER, FALSE), 0u);
    EXPECT_EQ(pixelsOf(mask), before);
}

TEST_F(BufferOps, BoundingBoxOfTheContent) {
    // A uniform 10-pixel frame around a 50 × 40 structure at (10, 10).
    const WORD framed = makeImage(70, 60, 1, KPX_TYPE_MONO, [](int x, int y) {
        return x >= 10 && x < 60 && y >= 10 && y < 50 ? 1 + noise(x, y, 5) % 200 : 7;
    });
    RECT box{};
    ASSERT_EQ(bmpxAutoROI(framed, &box), 1u);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    // Right and bottom are the last columns and rows with content, 10 + 50 − 1 = 59 and 10 + 40 −
    // 1 = 49. This differs from the usual Windows rectangle, whose right and bottom lie one
    // beyond.
    EXPECT_EQ(box.right, 59);
    EXPECT_EQ(box.bottom, 49);

    for (const int pixelSize : {1, 2, 3}) {
        const WORD image = makeImage(31, 17, pixelSize, pixelSize == 3 ? KPX_TYPE_RGB : KPX_TYPE_MONO, [](int x, int y) {
            // Content is scattered thinly over columns 5 to 21 and rows 3 to 8, so the true box
            // can be smaller than that frame. The reference works it out from the same bytes.
            return (x > 4 && x < 22 && y > 2 && y < 9 && noise(x, y, 6) > 200) ? noiseColour(x, y) & 0xFFFF : 0;
        });
        const auto expected = reference({"bbox", "31", "17", std::to_string(pixelSize)}, bytesOf(image)).at(0);
        ASSERT_EQ(bmpxAutoROI(image, &box), 1u) << pixelSize;
        EXPECT_EQ((std::vector<int64_t>{box.left, box.top, box.right, box.bottom}), expected) << pixelSize;
    }

    // A uniform image has no content: 0, the rectangle untouched.
    const WORD uniform = makeImage(12, 8, 1, KPX_TYPE_MONO, [](int, int) { return 42; });
    ASSERT_EQ(reference({"bbox", "12", "8", "1"}, bytesOf(uniform)).size(), 1u);
    // Four different values make any write to the rectangle visible.
    RECT untouched{1, 2, 3, 4};
    EXPECT_EQ(bmpxAutoROI(uniform, &untouched), 0u);
    EXPECT_EQ(untouched.left, 1);
    EXPECT_EQ(untouched.bottom, 4);
    const WORD empty = imgAlloc(3, 3, 1);
    bmpFree(empty);
    EXPECT_EQ(bmpxAutoROI(empty, &untouched), 0u);
    EXPECT_EQ(bmpxAutoROI(0xFFFF, nullptr), 0u);
    // The rectangle is optional, so the call can also serve as a plain test for whether an image
    // has content.
    EXPECT_EQ(bmpxAutoROI(framed, nullptr), 1u);
}

TEST_F(BufferOps, CropAndCopyOfAnArea) {
    const WORD source = makeImage(9, 7, 3, KPX_TYPE_RGB, noiseColour);
    imgSetName(source, "tissue");
    imgSetInstance(source, 11);
    const WORD area = region(2, 3, 6, 5);
    const std::vector<DWORD> inside = pixelsOf(source | area);

    // The crop comes in a newly allocated buffer whose number is returned; KPX_NO_BUFFER stands
    // for failure. The area from (2, 3) to (6, 5) gives 5 × 3 pixels.
    const WORD cropped = bmpxCropROI(source | area);
    ASSERT_NE(cropped, KPX_NO_BUFFER);
    WORD width = 0, height = 0;
    EXPECT_EQ(bmpGetDimension(cropped, &width, &height), 3);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(pixelsOf(cropped), inside);
    EXPECT_STREQ(imgGetName(cropped), "tissue");
    // The instance is taken over as it is and not counted up, as the conversions in place do.
    EXPECT_EQ(imgGetInstance(cropped), 11);
    EXPECT_EQ(bmpxCropROI(source), KPX_NO_BUFFER) << "no region";
    EXPECT_EQ(bmpxCropROI(source | region(20, 20, 30, 30)), KPX_NO_BUFFER) << "outside";
    EXPECT_EQ(bmpxCropROI(0xFFFF), KPX_NO_BUFFER);

    const WORD copy = imgAlloc(1, 1, 1);
    ASSERT_EQ(bmpxCopy(source | area, copy), 1u);
    EXPECT_EQ(pixelsOf(copy), inside);
    EXPECT_EQ(bmpGetType(copy), KPX_TYPE_RGB);
    EXPECT_STREQ(imgGetName(copy), "tissue");

    // Into the area of another image: as much as fits, its properties kept.
    const WORD target = makeImage(6, 6, 3, KPX_TYPE_RGB, [](int, int) { return 1; });
    imgSetName(target, "target");
    // The target area is 3 × 5 and the source area 5 × 3, so the part common to both is 3 × 3. The
    // last two rows of the target area keep their old value.
    ASSERT_EQ(bmpxCopy(source | area, target | region(3, 1, 5, 5)), 1u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool written = x >= 3 && y >= 1 && y <= 3;  // 3 of 5 columns, 3 rows
            // Both areas are aligned at their top left corners: target (3, 1) takes source (2, 3),
            // and target (5, 3) takes source (4, 5).
            const DWORD expected = written ? bmpReadPixel(source, 2 + x - 3, 3 + y - 1, 1) : 1;
            ASSERT_EQ(bmpReadPixel(target, x, y, 1), expected) << x << "," << y;
        }
    EXPECT_STREQ(imgGetName(target), "target");

    const WORD busy = makeImage(2, 2, 3, KPX_TYPE_RGB, [](int, int) { return 3; });
    imgSetProtection(busy, TRUE);
    const WORD mono = makeImage(6, 6, 1, KPX_TYPE_MONO, [](int, int) { return 4; });
    EXPECT_EQ(bmpxCopy(source, source | area), 0u) << "the same buffer";
    EXPECT_EQ(bmpxCopy(source, busy), 0u);
    // With a region the destination keeps its form, so the pixel sizes must agree. Without one it
    // is remade to fit the source, as the copy into a 1 × 1 buffer above shows.
    EXPECT_EQ(bmpxCopy(source, mono | region(0, 0, 1, 1)), 0u) << "another pixel size";
    EXPECT_EQ(bmpxCopy(source | region(20, 20, 30, 30), copy), 0u) << "outside";
    EXPECT_EQ(bmpxCopy(0xFFFF, copy), 0u);
    EXPECT_EQ(bmpxCopy(source, 0xFFFF), 0u);
    EXPECT_EQ(pixelsOf(busy), (std::vector<DWORD>(4, 3)));
    EXPECT_EQ(pixelsOf(mono), (std::vector<DWORD>(36, 4)));
    EXPECT_EQ(pixelsOf(copy), inside);
}

// The share of equal pixels and the largest difference of two images.
void expectNearlyEqual(const std::vector<DWORD>& actual, const std::vector<int64_t>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    size_t equal = 0;
    int64_t largest = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        // The pixel is widened to a signed type first. In DWORD arithmetic 4 − 5 would wrap to a
        // huge number in place of −1.
        const int64_t d = std::llabs(int64_t(actual[i]) - expected[i]);
        equal += d == 0;
        largest = std::max(largest, d);
    }
    // A value that lies at .5 exactly (the fits at the ends meet some) may
    // come out a hair above in one sum and a hair below in the other; the
    // column pass carries such a row value on.
    EXPECT_LE(largest, 1);
    // For the 24 × 16 image used below, at least 365 of the 384 pixels must agree exactly.
    EXPECT_GE(double(equal), 0.95 * double(actual.size()));
}

TEST_F(BufferOps, SmoothingAgreesWithSavitzkyGolayOnRowsThenColumns) {
    const WORD source = makeImage(24, 16, 1, KPX_TYPE_MONO, [](int x, int y) {
        // A slope with up to 63 of noise on top, capped at 255 because the far corner alone would
        // reach 8 × 23 + 5 × 15 = 259.
        return std::min<DWORD>(255, DWORD(8 * x + 5 * y) + noise(x, y, 7) / 4);
    });
    const WORD smooth = imgAlloc(1, 1, 1);
    // The envelope and the half width in the order bmpxSmoothImage takes them. The reference takes
    // the half width first, so the two calls below list them the other way round.
    struct Case {
        int envelope, half;
    } cases[] = {{0, 3}, {0, 5}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("envelope " + std::to_string(c.envelope) + ", half width " + std::to_string(c.half));
        ASSERT_EQ(bmpxSmoothImage(source, smooth, c.envelope, c.half), 1u);
        const auto expected = reference(
            {"smooth", "24", "16", std::to_string(c.half), std::to_string(c.envelope)}, bytesOf(source));
        expectNearlyEqual(pixelsOf(smooth), expected.at(0));
    }
    // Constant rows pass unchanged, and the quadratic fits keep a straight
    // slope down the columns.
    const WORD slope = makeImage(9, 9, 1, KPX_TYPE_MONO, [](int, int y) { return 10 + 25 * y; });
    // The largest value is 10 + 25 × 8 = 210, so no byte is capped and the slope must survive
    // exactly, first and last rows included.
    ASSERT_EQ(bmpxSmoothImage(slope, smooth, 0, 2), 1u);
    EXPECT_EQ(pixelsOf(smooth), pixelsOf(slope));
    const WORD flat = makeImage(7, 5, 2, KPX_TYPE_MONO, [](int, int) { return 60000; });
    ASSERT_EQ(bmpxSmoothImage(flat, smooth, 3, 2), 1u);
    EXPECT_EQ(pixelsOf(smooth), (std::vector<DWORD>(35, 60000)));
    // Two-byte values keep their range: a step up to 65535 stays within it.
    const WORD step = makeImage(12, 3, 2, KPX_TYPE_MONO, [](int x, int) { return x < 6 ? 0 : 65535; });
    ASSERT_EQ(bmpxSmoothImage(step, smooth, 0, 2), 1u);
    EXPECT_EQ(bmpGetDimension(smooth, nullptr, nullptr), 2);
    EXPECT_EQ(bmpReadPixel(smooth, 11, 1, 1), 65535u);
    EXPECT_EQ(bmpReadPixel(smooth, 0, 1, 1), 0u);
}

TEST_F(BufferOps, SmoothingRefusals) {
    const WORD source = makeImage(6, 6, 1, KPX_TYPE_MONO, [](int x, int) { return x; });
    const WORD colour = makeImage(6, 6, 3, KPX_TYPE_RGB, [](int x, int) { return x; });
    const WORD busy = makeImage(2, 2, 1, KPX_TYPE_MONO, [](int, int) { return 9; });
    imgSetProtection(busy, TRUE);
    const WORD target = makeImage(2, 2, 1, KPX_TYPE_MONO, [](int, int) { return 5; });
    EXPECT_EQ(bmpxSmoothImage(source, source, 0, 2), 0u);
    EXPECT_EQ(bmpxSmoothImage(source, busy, 0, 2), 0u);
    EXPECT_EQ(bmpxSmoothImage(colour, target, 0, 2), 0u);
    // A half width of 0 leaves no neighbours to fit and is refused, as is a negative envelope. An
    // envelope of 0 is a valid setting, used by the tests above.
    EXPECT_EQ(bmpxSmoothImage(source, target, 0, 0), 0u);
    EXPECT_EQ(bmpxSmoothImage(source, target, -1, 2), 0u);
    EXPECT_EQ(bmpxSmoothImage(0xFFFF, target, 0, 2), 0u);
    EXPECT_EQ(bmpxSmoothImage(source, 0xFFFF, 0, 2), 0u);
    // The target started as 2 × 2 and would have been resized to 6 × 6, so equal contents also
    // show that no refused call had begun to remake it.
    EXPECT_EQ(pixelsOf(target), (std::vector<DWORD>(4, 5)));
    EXPECT_EQ(pixelsOf(busy), (std::vector<DWORD>(4, 9)));
}

}  // namespace
