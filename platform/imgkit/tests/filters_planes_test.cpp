// Colour separation and merge: RGB, CMY and CMYK exactly as numpy computes
// them, both ways; HSV as the engine's HSI conversion; HLS within 1 of
// Python's colorsys. And the underlay.
#include "filters_support.h"

#include <kpx/colour.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using kittest::Form;

// A width of 37 is no multiple of 4, so where lines are padded, code that took the width for the
// line length would read the wrong pixels.
constexpr int kPlaneWidth = 37, kPlaneHeight = 23;

// Up to four plane bitmaps with their owners, usable as output of a separation and then as input
// of a merge. `planes` points into the object's own `owners`, so a copy of the object would still
// point at the bitmaps of the first one.
struct Planes {
    kittest::BitmapOwner owners[4];
    KITBITMAP* planes[4] = {&owners[0].bitmap, &owners[1].bitmap, &owners[2].bitmap, &owners[3].bitmap};
    // Plane values interleaved: pixel by pixel, plane by plane.
    std::vector<uint8_t> interleaved(int count) const
    {
        std::vector<uint8_t> out;
        std::vector<std::vector<uint8_t>> values;
        for (int i = 0; i < count; ++i)
            values.push_back(kittest::valuesOf(owners[i].bitmap));
        // Gives the layout of a numpy array of height × width × count, which lets planes be
        // compared with a script's `out` or passed to one as `a`. `count` must be at least 1, and
        // each plane must hold as many values as the first, whose size sets the loop.
        for (size_t p = 0; p < values[0].size(); ++p)
            for (int i = 0; i < count; ++i)
                out.push_back(values[size_t(i)][p]);
        return out;
    }
};

// `planes` is the number of bitmaps the mode fills and also the size of the last axis of the
// script's `out`; the two must agree for the values to line up.
struct Mode {
    int mode;
    int planes;
    const char* name;
    std::string script;  // planes from the R, G, B colours `a`
    int tolerance;
};

// The scripts fix the order of the planes too: RGB comes out as blue, green, red, and HLS as hue,
// lightness, saturation. K does not reduce C, M and Y: the colour (200, 100, 50) gives 55, 155,
// 205 and K = 255 - 200 = 55. HLS is allowed 1 level because of rounding.
const Mode kModes[] = {
    {KIT_SEPARATE_RGB, 3, "RGB", "out = a[:, :, ::-1]", 0},
    {KIT_SEPARATE_CMY, 3, "CMY", "out = 255 - a", 0},
    {KIT_SEPARATE_CMYK, 4, "CMYK", "out = np.concatenate([255 - a, 255 - a.max(axis=2, keepdims=True)], axis=2)", 0},
    {KIT_SEPARATE_HLS, 3, "HLS",
     "import colorsys\n"
     "out = np.floor(np.apply_along_axis(lambda p: colorsys.rgb_to_hls(*(p / 255)), 2, a) * 255 + 0.5)",
     1},
};

TEST(KitPlanes, SeparationEqualsNumpyAndColorsys)
{
    for (Form form : {Form::Rgb, Form::BgrBottomUp, Form::Palette})
        for (const Mode& m : kModes) {
            SCOPED_TRACE(std::string(kittest::formName(form)) + ", " + m.name);
            kittest::BitmapOwner source;
            source.bitmap = kittest::makeFilterBitmap(form, kPlaneWidth, kPlaneHeight, 21);
            // Starts with empty bitmaps; the separation creates them, so their depth and order are
            // results to be checked.
            Planes planes;
            ASSERT_EQ(KIT_SUCCESS, kitColorSeparateBitmap(&source.bitmap, planes.planes, m.mode));
            for (int i = 0; i < m.planes; ++i) {
                EXPECT_EQ(8, planes.owners[i].bitmap.bitsPerPixel);
                EXPECT_EQ(KIT_ORDER_GRAY, planes.owners[i].bitmap.order);
            }
            const std::vector<uint8_t> theirs =
                kittest::pythonValues(kittest::rgbOf(source.bitmap), kPlaneWidth, kPlaneHeight, 3, m.script);
            EXPECT_EQ(0, kittest::countDifferences(planes.interleaved(m.planes), theirs, m.tolerance, m.planes,
                                                   kPlaneWidth));
        }
}

// HLS planes of 8 bits do not hold every colour; their merge is tested
// against colorsys below.
TEST(KitPlanes, MergingTheSeparatedPlanesGivesTheColoursBackExactly)
{
    // CMYK comes back exactly because K is the smallest of C, M and Y: taking the larger of each
    // ink and K returns the ink itself, and 255 minus it the colour.
    for (const Mode& m : kModes) {
        if (m.mode == KIT_SEPARATE_HLS)
            continue;
        SCOPED_TRACE(m.name);
        kittest::BitmapOwner source, merged;
        source.bitmap = kittest::makeFilterBitmap(Form::Rgb, kPlaneWidth, kPlaneHeight, 22);
        Planes planes;
        ASSERT_EQ(KIT_SUCCESS, kitColorSeparateBitmap(&source.bitmap, planes.planes, m.mode));
        ASSERT_EQ(KIT_SUCCESS, kitColorMergeBitmap(planes.planes, &merged.bitmap, m.mode));
        EXPECT_EQ(24, merged.bitmap.bitsPerPixel);
        // The merge makes its own bitmap in B, G, R order although the source was R, G, B, so the
        // two are compared as colours and not byte by byte.
        EXPECT_EQ(KIT_ORDER_BGR, merged.bitmap.order);
        EXPECT_EQ(kittest::rgbOf(source.bitmap), kittest::rgbOf(merged.bitmap));
    }
}

