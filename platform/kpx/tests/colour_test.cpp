// Colour: the HSI model, sample conversions and conversions between kinds.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using kpxtest::Scoped;

// Restores the HSI model at the end of a test.
struct ModelGuard {
    // Setting a model returns the one in force before, so this line both saves the old model and
    // selects model 1. Tests that depend on a model declare a guard first.
    int saved = hsiSetModel(1);
    ~ModelGuard() { hsiSetModel(saved); }
};

struct Hsi {
    // Hue runs from 0 to 767, saturation and intensity from 0 to 255.
    LONG h, s, i;
};

Hsi toHsi(BYTE r, BYTE g, BYTE b)
{
    Hsi out{};
    // The byte inputs step by 1 and the LONG outputs by 4, because strides are given in bytes.
    EXPECT_TRUE(bufCvtRGBtoHSI(&r, &g, &b, 1, &out.h, &out.s, &out.i, 4, 4, 4, 1));
    return out;
}

TEST(KpxHsi, HuesOfTheHexagonAndGreys)
{
    ModelGuard guard;
    struct Case {
        BYTE r, g, b;
        LONG hue;
    };
    // The hue circle has 768 steps, 128 for each side of the hexagon. For (10, 20, 30) blue is
    // largest and the span is 20, so the hue is 512 + 128 × (10 - 20) / 20 = 448. A trace of blue
    // in red falls just below 0 and wraps to 767.
    const Case cases[] = {
        {255, 0, 0, 0},     {255, 255, 0, 128}, {0, 255, 0, 256}, {0, 255, 255, 384},
        {0, 0, 255, 512},   {255, 0, 255, 640}, {255, 128, 0, 64}, {255, 0, 1, 767},
        {128, 64, 64, 0},   {10, 20, 30, 448},
    };
    // Hue does not depend on the model, so one table of expected values serves both.
    for (int model : {1, 2}) {
        hsiSetModel(model);
        for (const Case& c : cases)
            EXPECT_EQ(c.hue, toHsi(c.r, c.g, c.b).h) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        // In a grey all channels are equal and the span is 0, which leaves hue undefined and would
        // mean dividing by zero. The conversion settles on hue 0 and saturation 0, with the grey
        // value as intensity.
        for (BYTE v : {BYTE(0), BYTE(1), BYTE(77), BYTE(255)}) {
            Hsi grey = toHsi(v, v, v);
            EXPECT_EQ(0, grey.h);
            EXPECT_EQ(0, grey.s);
            EXPECT_EQ(v, grey.i);
        }
    }
}

TEST(KpxHsi, SaturationAndIntensityOfBothModels)
{
    ModelGuard guard;
    hsiSetModel(1);
    Hsi red = toHsi(255, 0, 0);
    EXPECT_EQ(255, red.s);
    EXPECT_EQ(255, red.i);
    Hsi pale = toHsi(200, 100, 100);
    EXPECT_EQ(128, pale.s);  // 255 × 100 / 200 = 127.5
    EXPECT_EQ(200, pale.i);
    EXPECT_EQ(1, hsiSetModel(2));
    red = toHsi(255, 0, 0);
    EXPECT_EQ(255, red.s);
    // Model 2 takes the mean of the channels as intensity, 255 / 3 = 85, where model 1 takes the
    // largest.
    EXPECT_EQ(85, red.i);
    pale = toHsi(200, 100, 100);
    EXPECT_EQ(64, pale.s);  // 255 × (1 - 100 / 133.3)
    EXPECT_EQ(133, pale.i);
    // Unknown models return 0 and change nothing: the last call still reports 2 as the model in
    // force.
    EXPECT_EQ(0, hsiSetModel(3));
    EXPECT_EQ(0, hsiSetModel(0));
    EXPECT_EQ(2, hsiSetModel(1));
}

