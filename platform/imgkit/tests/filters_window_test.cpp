// The spatial operations against scipy.ndimage and numpy on the same
// values, for every form of bitmap: windows with edges repeated (mode
// "nearest"), means rounded half up, the region respected.
#include "filters_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using kittest::Form;

// A kit call, which changes the bitmap in place, and the Python that computes the same from the
// values as they were before it. A tolerance of 0 asks for equal values.
struct Case {
    std::string name;
    std::function<int(KITBITMAP*)> run;
    std::string script;  // Python making `out` from `a`
    int tolerance;
};

// The axes are height, width and channel, so the final 1 keeps the window from mixing the channels
// of a pixel. For an even n scipy's window reaches one step further up and left: n = 4 covers
// offsets -2 to 1.
std::string size(int n)
{
    return "size=(" + std::to_string(n) + ", " + std::to_string(n) + ", 1), mode='nearest'";
}

// Multiplying scipy's floating mean by n² and rounding recovers the exact integer sum s, and the
// integer division then rounds s / n² half up without floating error. For n = 2 and a sum of 10
// this is (20 + 4) // 8 = 3, the mean 2.5 rounded up.
Case average(int n)
{
    const std::string count = std::to_string(n * n);
    return {"average " + std::to_string(n), [n](KITBITMAP* b) { return kitAverageFilterBitmap(b, n); },
            "s = np.rint(ndimage.uniform_filter(a.astype(float), " + size(n) + ") * " + count +
                ").astype(np.int64)\nout = (2 * s + " + count + ") // (2 * " + count + ")",
            0};
}

// For an even n the window has no single middle value, and scipy takes the upper of the two: for n
// = 2 the third smallest of four.
Case median(int n)
{
    return {"median " + std::to_string(n), [n](KITBITMAP* b) { return kitMedianFilterBitmap(b, n); },
            "out = ndimage.median_filter(a, " + size(n) + ")", 0};
}

Case minimum(int n)
{
    return {"minimum " + std::to_string(n), [n](KITBITMAP* b) { return kitMinFilterBitmap(b, n); },
            "out = ndimage.minimum_filter(a, " + size(n) + ")", 0};
}

// The most frequent value of the window, each channel on its own. argmax returns the first
// maximum, so a tie goes to the smaller value: 5, 5, 9, 9 gives 5. generic_filter hands the window
// over as floats, hence the cast before bincount.
Case oilify(int n)
{
    return {"oilify " + std::to_string(n), [n](KITBITMAP* b) { return kitOilifyBitmap(b, n); },
            "mode = lambda w: np.bincount(w.astype(np.int64), minlength=256).argmax()\n"
            "out = np.stack([ndimage.generic_filter(a[:, :, c], mode, size=" + std::to_string(n) +
                ", mode='nearest') for c in range(a.shape[2])], axis=2)",
            0};
}

// Blocks start at the top left as shown, and slices stop at the image edge, so the count comes
// from the block's real shape. At 67 × 45 with n = 7 the last block starts at (63, 42) and
// averages 4 × 3 = 12 pixels. The mean is rounded half up as in average.
Case mosaic(int n)
{
    const std::string s = std::to_string(n);
    return {"mosaic " + s, [n](KITBITMAP* b) { return kitMosaicBitmap(b, n); },
            "out = a.copy()\n"
            "for y in range(0, a.shape[0], " + s + "):\n"
            "    for x in range(0, a.shape[1], " + s + "):\n"
            "        block = a[y:y + " + s + ", x:x + " + s + "]\n"
            "        count = block.shape[0] * block.shape[1]\n"
            "        out[y:y + " + s + ", x:x + " + s + "] = (2 * block.sum(axis=(0, 1)) + count) // (2 * count)",
            0};
}

