// The colour operations against numpy (and colorsys for the hue) on the
// colours of every form of bitmap; neutral values, bad arguments, noise.
#include "filters_support.h"

#include <imgkit/region.h>
#include <kpx/colour.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using kittest::Form;

// One comparison of the first test. `run` changes a bitmap in place, `script` computes the wanted
// colours from the ones read before that change, and `tolerance` is the difference per value that
// the comparison lets pass, 0 where both sides must agree exactly.
struct ColourCase {
    std::string name;
    std::function<int(KITBITMAP*)> run;
    std::string script;  // Python making `out` from the R, G, B colours `a`
    int tolerance;
};

// Appended to scripts whose last line leaves real numbers in `out`; the leading newline ends that
// line. Halves go up, so 126.5 becomes 127, where numpy's own round would take the even 126. The
// clip matters for formulas that overshoot, such as the histogram contrast, which pushes dark
// values below 0 and bright ones above 255.
const std::string kRound = "\nout = np.clip(np.floor(out + 0.5), 0, 255)";

// A Python script making `out` by a call of engine_hsi.py.
std::string engineHsi(const std::string& call)
{
    // Puts the tests' directory first on Python's search path so that the import finds
    // engine_hsi.py. The script uses `sys` without importing it, so pythonValues has to supply
    // that name along with `np` and `a`. `call` is pasted straight after the module's name and
    // must be a complete function call, such as "hue(a, 90)".
    return "sys.path.insert(0, '" + (orvtest::sourceDir() / "platform/imgkit/tests").string() +
           "')\nimport engine_hsi\nout = engine_hsi." + call;
}

// Builds the table anew on each call. Scripts work on whole arrays of height × width × 3, so an
// axis of 2 runs over the channels of a pixel and axes 0 and 1 over the picture, as the statistics
// of stretch, equalise and histogram contrast need.
std::vector<ColourCase> colourCases()
{
    // Amounts are in thousandths: contrast -400 keeps 600/1000 of the distance from 127.5, so 200
    // becomes 127.5 + 72.5 · 0.6 = 171. Posterize rounds to the nearest multiple of its step: with
    // 40, 100 gives 120 and 250 gives 240. Hue 90 is checked twice, exactly against engine_hsi and
    // within 2 against colorsys, where it is a quarter turn. Equalise leaves a channel holding a
    // single value alone, since n - c0 would be 0 there.
    return {
        {"invert", kitInvertBitmap, "out = 255 - a", 0},
        {"gamma 250", [](KITBITMAP* b) { return kitGammaCorrectBitmap(b, 250); },
         "out = 255 * (a / 255) ** (100 / 250)" + kRound, 1},
        {"intensity 300", [](KITBITMAP* b) { return kitChangeBitmapIntensity(b, 300); },
         engineHsi("intensity(a, 300)"), 0},
        {"intensity -450", [](KITBITMAP* b) { return kitChangeBitmapIntensity(b, -450); },
         engineHsi("intensity(a, -450)"), 0},
        {"contrast -400", [](KITBITMAP* b) { return kitChangeBitmapContrast(b, -400); },
         "out = 127.5 + (a - 127.5) * 600 / 1000" + kRound, 0},
        {"solarize 100", [](KITBITMAP* b) { return kitSolarizeBitmap(b, 100); },
         "out = np.where(a >= 100, 255 - a, a)", 0},
        {"posterize 40", [](KITBITMAP* b) { return kitPosterizeBitmap(b, 40); },
         "out = np.minimum(255, 40 * np.floor(a / 40 + 0.5))", 0},
        {"saturation 500", [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, 500); },
         engineHsi("saturation(a, 500)"), 0},
        {"saturation -300", [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, -300); },
         engineHsi("saturation(a, -300)"), 0},
        {"saturation -1000", [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, -1000); },
         "out = np.repeat(a.max(axis=2, keepdims=True), 3, axis=2)", 0},
        {"hue 90", [](KITBITMAP* b) { return kitChangeBitmapHue(b, 90); }, engineHsi("hue(a, 90)"), 0},
        {"hue 90 as colorsys turns it", [](KITBITMAP* b) { return kitChangeBitmapHue(b, 90); },
         "import colorsys\n"
         "turn = lambda p: colorsys.hsv_to_rgb((colorsys.rgb_to_hsv(*(p / 255))[0] + 0.25) % 1.0, "
         "*colorsys.rgb_to_hsv(*(p / 255))[1:])\n"
         "out = np.apply_along_axis(turn, 2, a) * 255" + kRound,
         2},
        {"hue -5", [](KITBITMAP* b) { return kitChangeBitmapHue(b, -5); }, engineHsi("hue(a, -5)"), 0},
        {"hue 725", [](KITBITMAP* b) { return kitChangeBitmapHue(b, 725); }, engineHsi("hue(a, 725)"), 0},
        {"stretch", kitStretchIntensityBitmap,
         "lo = a.min(axis=(0, 1))\nhi = a.max(axis=(0, 1))\n"
         "out = np.where(hi > lo, (a - lo) * 255 / np.maximum(hi - lo, 1), a)" + kRound,
         0},
        {"equalise", kitHistoEqualizeBitmap,
         "out = np.empty_like(a)\n"
         "for c in range(3):\n"
         "    counts = np.bincount(a[:, :, c].ravel(), minlength=256)\n"
         "    cdf = np.cumsum(counts)\n"
         "    c0 = counts[counts > 0][0]\n"
         "    n = cdf[-1]\n"
         "    out[:, :, c] = a[:, :, c] if n == c0 else np.floor(255 * (cdf[a[:, :, c]] - c0) / (n - c0) + 0.5)",
         0},
        {"histogram contrast 500", [](KITBITMAP* b) { return kitHistoContrastBitmap(b, 500); },
         "m = a.mean(axis=(0, 1))\nout = m + (a - m) * 1.5" + kRound, 1},
    };
}