// Every colour of a fine grid there and back: within 1 of each channel in
// model 1, within 2 in model 2.
TEST(KpxHsi, RoundTripsOfBothModels)
{
    ModelGuard guard;
    std::vector<BYTE> r, g, b;
    // Steps of 3 and 5 both reach 255, so the full channel values belong to the grid of 1144832
    // colours.
    for (int rr = 0; rr < 256; rr += 3)
        for (int gg = 0; gg < 256; gg += 5)
            for (int bb = 0; bb < 256; bb += 1) {
                r.push_back(BYTE(rr));
                g.push_back(BYTE(gg));
                b.push_back(BYTE(bb));
            }
    int n = int(r.size());
    for (int model : {1, 2}) {
        hsiSetModel(model);
        // Hue, saturation and intensity lie side by side for each pixel, so the three pointers
        // start one LONG apart and step by 12 bytes.
        std::vector<LONG> hsi(3 * size_t(n));
        ASSERT_TRUE(bufCvtRGBtoHSI(r.data(), g.data(), b.data(), 1, hsi.data(), hsi.data() + 1, hsi.data() + 2, 12,
                                   12, 12, n));
        std::vector<BYTE> back(3 * size_t(n));
        ASSERT_TRUE(bufCvtHSItoRGB(hsi.data(), hsi.data() + 1, hsi.data() + 2, 12, 12, 12, back.data(),
                                   back.data() + 1, back.data() + 2, 3, n));
        int worst = 0;
        for (int k = 0; k < n; ++k) {
            const LONG* s = &hsi[3 * size_t(k)];
            // Hue must stay strictly below 768, since 768 would be red a second time, whereas 255
            // is a permitted value for the other two.
            ASSERT_TRUE(s[0] >= 0 && s[0] < 768 && s[1] >= 0 && s[1] <= 255 && s[2] >= 0 && s[2] <= 255);
            worst = std::max({worst, std::abs(back[3 * size_t(k)] - r[size_t(k)]),
                              std::abs(back[3 * size_t(k) + 1] - g[size_t(k)]),
                              std::abs(back[3 * size_t(k) + 2] - b[size_t(k)])});
        }
        EXPECT_LE(worst, model == 1 ? 1 : 2) << "model " << model;
    }
}

TEST(KpxHsi, SampleArraysInPlaceWithRepeatedValues)
{
    ModelGuard guard;
    // Bytes of 32-bit samples converted in place, as the colour programmes do.
    std::vector<LONG> samples = {255, 0, 0, 0, 255, 0};  // two pixels, R G B each
    // On a little-endian machine the first byte of a LONG is its lowest, so a sample of 0 to 255
    // can be read as a byte at offsets 0, 4 and 8 of each pixel.
    auto* bytes = reinterpret_cast<BYTE*>(samples.data());
    // Input and output share the same memory, so the three channels of a pixel must be read before
    // its results are stored.
    ASSERT_TRUE(bufCvtRGBtoHSI(bytes, bytes + 4, bytes + 8, 12, samples.data(), samples.data() + 1,
                               samples.data() + 2, 12, 12, 12, 2));
    EXPECT_EQ((std::vector<LONG>{0, 255, 255, 256, 255, 255}), samples);
    ASSERT_TRUE(bufCvtHSItoRGB(samples.data(), samples.data() + 1, samples.data() + 2, 12, 12, 12, bytes, bytes + 4,
                               bytes + 8, 12, 2));
    // The conversion back writes one byte per sample and leaves the upper three as they were. The
    // green pixel's hue of 256 leaves 0x100 behind, which this mask removes.
    for (LONG& v : samples)
        v &= 255;
    EXPECT_EQ((std::vector<LONG>{255, 0, 0, 0, 255, 0}), samples);
    // A ramp of hues with saturation and intensity repeated (stride 0).
    std::vector<LONG> hues = {0, 256, 512, 768 + 128, -128};
    // The single value serves every pixel through stride 0. Hues outside the circle wrap round:
    // 896 counts as 128, yellow, and -128 as 640, magenta.
    LONG full = 255;
    std::vector<COLORREF> colours(hues.size());
    auto* out = reinterpret_cast<BYTE*>(colours.data());
    ASSERT_TRUE(bufCvtHSItoRGB(hues.data(), &full, &full, 4, 0, 0, out, out + 1, out + 2, 4, int(hues.size())));
    EXPECT_EQ((std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                                     RGB(255, 0, 255)}),
              colours);
    // Out-of-range saturation and intensity are limited.
    LONG hue = 0, big = 1000, negative = -5;
    BYTE red = 1, green = 1, blue = 1;
    // Intensity -5 is limited to 0 and gives black. The colours start at 1, so the 0 checked below
    // must have been written.
    ASSERT_TRUE(bufCvtHSItoRGB(&hue, &big, &negative, 0, 0, 0, &red, &green, &blue, 0, 1));
    EXPECT_EQ(0, red);
    EXPECT_FALSE(bufCvtRGBtoHSI(nullptr, &red, &red, 1, &hue, &hue, &hue, 4, 4, 4, 1));
    EXPECT_FALSE(bufCvtHSItoRGB(&hue, &hue, &hue, 4, 4, 4, &red, &red, &red, 1, -1));
    // A count of 0 is valid and does nothing, unlike the negative count just above.
    EXPECT_TRUE(bufCvtRGBtoHSI(&red, &red, &red, 1, &hue, &hue, &hue, 4, 4, 4, 0));
}