// Merging planes that no separation made: colorsys's hls_to_rgb, and K
// darkening where it exceeds the colour.
TEST(KitPlanes, MergeOfAnyPlanesEqualsNumpyAndColorsys)
{
    struct Merge {
        int mode;
        int planes;
        const char* name;
        std::string script;  // colours from the plane values `a`
    };
    // Here K can exceed an ink, which a separation never produces: C = 40 with K = 100 gives red
    // 255 - 100 = 155, while C = 120 with the same K gives 135.
    const Merge merges[] = {
        {KIT_SEPARATE_CMYK, 4, "CMYK", "out = 255 - np.maximum(a[:, :, :3], a[:, :, 3:])"},
        {KIT_SEPARATE_HLS, 3, "HLS",
         "import colorsys\n"
         "out = np.floor(np.apply_along_axis(lambda p: colorsys.hls_to_rgb(*(p / 255)), 2, a) * 255 + 0.5)"},
    };
    for (const Merge& m : merges) {
        SCOPED_TRACE(m.name);
        kittest::BitmapOwner merged;
        Planes planes;
        // Each plane is a gray bitmap of its own, made with a different last argument, so the
        // planes do not come from one common colour picture.
        for (int i = 0; i < m.planes; ++i)
            planes.owners[i].bitmap = kittest::makeFilterBitmap(Form::Gray, kPlaneWidth, kPlaneHeight, unsigned(30 + i));
        ASSERT_EQ(KIT_SUCCESS, kitColorMergeBitmap(planes.planes, &merged.bitmap, m.mode));
        const std::vector<uint8_t> theirs =
            kittest::pythonValues(planes.interleaved(m.planes), kPlaneWidth, kPlaneHeight, m.planes, m.script);
        EXPECT_EQ(0, kittest::countDifferences(kittest::rgbOf(merged.bitmap), theirs, 1, 3, kPlaneWidth));
    }
}

// HSV is the engine's HSI model 1, its hue of 768 steps as a byte.
TEST(KitPlanes, HsvPlanesAreTheEnginesHsiBothWays)
{
    kittest::BitmapOwner source, merged;
    source.bitmap = kittest::makeFilterBitmap(Form::Rgb, kPlaneWidth, kPlaneHeight, 23);
    Planes planes;
    ASSERT_EQ(KIT_SUCCESS, kitColorSeparateBitmap(&source.bitmap, planes.planes, KIT_SEPARATE_HSV));
    const std::vector<uint8_t> rgb = kittest::rgbOf(source.bitmap);
    const int count = kPlaneWidth * kPlaneHeight;
    std::vector<int32_t> hsi(size_t(count) * 3);
    // Distances between pixels are in bytes, 3 for the colours and 12 for three int32_t.
    ASSERT_TRUE(bufCvtRGBtoHSI(&rgb[0], &rgb[1], &rgb[2], 3, &hsi[0], &hsi[1], &hsi[2], 12, 12, 12, count));
    std::vector<uint8_t> expected;
    for (int p = 0; p < count; ++p) {
        const int32_t* v = &hsi[size_t(p) * 3];
        // The 768 hue steps are divided by 3 and rounded to a byte: 85 gives 28. The topmost step
        // 767 rounds to 256, which the remainder turns into 0, the same place on the circle.
        expected.insert(expected.end(), {uint8_t(int(v[0] / 3.0 + 0.5) % 256), uint8_t(v[1]), uint8_t(v[2])});
    }
    const std::vector<uint8_t> ours = planes.interleaved(3);
    EXPECT_EQ(0, kittest::countDifferences(ours, expected, 0, 3, kPlaneWidth));

    ASSERT_EQ(KIT_SUCCESS, kitColorMergeBitmap(planes.planes, &merged.bitmap, KIT_SEPARATE_HSV));
    std::vector<int32_t> back(size_t(count) * 3);
    // The merge is compared with the engine's conversion of the planes, not with the source,
    // because the byte has lost the finer hue steps: 85 was stored as 28 and comes back as 84.
    // Saturation and intensity pass unchanged.
    for (size_t i = 0; i < back.size(); ++i)
        back[i] = i % 3 == 0 ? 3 * ours[i] : ours[i];
    std::vector<uint8_t> engine(size_t(count) * 3);
    ASSERT_TRUE(bufCvtHSItoRGB(&back[0], &back[1], &back[2], 12, 12, 12, &engine[0], &engine[1], &engine[2], 3,
                               count));
    EXPECT_EQ(0, kittest::countDifferences(kittest::rgbOf(merged.bitmap), engine, 0, 3, kPlaneWidth));
}