// Stored orders, row directions and pixel kinds that the colour operations must treat alike. Both
// the numpy comparison and the neutral values run over this list, so a form added here is tested
// in both.
const Form kColourForms[] = {Form::Rgb, Form::BgrBottomUp, Form::Gray, Form::Palette};

// Runs each case on each form. Both sides are read as R, G, B colours, so one script serves for
// gray and palette bitmaps as well as for the two channel orders.
TEST(KitFilters, ColourOperationsEqualNumpyOnTheColoursOfEveryForm)
{
    constexpr int kWidth = 40, kHeight = 30;
    for (Form form : kColourForms) {
        for (const ColourCase& c : colourCases()) {
            SCOPED_TRACE(std::string(kittest::formName(form)) + ", " + c.name);
            kittest::BitmapOwner owner;
            // A fresh bitmap for each case, because `run` works in place and a second operation
            // would otherwise start from the result of the first.
            owner.bitmap = kittest::makeFilterBitmap(form, kWidth, kHeight, 5);
            // Read before `run`, which overwrites the pixels or the palette these colours come
            // from.
            const std::vector<uint8_t> before = kittest::rgbOf(owner.bitmap);
            ASSERT_EQ(KIT_SUCCESS, c.run(&owner.bitmap));
            const std::vector<uint8_t> theirs = kittest::pythonValues(before, kWidth, kHeight, 3, c.script);
            EXPECT_EQ(0, kittest::countDifferences(kittest::rgbOf(owner.bitmap), theirs, c.tolerance, 3, kWidth));
        }
    }
}