TEST(KpxColour, RgbToHsiBufferAndBack)
{
    ModelGuard guard;
    Scoped rgb{imgAlloc(4, 3, 3)};
    auto bytes = kpxtest::makeImage(rgb, 4, 3, KPX_TYPE_RGB, 3, 7);
    Scoped hsi{92};
    ASSERT_TRUE(bmpRGBtoHSI(rgb, 92));
    EXPECT_EQ(KPX_TYPE_HSI, bmpGetType(92));
    EXPECT_EQ(4, bmpGetDimension(92, nullptr, nullptr));
    // Pixel (0, 0) as the sample conversion gives it.
    Hsi first = toHsi(bytes[2], bytes[1], bytes[0]);
    // A packed HSI pixel has the hue in its low 16 bits, as it can exceed 255, then saturation in
    // the third byte and intensity in the top one.
    DWORD p = bmpReadPixel(92, 0, 0, 1);
    EXPECT_EQ(first.h, LONG(p & 0xFFFF));
    EXPECT_EQ(first.s, LONG((p >> 16) & 0xFF));
    EXPECT_EQ(first.i, LONG(p >> 24));
    Scoped back{93};
    ASSERT_TRUE(bmpCvtToRGB(92, 93));
    auto again = kpxtest::readImage(93);
    ASSERT_EQ(bytes.size(), again.size());
    for (size_t k = 0; k < bytes.size(); ++k)
        EXPECT_LE(std::abs(int(bytes[k]) - int(again[k])), 1) << k;
    // Only RGB images go to HSI.
    Scoped grey{imgAlloc(2, 2, 1)};
    EXPECT_FALSE(bmpRGBtoHSI(grey, 94));
}

TEST(KpxColour, EveryKindToRgb)
{
    Scoped src{95};
    Scoped dst{96};
    // One-byte kinds through the table.
    for (int type : {KPX_TYPE_MONO, KPX_TYPE_BINARY, KPX_TYPE_PALETTE, KPX_TYPE_FFT}) {
        ASSERT_TRUE(bmpCreate(95, 2, 1, 8, type));
        BYTE colour[3] = {10, 20, 30};
        // Only entry 255 is changed. Pixel value 7 still goes through the grey ramp and comes out
        // as 0x070707.
        bmpWriteLUT(95, 255, 1, colour);
        bmpWritePixel(95, 0, 0, 255, 1);
        bmpWritePixel(95, 1, 0, 7, 1);
        ASSERT_TRUE(bmpCvtToRGB(95, 96)) << type;
        EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(96));
        EXPECT_EQ(0x0A141Eu, bmpReadPixel(96, 0, 0, 1)) << type;
        EXPECT_EQ(0x070707u, bmpReadPixel(96, 1, 0, 1)) << type;
    }
    // Two bytes through the display map, then the table.
    ASSERT_TRUE(bmpCreate(95, 3, 1, 16, KPX_TYPE_MONO));
    // The map stretches 1000 to 3000 over 0 to 255, so the middle value 2000 gives 127.5 and is
    // rounded to 128.
    bmpSetDisplayMap(95, 1000, 3000, 0);
    for (int x = 0; x < 3; ++x)
        bmpWritePixel(95, x, 0, DWORD(1000 * (x + 1)), 1);
    ASSERT_TRUE(bmpCvtToRGB(95, 96));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 128, 128, 128, 255, 255, 255}), kpxtest::readImage(96));
    // Four-byte FFT images from their smallest to their largest value.
    ASSERT_TRUE(bmpCreate(95, 3, 1, 32, KPX_TYPE_FFT));
    bmpWritePixel(95, 0, 0, 100000, 1);
    bmpWritePixel(95, 1, 0, 150000, 1);
    bmpWritePixel(95, 2, 0, 200000, 1);
    ASSERT_TRUE(bmpCvtToRGB(95, 96));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 128, 128, 128, 255, 255, 255}), kpxtest::readImage(96));
    // RGB of four bytes loses its fourth.
    ASSERT_TRUE(bmpCreate(95, 1, 1, 32, KPX_TYPE_RGB));
    bmpWritePixel(95, 0, 0, 0xFF112233, 1);
    // Source and destination are the same buffer, so the four-byte pixels have to be read before
    // the three-byte image takes their place.
    ASSERT_TRUE(bmpCvtToRGB(95, 95));
    EXPECT_EQ(3, bmpGetDimension(95, nullptr, nullptr));
    EXPECT_EQ(0x112233u, bmpReadPixel(95, 0, 0, 1));
    EXPECT_FALSE(bmpCvtToRGB(200, 96));
    EXPECT_FALSE(bmpCvtToRGB(95, KPX_NO_BUFFER));
}