// u is the neighbour one step along (dx, dy), with the edge pixel repeated by the padding;
// direction 0 reads the right neighbour, 3 the upper left one. The result is a + (128 - u) * depth
// / 1000, rounded half up and clipped: a 100, u 120 and depth 500 give 104. The brackets round dy
// and dx keep the slice valid Python when a step is -1.
Case emboss(int direction, int depth)
{
    const int steps[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const int dx = steps[direction % 8][0], dy = steps[direction % 8][1];
    return {"emboss " + std::to_string(direction) + ", " + std::to_string(depth),
            [direction, depth](KITBITMAP* b) { return kitEmbossBitmap(b, direction, depth); },
            "h, w = a.shape[:2]\n"
            "u = np.pad(a, ((1, 1), (1, 1), (0, 0)), mode='edge')[1 + (" + std::to_string(dy) + "):1 + (" +
                std::to_string(dy) + ") + h, 1 + (" + std::to_string(dx) + "):1 + (" + std::to_string(dx) +
                ") + w]\n"
                "out = np.clip(np.floor(a + (128 - u) * " +
                std::to_string(depth) + " / 1000 + 0.5), 0, 255)",
            0};
}

// Moves each value away from its 3 × 3 mean m by strength / 1000 of the distance: a 100, m 90 and
// strength 700 give 107. A strength of -1000 leaves the mean itself.
Case sharpen(int strength)
{
    return {"sharpen " + std::to_string(strength), [strength](KITBITMAP* b) { return kitSharpenBitmap(b, strength); },
            "m = ndimage.uniform_filter(a.astype(float), " + size(3) +
                ")\nout = np.clip(np.floor(a + (a - m) * " + std::to_string(strength) + " / 1000 + 0.5), 0, 255)",
            1};  // the 3 × 3 means of the two sides round differently
}

// Three doublings grow B from 1 × 1 to an 8 × 8 ordered dither matrix holding each of 0..63 once.
// The thresholds 4 * B + 2 run from 2 to 254, so 0 always becomes 0 and 255 stays 255. The pattern
// repeats from the top left as shown, with the same threshold for all channels of a pixel.
Case halftone()
{
    return {"halftone per channel", [](KITBITMAP* b) { return kitHalftoneBitmap(b, 1); },
            "B = np.zeros((1, 1), np.int64)\n"
            "while B.shape[0] < 8:\n"
            "    B = np.block([[4 * B, 4 * B + 2], [4 * B + 3, 4 * B + 1]])\n"
            "t = 4 * B[np.arange(a.shape[0])[:, None] % 8, np.arange(a.shape[1])[None, :] % 8] + 2\n"
            "out = np.where(a >= t[:, :, None], 255, 0)",
            0};
}

// The sizes take in 1, where the window is the pixel itself, and even ones, where the window is
// off centre. Emboss with depth 0 must leave the values as they are.
std::vector<Case> cases()
{
    return {average(1), average(2), average(3), average(5), average(8), median(1), median(2), median(3),
            median(4),  median(5),  median(7),  median(8),  median(12), minimum(3), minimum(10), oilify(1),
            oilify(4),  mosaic(1),  mosaic(4),  mosaic(7),  emboss(0, 1000), emboss(3, 500), emboss(6, 0),
            sharpen(700), sharpen(-1000), halftone()};
}

// Top-down BGR is not in this list; the region test below runs it.
const Form kForms[] = {Form::Rgb, Form::BgrBottomUp, Form::Gray, Form::Palette};

TEST(KitFilters, SpatialOperationsEqualScipyOnTheValuesOfEveryForm)
{
    constexpr int kWidth = 67, kHeight = 45;
    for (Form form : kForms) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(kittest::formName(form)) + ", " + c.name);
            kittest::BitmapOwner owner;
            owner.bitmap = kittest::makeFilterBitmap(form, kWidth, kHeight, 7);
            // Taken before the run, because the operation overwrites the bitmap and Python must
            // start from the same input.
            const std::vector<uint8_t> before = kittest::valuesOf(owner.bitmap);
            const int channels = kittest::channelsOf(owner.bitmap);
            ASSERT_EQ(KIT_SUCCESS, c.run(&owner.bitmap));
            const std::vector<uint8_t> theirs = kittest::pythonValues(before, kWidth, kHeight, channels, c.script);
            EXPECT_EQ(0, kittest::countDifferences(kittest::valuesOf(owner.bitmap), theirs, c.tolerance, channels,
                                                   kWidth));
        }
    }
}