// Hue, saturation and intensity agree with the engine's own conversions to
// HSI and back (model 1), the component changed between the two.
TEST(KitFilters, HsiChangesGoThroughTheEnginesModel)
{
    struct Case {
        const char* name;
        std::function<int(KITBITMAP*)> run;
        std::function<void(int32_t&, int32_t&, int32_t&)> change;
    };
    // Scales a component by thousandths, rounds halves up and keeps it in 0 to 255: 153 changed by
    // 250 is 191.25, so 191, while 200 changed by 600 is 320 and stops at 255.
    auto scaled = [](int32_t v, int change) {
        return std::clamp(int32_t(std::floor(v * (1000 + change) / 1000.0 + 0.5)), 0, 255);
    };
    // Degrees become steps of a 768-step circle with the fraction dropped. The hue is not wrapped
    // here: 700 + 85 gives 785 and 100 - 213 gives -113, so the conversion back must accept hues
    // outside 0 to 767. Only `h` may leave its range this way; `s` and `i` go through `scaled`.
    const Case cases[] = {
        {"hue 40", [](KITBITMAP* b) { return kitChangeBitmapHue(b, 40); },
         [](int32_t& h, int32_t&, int32_t&) { h += 85; }},  // 40 · 768 / 360 = 85.33
        {"hue -100", [](KITBITMAP* b) { return kitChangeBitmapHue(b, -100); },
         [](int32_t& h, int32_t&, int32_t&) { h -= 213; }},  // 213.33
        {"saturation 250", [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, 250); },
         [&](int32_t&, int32_t& s, int32_t&) { s = scaled(s, 250); }},
        {"intensity 600", [](KITBITMAP* b) { return kitChangeBitmapIntensity(b, 600); },
         [&](int32_t&, int32_t&, int32_t& i) { i = scaled(i, 600); }},
    };
    // The model is a setting of the engine rather than an argument of the conversions, so it has
    // to be chosen before the first of them. The call returns the model in force until now, kept
    // for the end of the test.
    const int previousModel = hsiSetModel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner owner;
        owner.bitmap = kittest::makeFilterBitmap(Form::Bgr, 24, 16, 11);
        // Holds the source colours first and serves as input of the conversion to HSI; the
        // conversion back then overwrites it with the wanted result.
        std::vector<uint8_t> expected = kittest::rgbOf(owner.bitmap);
        const int count = int(expected.size() / 3);
        std::vector<int32_t> hsi(expected.size());
        // The numbers after the pointers are distances in bytes from one pixel to the next: 3 for
        // packed R, G, B bytes, and 12 for three int32_t of 4 bytes each. The HSI values are
        // therefore interleaved too, H at every third element.
        ASSERT_TRUE(bufCvtRGBtoHSI(&expected[0], &expected[1], &expected[2], 3, &hsi[0], &hsi[1], &hsi[2], 12, 12,
                                   12, count));
        // Steps by whole pixels, so hsi[k] is a hue and the two elements after it are that pixel's
        // saturation and intensity.
        for (size_t k = 0; k < hsi.size(); k += 3)
            c.change(hsi[k], hsi[k + 1], hsi[k + 2]);
        ASSERT_TRUE(bufCvtHSItoRGB(&hsi[0], &hsi[1], &hsi[2], 12, 12, 12, &expected[0], &expected[1], &expected[2], 3,
                                   count));
        // The bitmap itself is untouched until here, since the conversions worked on a copy of its
        // colours. The comparison allows no difference, so the library must round exactly as
        // `scaled` and the two conversions do.
        ASSERT_EQ(KIT_SUCCESS, c.run(&owner.bitmap));
        EXPECT_EQ(0, kittest::countDifferences(kittest::rgbOf(owner.bitmap), expected, 0, 3, 24));
    }
    hsiSetModel(previousModel);
}