// A three-byte colour image comes over as it is, written straight into
// whatever the destination held; its region alone when it has one.
TEST(KpxColour, ColourImagesToRgbAreCopiedIntoAnyDestination)
{
    Scoped src{98};
    const auto bytes = kpxtest::makeImage(98, 6, 4, KPX_TYPE_RGB, 3, 7);
    Scoped dst{99};
    // The destination starts out missing, then as a one-byte image and then as a colour image of
    // the same size; the result must not depend on which.
    for (int held : {0, 1, 3}) {
        imgFree(99);
        if (held != 0) kpxtest::makeImage(99, 6, 4, held == 3 ? KPX_TYPE_RGB : KPX_TYPE_MONO, held, 8);
        ASSERT_TRUE(bmpCvtToRGB(98, 99)) << held;
        EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(99)) << held;
        EXPECT_EQ(bytes, kpxtest::readImage(99)) << held;
    }
    const WORD selector = imroiAlloc(0, 0);
    // The edges are inclusive: columns 1 to 4 and rows 2 to 3, so the result is 4 by 2 pixels and
    // not the full 6 by 4.
    const RECT area{1, 2, 4, 3};
    ASSERT_TRUE(bmpSetROI(selector, &area));
    ASSERT_TRUE(bmpCvtToRGB(WORD(selector | 98), 99));
    std::vector<uint8_t> part;
    // For row 2 the bytes run from (12 + 1) × 3 = 39 up to but not including 51, which is four
    // pixels of three bytes.
    for (int y = 2; y <= 3; ++y)
        part.insert(part.end(), bytes.begin() + (y * 6 + 1) * 3, bytes.begin() + (y * 6 + 5) * 3);
    EXPECT_EQ(part, kpxtest::readImage(99));
    imroiFree(selector);
}

TEST(KpxColour, ColourToGreyAndSixteenToEightBits)
{
    Scoped rgb{imgAlloc(3, 1, 3)};
    bmpWritePixel(rgb, 0, 0, 0x010203, 1);   // sum 6
    bmpWritePixel(rgb, 1, 0, 0xFFFFFF, 1);   // 765
    bmpWritePixel(rgb, 2, 0, 0x000001, 1);   // 1: 0.33 → 0
    Scoped grey{97};
    // The last argument divides the sum of the channels: 6 / 3 gives 2 and 765 / 3 gives 255.
    ASSERT_TRUE(bmpColorToGray(rgb, 97, 1, 0, 0, 3.0));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(97));
    EXPECT_EQ((std::vector<uint8_t>{2, 255, 0}), kpxtest::readImage(97));
    ASSERT_TRUE(bmpColorToGray(rgb, 97, 1, 0, 0, 1.0));  // limited to 255
    EXPECT_EQ((std::vector<uint8_t>{6, 255, 1}), kpxtest::readImage(97));
    ASSERT_TRUE(bmpColorToGray(rgb, 97, 1, 0, 0, 0.0));  // counts as 3
    EXPECT_EQ(2u, bmpReadPixel(97, 0, 0, 1));
    EXPECT_FALSE(bmpColorToGray(rgb, 97, 2, 0, 0, 3.0));
    EXPECT_FALSE(bmpColorToGray(97, 98, 1, 0, 0, 3.0));  // not colour

    Scoped wide{imgAlloc(3, 1, 2)};
    bmpSetType(wide, KPX_TYPE_PALETTE);
    // The range 0 to 510 halves the values: 255 gives 127.5, rounded to 128, and 60000 lies above
    // the range and is limited to 255.
    bmpSetDisplayMap(wide, 0, 510, 0);
    bmpWritePixel(wide, 1, 0, 255, 1);
    bmpWritePixel(wide, 2, 0, 60000, 1);
    BYTE blue[3] = {0, 0, 255};
    // The colour sits at entry 128, where the middle pixel ends up. Reading it back from the
    // result shows that the table travels with the image.
    bmpWriteLUT(wide, 128, 1, blue);
    Scoped narrow{98};
    ASSERT_TRUE(imgCvtTo8Bit(wide, 98));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(98));
    EXPECT_EQ(1, bmpGetDimension(98, nullptr, nullptr));
    EXPECT_EQ((std::vector<uint8_t>{0, 128, 255}), kpxtest::readImage(98));
    BYTE got[3] = {};
    bmpReadLUT(98, 128, 1, got);
    EXPECT_EQ(255, got[2]);
    // In place; one-byte images are copied; colour is refused.
    ASSERT_TRUE(imgCvtTo8Bit(wide, wide));
    EXPECT_EQ(1, bmpGetDimension(wide, nullptr, nullptr));
    // The buffer became a one-byte image in the call before, so this one takes the copying path
    // onto itself.
    ASSERT_TRUE(imgCvtTo8Bit(wide, wide));
    EXPECT_FALSE(imgCvtTo8Bit(rgb, 98));
}

}  // namespace