TEST(KitPlanes, BadArgumentsAreRefused)
{
    kittest::BitmapOwner source, merged;
    source.bitmap = kittest::makeFilterBitmap(Form::Rgb, 8, 8, 1);
    Planes planes;
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitColorSeparateBitmap(&source.bitmap, planes.planes, 5));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitColorSeparateBitmap(&source.bitmap, nullptr, 0));
    // A missing plane in the middle, with valid pointers on either side.
    KITBITMAP* missing[3] = {planes.planes[0], nullptr, planes.planes[2]};
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitColorSeparateBitmap(&source.bitmap, missing, 0));
    // The first plane is still empty, so the pointers must be checked before a plane is created.
    EXPECT_EQ(nullptr, planes.owners[0].bitmap.data);
    // Planes of different sizes, or not of 8 bits, do not merge.
    ASSERT_EQ(KIT_SUCCESS, kitColorSeparateBitmap(&source.bitmap, planes.planes, KIT_SEPARATE_RGB));
    // Gray like the planes and one pixel wider than their 8 × 8, so the size alone is at fault.
    kittest::BitmapOwner other;
    other.bitmap = kittest::makeFilterBitmap(Form::Gray, 9, 8, 1);
    const KITBITMAP* uneven[3] = {planes.planes[0], &other.bitmap, planes.planes[2]};
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitColorMergeBitmap(uneven, &merged.bitmap, KIT_SEPARATE_RGB));
    // The source has the right size but 24 bits per pixel, so here the depth is what must be
    // refused.
    const KITBITMAP* colour[3] = {planes.planes[0], &source.bitmap, planes.planes[2]};
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitColorMergeBitmap(colour, &merged.bitmap, KIT_SEPARATE_RGB));
    EXPECT_EQ(nullptr, merged.bitmap.data);
}

TEST(KitUnderlay, MultipliesByTheUnderlayTiledOrStretched)
{
    kittest::BitmapOwner ink, paper;
    ink.bitmap = kittest::makeFilterBitmap(Form::Bgr, 8, 6, 3);
    // The paper is smaller than the ink and stored in the other channel order, so the product is
    // right only if channels are matched by colour and not by position.
    paper.bitmap = kittest::makeFilterBitmap(Form::Rgb, 3, 2, 4);
    const std::vector<uint8_t> before = kittest::rgbOf(ink.bitmap), under = kittest::rgbOf(paper.bitmap);
    for (DWORD flags : {DWORD(KIT_UNDERLAY_TILE), DWORD(0)}) {
        SCOPED_TRACE(flags ? "tiled" : "stretched");
        kittest::BitmapOwner result;
        // The underlay changes its first bitmap in place; a copy keeps `ink` unchanged for the
        // second mode and the white paper.
        ASSERT_EQ(KIT_SUCCESS, kitCopyBitmap(&result.bitmap, &ink.bitmap));
        ASSERT_EQ(KIT_SUCCESS, kitUnderlayBitmap(&result.bitmap, &paper.bitmap, flags));
        const std::vector<uint8_t> after = kittest::rgbOf(result.bitmap);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // Tiling repeats the 3 × 2 paper. Stretching takes the paper pixel under the
                // centre of each ink pixel, in whole numbers: (2x + 1) · 3 / 16 gives columns 0,
                // 0, 0, 1, 1, 2, 2, 2, and the rows are 0, 0, 0, 1, 1, 1.
                const int u = flags ? x % 3 : (2 * x + 1) * 3 / 16, v = flags ? y % 2 : (2 * y + 1) * 2 / 12;
                for (int c = 0; c < 3; ++c) {
                    const size_t i = size_t(y * 8 + x) * 3 + size_t(c);
                    const int paperValue = under[size_t(v * 3 + u) * 3 + size_t(c)];
                    // Paper of 255 acts as a factor of 1: ink 200 on paper 100 is 78.43, so 78.
                    EXPECT_EQ(int(std::floor(before[i] * paperValue / 255.0 + 0.5)), after[i]) << x << ", " << y;
                }
            }
    }
    // White paper changes nothing.
    kittest::BitmapOwner white, result;
    ASSERT_EQ(KIT_SUCCESS, kitCreateBitmap(&white.bitmap, KIT_MEMORY_CONVENTIONAL, 2, 2, 0, KIT_ORDER_GRAY, nullptr,
                                           KIT_TOP_LEFT));
    std::fill_n(white.bitmap.data, white.bitmap.dataSize, 255);
    ASSERT_EQ(KIT_SUCCESS, kitCopyBitmap(&result.bitmap, &ink.bitmap));
    ASSERT_EQ(KIT_SUCCESS, kitUnderlayBitmap(&result.bitmap, &white.bitmap, 0));
    EXPECT_EQ(before, kittest::rgbOf(result.bitmap));
    // A bitmap cannot be its own underlay.
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitUnderlayBitmap(&result.bitmap, &result.bitmap, 0));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitUnderlayBitmap(&result.bitmap, &white.bitmap, 2));
}

}  // namespace
