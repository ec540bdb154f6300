// The kit filters of filter records, and their names.
#include <imgkit/filters.h>
#include <pixutil/channels.h>
#include <pixutil/frame.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "channel_images.h"

// Named after the file: the tests are compiled in unity batches.
namespace kit_filters_test {

using channel_images::makeBitmap;
using channel_images::numpy;
using channel_images::Pixels;
using channel_images::randomPixels;
using channel_images::readBitmap;

// The record's result on a bitmap of the pixels.
Pixels filtered(const Pixels& p, const BMPX_FILTER_RECORD& record)
{
    // Filters work in place, so each call gets a new bitmap and the caller's pixels stay usable
    // for the next comparison.
    KITBITMAP b = makeBitmap(p);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // After a failure the bitmap is still read and freed.
    EXPECT_EQ(bmpxExecuteFilter(&b, &record), TRUE) << record.id;
    Pixels result = readBitmap(b);
    kitFreeBitmap(&b);
    return result;
}

// The kit operation's result, called directly.
Pixels direct(const Pixels& p, const std::function<int(KITBITMAP*)>& operation)
{
    // The same steps as in filtered(), so that two results can differ only through the operation.
    // The kit reports KIT_SUCCESS where the record call answers TRUE.
    KITBITMAP b = makeBitmap(p);
    EXPECT_EQ(operation(&b), KIT_SUCCESS);
    Pixels result = readBitmap(b);
    kitFreeBitmap(&b);
    return result;
}

TEST(KitFilters, NamesAreTheLibraryTexts)
{
    // The order is that of the filter ids, as the loop below pairs them by position.
    const char* names[] = {"Hue",     "Saturation",   "Intensity",      "Contrast", "Gamma",   "Sharpen",
                           "Solarize", "Oilify",      "Posterize",      "Mosaic",   "Remove Noise",
                           "Average", "Histo-Contrast", "Emboss",       "Noisify",  "Histo-Equalize",
                           "Stretch Intensity", "Invert"};
    // Ids count from 1 while the array counts from 0: id 1 is text 161 and names[0], id 18 is text
    // 178 and names[17].
    for (UINT id = 1; id <= 18; ++id) EXPECT_STREQ(bmpxLoadString(160 + id), names[id - 1]) << id;
}

TEST(KitFilters, EachIdRunsItsKitOperation)
{
    const Pixels p = randomPixels(9, 7, 3, 11);
    struct Case {
        // The values go into the record, and the operation repeats them as literals in the kit's
        // own argument order. Change both together.
        DWORD id;
        double value1, value2;
        std::function<int(KITBITMAP*)> operation;
    } cases[] = {
        {1, 40, 0, [](KITBITMAP* b) { return kitChangeBitmapHue(b, 40); }},
        {2, -300, 0, [](KITBITMAP* b) { return kitChangeBitmapSaturation(b, -300); }},
        {3, 250, 0, [](KITBITMAP* b) { return kitChangeBitmapIntensity(b, 250); }},
        {4, 300, 0, [](KITBITMAP* b) { return kitChangeBitmapContrast(b, 300); }},
        {5, 180, 0, [](KITBITMAP* b) { return kitGammaCorrectBitmap(b, 180); }},
        {6, 500, 0, [](KITBITMAP* b) { return kitSharpenBitmap(b, 500); }},
        {7, 128, 0, [](KITBITMAP* b) { return kitSolarizeBitmap(b, 128); }},
        {8, 3, 0, [](KITBITMAP* b) { return kitOilifyBitmap(b, 3); }},
        {9, 40, 0, [](KITBITMAP* b) { return kitPosterizeBitmap(b, 40); }},
        {10, 2, 0, [](KITBITMAP* b) { return kitMosaicBitmap(b, 2); }},
        {11, 3, 0, [](KITBITMAP* b) { return kitMedianFilterBitmap(b, 3); }},
        {12, 3, 0, [](KITBITMAP* b) { return kitAverageFilterBitmap(b, 3); }},
        {13, 400, 0, [](KITBITMAP* b) { return kitHistoContrastBitmap(b, 400); }},
        // Emboss: the direction is the second value, the depth the first.
        {14, 700, 2, [](KITBITMAP* b) { return kitEmbossBitmap(b, 2, 700); }},
        {15, 300, KIT_NOISE_GREEN, [](KITBITMAP* b) { return kitAddNoiseBitmap(b, 300, KIT_NOISE_GREEN); }},
        {16, 0, 0, [](KITBITMAP* b) { return kitHistoEqualizeBitmap(b); }},
        {17, 0, 0, [](KITBITMAP* b) { return kitStretchIntensityBitmap(b); }},
        {18, 0, 0, [](KITBITMAP* b) { return kitInvertBitmap(b); }},
    };
    for (const Case& c : cases) {
        // Both sides start from the same pixels. For the noise case this also needs the kit to add
        // the same noise on each run.
        const Pixels expected = direct(p, c.operation);
        // Without this check, a filter that does nothing would pass whenever the kit call also
        // left the pixels alone.
        EXPECT_NE(expected.bytes, p.bytes) << "the case must change the pixels: " << c.id;
        // The record takes its id last, after the two values, unlike Case.
        EXPECT_EQ(filtered(p, BMPX_FILTER_RECORD{c.value1, c.value2, c.id}).bytes, expected.bytes) << c.id;
    }
}

TEST(KitFilters, OtherIdsFailWithoutChangingTheBitmap)
{
    const Pixels p = randomPixels(5, 4, 3, 12);
    // The neighbours of the valid range 1 to 18, and the largest DWORD, which would be -1 if read
    // as signed.
    for (DWORD id : {0u, 19u, 0xFFFFFFFFu}) {
        KITBITMAP b = makeBitmap(p);
        const BMPX_FILTER_RECORD record{3, 3, id};
        EXPECT_EQ(bmpxExecuteFilter(&b, &record), FALSE) << id;
        EXPECT_EQ(readBitmap(b).bytes, p.bytes) << id;
        kitFreeBitmap(&b);
    }
    // A valid record, so the failures with it below must come from the bitmap: first a null
    // pointer, then a zeroed structure without pixels.
    const BMPX_FILTER_RECORD invert{0, 0, BMPX_FILTER_INVERT};
    EXPECT_EQ(bmpxExecuteFilter(nullptr, &invert), FALSE);
    KITBITMAP empty{};
    EXPECT_EQ(bmpxExecuteFilter(&empty, nullptr), FALSE);
    EXPECT_EQ(bmpxExecuteFilter(&empty, &invert), FALSE);
}

TEST(KitFilters, ValuesAreTruncatedTowardZero)
{
    const Pixels p = randomPixels(32, 32, 3, 13);
    // The reference for a whole number: the kit is called directly, with no double involved.
    auto intensity = [&](int change) {
        return direct(p, [change](KITBITMAP* b) { return kitChangeBitmapIntensity(b, change); }).bytes;
    };
    struct Case {
        double value;
        // -2.9 also tells truncation from rounding down: truncation gives -2, while floor would
        // give -3 like rounding to nearest.
        int truncated, rounded;
    } cases[] = {{2.9, 2, 3}, {-2.9, -2, -3}, {3.99, 3, 4}};
    for (const Case& c : cases) {
        const auto result = filtered(p, BMPX_FILTER_RECORD{c.value, 0, BMPX_FILTER_INTENSITY}).bytes;
        EXPECT_EQ(result, intensity(c.truncated)) << c.value;
        // Shows that the neighbouring whole number gives other pixels here, so the match above is
        // no coincidence.
        EXPECT_NE(result, intensity(c.rounded)) << c.value;
    }
    // Values beyond the integers saturate rather than wrap: a huge intensity
    // gain is refused by the kit, not turned into a decrease.
    KITBITMAP b = makeBitmap(p);
    const BMPX_FILTER_RECORD huge{1e300, 0, BMPX_FILTER_INTENSITY};
    EXPECT_EQ(bmpxExecuteFilter(&b, &huge), FALSE);
    kitFreeBitmap(&b);
}

// Grey and colour pixels through the record, and scipy's or numpy's
// answer for the same pixels.
TEST(KitFilters, AgreeWithScipyAndNumpy)
{
    // The mean of the n x n square, edges repeated, rounded half up.
    auto mean = [](int n) {
        // The integer form of floor(s / n² + 1/2): for n = 4 a sum of 8 gives (16 + 16) // 32 = 1,
        // so an exact half goes up. The kernel's depth of 1 keeps the channels apart, and int64
        // keeps the sums from overflowing bytes.
        return "from scipy import ndimage\nn = " + std::to_string(n) +
               "\ns = ndimage.correlate(a.astype(np.int64), np.ones((n, n, 1), np.int64), mode='nearest')\n"
               "out = (2 * s + n * n) // (2 * n * n)";
    };
    auto median = [](int n) {
        // The window has size 1 along the third axis, so the median never mixes colour channels.
        return "from scipy import ndimage\nout = ndimage.median_filter(a, size=(" + std::to_string(n) + ", " +
               std::to_string(n) + ", 1), mode='nearest')";
    };
    // Each script reads the pixels from `a` and leaves its answer in `out`. Solarize at 100 keeps
    // 99 and turns 100 into 155; posterize at 40 turns 100 into 40 * floor(2.5 + 0.5) = 120.
    struct Case {
        DWORD id;
        double value;
        std::string script;
    } cases[] = {
        {BMPX_FILTER_AVERAGE, 3, mean(3)},
        {BMPX_FILTER_AVERAGE, 4, mean(4)},
        {BMPX_FILTER_AVERAGE, 5, mean(5)},
        {BMPX_FILTER_REMOVE_NOISE, 3, median(3)},
        {BMPX_FILTER_REMOVE_NOISE, 4, median(4)},
        {BMPX_FILTER_REMOVE_NOISE, 5, median(5)},
        {BMPX_FILTER_MOSAIC, 4,
         "out = a.copy()\n"
         "for y in range(0, a.shape[0], 4):\n"
         "    for x in range(0, a.shape[1], 4):\n"
         "        block = a[y:y + 4, x:x + 4].astype(np.int64)\n"
         "        n = block.shape[0] * block.shape[1]\n"
         "        out[y:y + 4, x:x + 4] = (2 * block.sum(axis=(0, 1)) + n) // (2 * n)"},
        {BMPX_FILTER_INVERT, 0, "out = 255 - a"},
        {BMPX_FILTER_SOLARIZE, 100, "out = np.where(a >= 100, 255 - a, a)"},
        {BMPX_FILTER_POSTERIZE, 40, "out = np.minimum(40 * np.floor(a / 40 + 0.5), 255)"},
    };
    // One Python run answers every case, one after the other.
    std::string script = "outs = []\n";
    // The answer is flattened and stored right after its script, before the next one overwrites
    // `out`. No script may change `a`, which they all share.
    for (const Case& c : cases) script += c.script + "\nouts.append(np.asarray(out).astype(np.uint8).ravel())\n";
    script += "out = np.concatenate(outs)";
    for (int channels : {1, 3}) {
        // Neither 23 nor 17 is a multiple of 4, so the last mosaic blocks are cut to 3 pixels one
        // way and 1 the other. The script divides by the real block size for that reason.
        const Pixels p = randomPixels(23, 17, channels, 14 + channels);
        const auto answers = numpy(p, script);
        // Must stop the test on failure, as the iterators below would otherwise run past the end
        // of a short answer.
        ASSERT_EQ(answers.size(), p.bytes.size() * std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // Answers lie one after the other in case order. With three channels each takes 23 *
            // 17 * 3 = 1173 bytes, so case 2 starts at 2346.
            const auto expected = answers.begin() + ptrdiff_t(i * p.bytes.size());
            const Pixels result = filtered(p, BMPX_FILTER_RECORD{c.value, 0, c.id});
            // std::equal walks the length of the result only, so the sizes have to agree first.
            ASSERT_EQ(result.bytes.size(), p.bytes.size());
            EXPECT_TRUE(std::equal(result.bytes.begin(), result.bytes.end(), expected))
                << c.id << " " << c.value << ", channels " << channels;
        }
    }
}

TEST(KitFilters, GammaWithinOneOfNumpy)
{
    const Pixels p = randomPixels(16, 16, 3, 16);
    // The fraction is cut off before the kit sees it, so 250.7 acts as 250 and the exponent in the
    // reference is 100 / 250 = 0.4. A byte of 64 becomes 147.
    const Pixels result = filtered(p, BMPX_FILTER_RECORD{250.7, 0, BMPX_FILTER_GAMMA});
    const auto expected = numpy(p, "out = np.floor(255 * (a / 255.0) ** (100 / 250) + 0.5)");
    ASSERT_EQ(expected.size(), result.bytes.size());
    // A difference of one is allowed, so the two sides may round the power differently.
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_LE(std::abs(int(result.bytes[i]) - int(expected[i])), 1) << i;
}

}  // namespace kit_filters_test