// Brightening a colour whose largest channel reaches 255 keeps its hue
// rather than clipping each channel on its own (which turns orange to
// yellow).
TEST(KitFilters, IntensityKeepsTheHueOfABrightColour)
{
    kittest::BitmapOwner owner;
    ASSERT_EQ(KIT_SUCCESS, kitCreateBitmap(&owner.bitmap, KIT_MEMORY_CONVENTIONAL, 1, 1, 24, KIT_ORDER_RGB, nullptr,
                                           KIT_TOP_LEFT));
    // Scaling by 1.3 channel by channel would give 325, 260 and 130, clipped to (255, 255, 130), a
    // yellow. Scaling the intensity and converting back keeps the proportions between the channels
    // instead.
    owner.bitmap.data[0] = 250, owner.bitmap.data[1] = 200, owner.bitmap.data[2] = 100;
    ASSERT_EQ(KIT_SUCCESS, kitChangeBitmapIntensity(&owner.bitmap, 300));
    // I = 250 → 255; S = 153 and H = 85 stay: (255, 204, 102).
    EXPECT_EQ((std::vector<uint8_t>{255, 204, 102}), kittest::rgbOf(owner.bitmap));
}

// The statistics count only the region, and only the region changes.
TEST(KitFilters, StretchCountsAndChangesOnlyTheRegion)
{
    kittest::BitmapOwner owner;
    owner.bitmap = kittest::makeFilterBitmap(Form::Bgr, 20, 10, 9);
    // One byte for each of the 20 × 10 pixels, row by row without padding; 1 marks a pixel as
    // inside.
    std::vector<uint8_t> region(200, 0);
    // Every third pixel is inside. Multiples of 3 alternate between even and odd, so both blue
    // values set below occur in the region.
    for (int i = 0; i < 200; i += 3)
        region[size_t(i)] = 1;
    // The offset uses bytesPerLine for the row, since a stored line may be longer than its pixels;
    // blue is the first byte of a pixel in this form. Pixel 3 is odd and gets 60, pixel 6 is even
    // and gets 50.
    for (int i = 0; i < 200; ++i)  // inside: blue 50 or 60
        if (region[size_t(i)])
            owner.bitmap.data[size_t(i / 20) * size_t(owner.bitmap.bytesPerLine) + size_t(i % 20) * 3] =
                uint8_t(50 + 10 * (i % 2));
    const std::vector<uint8_t> before = kittest::valuesOf(owner.bitmap);
    owner.bitmap.region = region.data();
    // The result is kept and checked after the region is cleared. An assertion that left the test
    // earlier would leave the bitmap pointing into `region`, which is destroyed before `owner`.
    const int result = kitStretchIntensityBitmap(&owner.bitmap);
    owner.bitmap.region = nullptr;
    ASSERT_EQ(KIT_SUCCESS, result);
    const std::vector<uint8_t> after = kittest::valuesOf(owner.bitmap);
    // With 50 as the lowest and 60 as the highest blue inside, the stretch gives exactly 0 and
    // 255. A lower or higher blue counted from outside would move these ends. Only the first value
    // of each pixel, the blue, is compared.
    for (int i = 0; i < 200; ++i) {
        if (region[size_t(i)])
            EXPECT_EQ(i % 2 ? 255 : 0, after[size_t(i) * 3]) << "pixel " << i;
        else
            EXPECT_EQ(before[size_t(i) * 3], after[size_t(i) * 3]) << "pixel " << i;
    }
}