// Every value inside the region is Python's, every one outside unchanged.
TEST(KitFilters, SpatialOperationsChangeOnlyTheRegion)
{
    constexpr int kWidth = 70, kHeight = 40;
    for (Form form : {Form::Bgr, Form::BgrBottomUp, Form::Gray}) {
        for (const Case& c : {average(5), median(5), median(9), mosaic(6), emboss(1, 800)}) {
            SCOPED_TRACE(std::string(kittest::formName(form)) + ", " + c.name);
            kittest::BitmapOwner owner;
            owner.bitmap = kittest::makeFilterBitmap(form, kWidth, kHeight, 11);
            // A disc in storage order.
            std::vector<uint8_t> region(size_t(kWidth) * kHeight, 0);
            // The disc reaches the first stored row and its centre lies above the middle of the 40
            // rows, so a region read upside down would change the wrong pixels.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    region[size_t(y) * kWidth + size_t(x)] = (x - 30) * (x - 30) + (y - 15) * (y - 15) < 300;
            owner.bitmap.region = region.data();
            const std::vector<uint8_t> before = kittest::valuesOf(owner.bitmap);
            const int channels = kittest::channelsOf(owner.bitmap);
            const int result = c.run(&owner.bitmap);
            // The mask belongs to the vector, which is destroyed before the owner. The bitmap lets
            // go of it ahead of the assertion, so that leaving the test early does not leave a
            // dangling pointer behind.
            owner.bitmap.region = nullptr;
            ASSERT_EQ(KIT_SUCCESS, result);
            // Python filters the whole image, so windows near the disc's edge are expected to take
            // in values from outside the region.
            const std::vector<uint8_t> theirs = kittest::pythonValues(before, kWidth, kHeight, channels, c.script);
            std::vector<uint8_t> expected = before;
            for (int y = 0; y < kHeight; ++y) {
                // The values run from the top as shown but the mask follows storage, so in a
                // bottom-up bitmap shown row 0 looks up mask row 39.
                const int stored = owner.bitmap.viewPerspective == KIT_BOTTOM_LEFT ? kHeight - 1 - y : y;
                for (int x = 0; x < kWidth; ++x)
                    if (region[size_t(stored) * kWidth + size_t(x)])
                        for (int k = 0; k < channels; ++k) {
                            const size_t i = (size_t(y) * kWidth + size_t(x)) * size_t(channels) + size_t(k);
                            expected[i] = theirs[i];
                        }
            }
            EXPECT_EQ(0, kittest::countDifferences(kittest::valuesOf(owner.bitmap), expected, 0, channels, kWidth));
        }
    }
}

// A 1001-pixel row crosses many chunks of the network; the last is partial.
TEST(KitFilters, MedianOfWideRowsEqualsScipy)
{
    kittest::BitmapOwner owner;
    owner.bitmap = kittest::makeFilterBitmap(Form::Rgb, 1001, 9, 3);
    const std::vector<uint8_t> before = kittest::valuesOf(owner.bitmap);
    ASSERT_EQ(KIT_SUCCESS, kitMedianFilterBitmap(&owner.bitmap, 5));
    const std::vector<uint8_t> theirs = kittest::pythonValues(before, 1001, 9, 3, median(5).script);
    EXPECT_EQ(0, kittest::countDifferences(kittest::valuesOf(owner.bitmap), theirs, 0, 3, 1001));
}

}  // namespace
