// Blending and resizing of image buffers.
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <pixutil/blend.h>
#include <pixutil/zoom.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

namespace {

// A buffer of the size and pixel size, filled by f(x, y).
template <typename F>
WORD makeImage(int width, int height, int pixelSize, F f) {
    const WORD b = imgAlloc(width, height, pixelSize);
    // 0xFFFF is the answer of a failed allocation. ASSERT_NE cannot be used here, because its bare
    // return does not compile in a function that returns a value.
    EXPECT_NE(b, 0xFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmpWritePixel(b, x, y, DWORD(f(x, y)), 1);
    return b;
}

// A request by size alone: both zoom factors are marked as not given. The call writes the source
// size and the factors it used back into the record, so a test needs a fresh one for each
// independent zoom.
tagBMPX_ZOOMINFO zoomTo(DWORD width, DWORD height, DWORD keepRatio = 0) {
    return tagBMPX_ZOOMINFO{0, 0, width, height, BMPX_ZOOM_NOT_GIVEN, BMPX_ZOOM_NOT_GIVEN, keepRatio, 0, 0};
}

class BlendZoom : public ::testing::Test {
protected:
    void TearDown() override {
        // Empties buffers 1 to 254 after each test, which is why the tests leave their images
        // behind.
        for (WORD b = 1; b < 255; ++b) imgFree(b);
    }
};

TEST_F(BlendZoom, BlendWeightsTheFirstSource) {
    const WORD a = makeImage(8, 4, 1, [](int x, int) { return 200 - x; });
    const WORD b = makeImage(10, 6, 1, [](int, int) { return 0; });
    const WORD d = imgAlloc(2, 2, 1);
    struct Case {
        DWORD weight;
        int expected;  // at x = 0
    } cases[] = {{0, 0}, {33, 66}, {66, 132}, {100, 200}};
    // At x = 0 the sources hold 200 and 0, so the result is 200 * weight / 100: 33 gives 66. The
    // values divide evenly and leave rounding out of it. The destination starts at 2 by 2 and must
    // take the common size, 8 by 4.
    for (const Case& c : cases) {
        ASSERT_NE(bmpxBlendImages(a, b, d, c.weight), 0u) << c.weight;
        WORD w = 0, h = 0;
        bmpGetDimension(d, &w, &h);
        EXPECT_EQ(w, 8);  // the smaller of the two
        EXPECT_EQ(h, 4);
        EXPECT_EQ(int(bmpReadPixel(d, 0, 0, 1)), c.expected) << c.weight;
    }
}

TEST_F(BlendZoom, BlendRefusesWithoutTouchingAnything) {
    const WORD a = makeImage(4, 4, 1, [](int, int) { return 10; });
    const WORD b = makeImage(4, 4, 1, [](int, int) { return 20; });
    const WORD colour = makeImage(4, 4, 3, [](int, int) { return 0x102030; });
    const WORD wide = makeImage(4, 4, 2, [](int, int) { return 1000; });
    const WORD empty = imgAlloc(4, 4, 1);
    bmpFree(empty);
    EXPECT_EQ(bmpxBlendImages(a, b, a, 50), 0u);
    EXPECT_EQ(bmpxBlendImages(a, b, b, 50), 0u);
    // Both sources are read back, since a refusal that came after the first write would already
    // have changed them.
    EXPECT_EQ(bmpReadPixel(a, 0, 0, 1), 10u);
    EXPECT_EQ(bmpReadPixel(b, 0, 0, 1), 20u);
    const WORD d = imgAlloc(4, 4, 1);
    EXPECT_EQ(bmpxBlendImages(a, colour, d, 50), 0u);
    EXPECT_EQ(bmpxBlendImages(a, wide, d, 50), 0u);
    EXPECT_EQ(bmpxBlendImages(a, empty, d, 50), 0u);
}

TEST_F(BlendZoom, BlendsSixteenBitAndColourPixels) {
    const WORD a = makeImage(3, 3, 2, [](int, int) { return 40000; });
    const WORD b = makeImage(3, 3, 2, [](int, int) { return 20000; });
    const WORD d = imgAlloc(3, 3, 1);
    ASSERT_NE(bmpxBlendImages(a, b, d, 25), 0u);
    // 40000 * 25 / 100 + 20000 * 75 / 100 = 10000 + 15000. The destination began with one byte per
    // pixel and has to become 16-bit to hold this.
    EXPECT_EQ(bmpReadPixel(d, 1, 1, 1), 25000u);
    const WORD c1 = makeImage(3, 3, 3, [](int, int) { return 0x00FF0000; });
    const WORD c2 = makeImage(3, 3, 3, [](int, int) { return 0x000000FF; });
    ASSERT_NE(bmpxBlendImages(c1, c2, d, 50), 0u);
    // Each channel is blended separately: 255 * 50 / 100 = 127.5, rounded up to 128 or 0x80 in the
    // two outer channels, while the middle one stays 0. The same destination now changes from
    // 16-bit to colour.
    EXPECT_EQ(bmpReadPixel(d, 2, 2, 1), 0x00800080u);
}

TEST_F(BlendZoom, ZoomToAGivenSizeScalesTheCalibration) {
    const WORD s = makeImage(20, 10, 1, [](int x, int) { return x * 10; });
    imgSetScaleX(s, 2.0);
    imgSetScaleY(s, 3.0);
    // Taken before the zoom, because the destination's instance is expected to be one above the
    // source's.
    const LONG instance = imgGetInstance(s);
    const WORD d = imgAlloc(2, 2, 1);
    tagBMPX_ZOOMINFO info = zoomTo(10, 5);
    ASSERT_EQ(bmpxZoomImage(s, d, &info), 1u);
    WORD w = 0, h = 0;
    bmpGetDimension(d, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 5);
    // Half as many pixels cover the same extent, so each stands for twice as much: 2.0 becomes 4.0
    // and 3.0 becomes 6.0.
    EXPECT_DOUBLE_EQ(imgGetScaleX(d), 4.0);
    EXPECT_DOUBLE_EQ(imgGetScaleY(d), 6.0);
    EXPECT_EQ(imgGetInstance(d), instance + 1);
    EXPECT_EQ(info.sourceWidth, 20u);
    EXPECT_DOUBLE_EQ(info.zoomX, 0.5);
}

TEST_F(BlendZoom, ZoomOntoItselfMatchesZoomIntoAnother) {
    const WORD s = makeImage(16, 12, 1, [](int x, int y) { return (x * 13 + y * 7) & 255; });
    const WORD other = imgAlloc(2, 2, 1);
    tagBMPX_ZOOMINFO info = zoomTo(24, 18);
    info.interpolation = 1;
    // The zoom into another buffer has to come first, as the one onto itself replaces the source
    // pixels.
    ASSERT_EQ(bmpxZoomImage(s, other, &info), 1u);
    const LONG instance = imgGetInstance(s);
    tagBMPX_ZOOMINFO again = zoomTo(24, 18);
    again.interpolation = 1;
    ASSERT_EQ(bmpxZoomImage(s, s, &again), 1u);
    EXPECT_EQ(imgGetInstance(s), instance + 1);
    // Pixel by pixel equality shows that no pixel was read after it had been overwritten.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(bmpReadPixel(s, x, y, 1), bmpReadPixel(other, x, y, 1)) << x << "," << y;
}

// Keep ratio with both sizes given: the side edited last in the saved
// settings leads.
TEST_F(BlendZoom, KeptRatioFollowsTheSavedLastField) {
    // The wish is always 100 by 100 for a 200 by 150 source. With the width leading, the height
    // becomes 100 * 150 / 200 = 75; with the height leading, the width becomes 100 * 200 / 150 =
    // 133.3, cut to 133. The last number of the saved text is what decides.
    struct Case {
        const char* saved;
        WORD width, height;
    } cases[] = {{"0,200,150,1.0,1.0,1,1703", 100, 75}, {"0,200,150,1.0,1.0,1,1706", 100, 75},
                 {"0,200,150,1.0,1.0,1,1702", 133, 100}, {"0,200,150,1.0,1.0,1,1707", 133, 100}};
    const WORD s = makeImage(200, 150, 1, [](int, int) { return 7; });
    for (const Case& c : cases) {
        // Written before each call, since the zoom takes the leading side from the profile and not
        // from its record.
        appWriteProfileString("System", "ZoomAffin", c.saved, 3);
        const WORD d = imgAlloc(2, 2, 1);
        tagBMPX_ZOOMINFO info = zoomTo(100, 100, 1);
        ASSERT_EQ(bmpxZoomImage(s, d, &info), 1u) << c.saved;
        WORD w = 0, h = 0;
        bmpGetDimension(d, &w, &h);
        EXPECT_EQ(w, c.width) << c.saved;
        EXPECT_EQ(h, c.height) << c.saved;
        imgFree(d);
    }
}

TEST_F(BlendZoom, IncompleteWishesAndDefaults) {
    const WORD s = makeImage(30, 20, 1, [](int, int) { return 1; });
    const WORD d = imgAlloc(2, 2, 1);
    tagBMPX_ZOOMINFO oneSize = zoomTo(15, BMPX_ZOOM_NOT_GIVEN_SIZE);
    // One size without the other is refused when no ratio is to be kept.
    EXPECT_EQ(bmpxZoomImage(s, d, &oneSize), 0u);
    tagBMPX_ZOOMINFO nothing = zoomTo(BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_NOT_GIVEN_SIZE);
    nothing.interpolation = BMPX_ZOOM_NOT_GIVEN_SIZE;
    // With nothing given at all the zoom falls back to the source's own size, factor 1 and no
    // interpolation, and the record reports these values.
    ASSERT_EQ(bmpxZoomImage(s, d, &nothing), 1u);
    EXPECT_EQ(nothing.destinationWidth, 30u);
    EXPECT_EQ(nothing.destinationHeight, 20u);
    EXPECT_DOUBLE_EQ(nothing.zoomX, 1.0);
    EXPECT_EQ(nothing.interpolation, 0u);
}

TEST_F(BlendZoom, PaletteImagesAreNeverInterpolatedWithFlag8) {
    const WORD palette = makeImage(4, 4, 1, [](int x, int) { return x < 2 ? 0 : 200; });
    // The pixels of both images are the same; only the type differs, so any difference in the
    // outcome comes from it.
    bmpSetType(palette, 0x600);
    const WORD grey = makeImage(4, 4, 1, [](int x, int) { return x < 2 ? 0 : 200; });
    for (WORD s : {palette, grey}) {
        const WORD d = imgAlloc(2, 2, 1);
        tagBMPX_ZOOMINFO info = zoomTo(8, 8);
        info.interpolation = 1;
        info.flags = BMPX_ZOOM_NO_PALETTE_INTERPOLATION;
        ASSERT_EQ(bmpxZoomImage(s, d, &info), 1u);
        // The interpolation actually used is written back: the request for 1 is turned to 0 for
        // the palette image only.
        EXPECT_EQ(info.interpolation, s == palette ? 0u : 1u);
        // Source columns 0 and 1 hold 0, columns 2 and 3 hold 200, so at twice the width the edge
        // falls at column 4. A mixed value such as 100 would be a palette index that occurs
        // nowhere in the source.
        const DWORD middle = bmpReadPixel(d, 4, 0, 1);  // between the two halves
        if (s == palette)
            EXPECT_TRUE(middle == 0 || middle == 200) << middle;
        imgFree(d);
    }
}

TEST_F(BlendZoom, RegionDestinationOfAnotherKindFailsUntouched) {
    const WORD s = makeImage(8, 8, 1, [](int, int) { return 9; });
    const WORD d = makeImage(8, 8, 3, [](int, int) { return 0x010203; });
    const WORD region = imroiAlloc(0, 0);
    const RECT r{1, 1, 4, 4};
    bmpSetROI(region, &r);
    tagBMPX_ZOOMINFO info = zoomTo(4, 4);
    // The region number is combined with the buffer number in one argument. A one-byte source
    // cannot go into part of a colour image, and the call must fail without converting the whole
    // destination.
    EXPECT_EQ(bmpxZoomImage(s, DWORD(d | region), &info), 0u);
    // Pixel 2, 2 lies inside the region, where a write would have landed.
    EXPECT_EQ(bmpReadPixel(d, 2, 2, 1), 0x010203u);
    // Freed by hand, because TearDown releases image buffers only.
    imroiFree(region);
}

}  // namespace