TEST(KitFilters, NeutralValuesChangeNothing)
{
    // Values at which each formula becomes the identity: a full turn of the hue, an exponent of
    // 100/100, a threshold above the largest value 255, a step or a size of 1, a depth of 0. They
    // must succeed, not be refused as useless.
    const std::pair<const char*, std::function<int(KITBITMAP*)>> neutral[] = {
        {"hue 0", [](KITBITMAP* b) { return kitChangeBitmapHue(b, 0); }},
        {"hue 360", [](KITBITMAP* b) { return kitChangeBitmapHue(b, 360); }},
        {"saturation 0", [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, 0); }},
        {"intensity 0", [](KITBITMAP* b) { return kitChangeBitmapIntensity(b, 0); }},
        {"contrast 0", [](KITBITMAP* b) { return kitChangeBitmapContrast(b, 0); }},
        {"histogram contrast 0", [](KITBITMAP* b) { return kitHistoContrastBitmap(b, 0); }},
        {"gamma 100", [](KITBITMAP* b) { return kitGammaCorrectBitmap(b, 100); }},
        {"solarize 256", [](KITBITMAP* b) { return kitSolarizeBitmap(b, 256); }},
        {"posterize 1", [](KITBITMAP* b) { return kitPosterizeBitmap(b, 1); }},
        {"sharpen 0", [](KITBITMAP* b) { return kitSharpenBitmap(b, 0); }},
        {"average 1", [](KITBITMAP* b) { return kitAverageFilterBitmap(b, 1); }},
        {"median 1", [](KITBITMAP* b) { return kitMedianFilterBitmap(b, 1); }},
        {"minimum 1", [](KITBITMAP* b) { return kitMinFilterBitmap(b, 1); }},
        {"oilify 1", [](KITBITMAP* b) { return kitOilifyBitmap(b, 1); }},
        {"mosaic 1", [](KITBITMAP* b) { return kitMosaicBitmap(b, 1); }},
        {"emboss depth 0", [](KITBITMAP* b) { return kitEmbossBitmap(b, 3, 0); }},
        {"noise depth 0", [](KITBITMAP* b) { return kitAddNoiseBitmap(b, 0, KIT_NOISE_ALL); }},
    };
    for (Form form : kColourForms)
        for (const auto& [name, run] : neutral) {
            SCOPED_TRACE(std::string(kittest::formName(form)) + ", " + name);
            kittest::BitmapOwner owner;
            owner.bitmap = kittest::makeFilterBitmap(form, 33, 21, 4);
            // Compares colours rather than stored bytes, so for a palette bitmap the test speaks
            // of what the pixels show, not of their indexes.
            const std::vector<uint8_t> before = kittest::rgbOf(owner.bitmap);
            ASSERT_EQ(KIT_SUCCESS, run(&owner.bitmap));
            EXPECT_EQ(before, kittest::rgbOf(owner.bitmap));
        }
}

TEST(KitFilters, BadArgumentsAreRefusedAndChangeNothing)
{
    // Several values lie one step past an end that is accepted: saturation takes -1000, checked
    // against numpy above, but not -1001, and sizes start at 1, so 0 is refused.
    const std::pair<const char*, std::function<int(KITBITMAP*)>> bad[] = {
        {"saturation -1001", [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, -1001); }},
        {"intensity 1001", [](KITBITMAP* b) { return kitChangeBitmapIntensity(b, 1001); }},
        {"contrast -2000", [](KITBITMAP* b) { return kitChangeBitmapContrast(b, -2000); }},
        {"histogram contrast 1001", [](KITBITMAP* b) { return kitHistoContrastBitmap(b, 1001); }},
        {"gamma 0", [](KITBITMAP* b) { return kitGammaCorrectBitmap(b, 0); }},
        {"posterize 0", [](KITBITMAP* b) { return kitPosterizeBitmap(b, 0); }},
        {"sharpen 1001", [](KITBITMAP* b) { return kitSharpenBitmap(b, 1001); }},
        {"average 0", [](KITBITMAP* b) { return kitAverageFilterBitmap(b, 0); }},
        {"median 1024", [](KITBITMAP* b) { return kitMedianFilterBitmap(b, 1024); }},
        {"minimum -3", [](KITBITMAP* b) { return kitMinFilterBitmap(b, -3); }},
        {"oilify 0", [](KITBITMAP* b) { return kitOilifyBitmap(b, 0); }},
        {"mosaic 0", [](KITBITMAP* b) { return kitMosaicBitmap(b, 0); }},
        {"emboss depth 1001", [](KITBITMAP* b) { return kitEmbossBitmap(b, 0, 1001); }},
        {"noise channel 4", [](KITBITMAP* b) { return kitAddNoiseBitmap(b, 100, 4); }},
        {"noise depth -1", [](KITBITMAP* b) { return kitAddNoiseBitmap(b, -1, 0); }},
        {"halftone flag 2", [](KITBITMAP* b) { return kitHalftoneBitmap(b, 2); }},
    };
    for (const auto& [name, run] : bad) {
        SCOPED_TRACE(name);
        kittest::BitmapOwner owner;
        owner.bitmap = kittest::makeFilterBitmap(Form::Bgr, 12, 9, 2);
        // Takes the stored values, so an operation that begins to write before it has checked its
        // arguments is caught even though it returns the right error.
        const std::vector<uint8_t> before = kittest::valuesOf(owner.bitmap);
        EXPECT_EQ(KIT_ERR_BAD_PARAMETER, run(&owner.bitmap));
        EXPECT_EQ(before, kittest::valuesOf(owner.bitmap));
    }
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitInvertBitmap(nullptr));
    // A zeroed structure has no pixels and must be refused like a null pointer.
    KITBITMAP empty{};
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitInvertBitmap(&empty));
    // Sets up a bitmap of 4 bits per pixel, a depth the median filter does not accept even with
    // valid pixel data.
    kittest::BitmapOwner fourBits;
    ASSERT_EQ(KIT_SUCCESS, kitCreateBitmap(&fourBits.bitmap, KIT_MEMORY_CONVENTIONAL, 8, 8, 4, KIT_ORDER_BGR,
                                           nullptr, KIT_TOP_LEFT));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitMedianFilterBitmap(&fourBits.bitmap, 3));
}

// A palette shared by the pixels inside and outside cannot change for the
// inside alone.
TEST(KitFilters, ColourOperationsRefuseAPaletteBitmapWithARegion)
{
    kittest::BitmapOwner owner;
    owner.bitmap = kittest::makeFilterBitmap(Form::Palette, 10, 10, 1);
    // Marks every pixel as inside. The operations must refuse even then, so what counts is that a
    // region is set, not how much it covers.
    std::vector<uint8_t> region(100, 1);
    const std::vector<uint8_t> before = kittest::rgbOf(owner.bitmap);
    owner.bitmap.region = region.data();
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitInvertBitmap(&owner.bitmap));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitHistoEqualizeBitmap(&owner.bitmap));
    owner.bitmap.region = nullptr;
    EXPECT_EQ(before, kittest::rgbOf(owner.bitmap));
}

// Depth 200 of 1000 allows a change of 255 · 200 / 1000 = 51 levels either way.
TEST(KitFilters, NoiseReachesOnlyItsChannelWithinItsDepth)
{
    for (Form form : {Form::Rgb, Form::Bgr}) {
        SCOPED_TRACE(kittest::formName(form));
        kittest::BitmapOwner owner;
        owner.bitmap = kittest::makeFilterBitmap(form, 64, 64, 8);
        const std::vector<uint8_t> before = kittest::rgbOf(owner.bitmap);
        ASSERT_EQ(KIT_SUCCESS, kitAddNoiseBitmap(&owner.bitmap, 200, KIT_NOISE_GREEN));
        const std::vector<uint8_t> after = kittest::rgbOf(owner.bitmap);
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const int difference = int(after[i]) - int(before[i]);
            // The colours are read in R, G, B order whatever the bitmap stores, so index 1 of each
            // three is green for both forms. Red and blue must not move at all.
            if (i % 3 != 1) {
                EXPECT_EQ(0, difference) << "value " << i;
            }
            EXPECT_LE(std::abs(difference), 51) << "value " << i;
            changed += difference != 0;
        }
        // Without a lower bound, a call that adds no noise would pass the checks above. More than
        // 2,048 of the 4,096 greens must differ; noise may be 0 or be clipped at 0 or 255, so not
        // all of them can be expected to.
        EXPECT_GT(changed, 64 * 64 / 2);
    }
}

}  // namespace
