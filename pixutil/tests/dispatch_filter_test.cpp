// Kit operations by number from one image buffer into another.
#include <imgkit/filters.h>
#include <imgkit/geometry.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <pixutil/bridge.h>
#include <pixutil/channels.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "channel_images.h"

// Named after the file: the tests are compiled in unity batches.
namespace dispatch_filter_test {

using channel_images::makeBuffer;
using channel_images::numpy;
using channel_images::Pixels;
using channel_images::randomPixels;
using channel_images::readBuffer;

class Dispatch : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Frees every number from 1 to 254, whatever the test left behind. Some tests do not free
        // their own buffers, and a fatal assertion skips the calls that would.
        for (WORD b = 1; b < 255; ++b) imgFree(b);
    }
    // The operation's result in a new buffer.
    static Pixels dispatched(const Pixels& p, DWORD code, LONG p0 = 0, LONG p1 = 0, LONG p2 = 0, LONG p3 = 0)
    {
        const WORD source = makeBuffer(p);
        // Starts as a single pixel with one channel, so the size and channel count of the result
        // must come from the operation.
        const WORD destination = imgAlloc(1, 1, 1);
        const LONG parameters[4] = {p0, p1, p2, p3};
        // A fatal assertion cannot be used in a function that returns a value. After a failure the
        // function goes on and returns whatever the destination holds.
        EXPECT_EQ(bmpxDispatchFilter(source, destination, code, parameters), TRUE) << code;
        Pixels result = readBuffer(destination);
        imgFree(source);
        imgFree(destination);
        return result;
    }
};

// A smooth picture, for resampling compared at a tolerance.
Pixels smoothPixels(int width, int height)
{
    // The bytes are appended row by row with three per pixel, which is the order that later
    // indexing relies on.
    Pixels p{width, height, 3, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Stays between 28 and 228, so the conversion to a byte cannot overflow.
            p.bytes.push_back(uint8_t(128 + 100 * std::sin(x / 7.0) * std::cos(y / 5.0)));
            // The remainder is taken after the multiplication, so this ramp jumps back to 0 at x =
            // 64. The pictures used here are at most 41 wide and stay free of that edge, which
            // resampling would blur.
            p.bytes.push_back(uint8_t(4 * x % 256));
            p.bytes.push_back(uint8_t(255 - 3 * y % 256));
        }
    return p;
}

// The codes that share the filters of the filter records (whose kit calls
// the filter tests check) give the records' results; emboss takes its
// direction first here and second in the record.
TEST_F(Dispatch, CodesOfTheFiltersRunTheRecordsFilters)
{
    const Pixels p = randomPixels(12, 9, 3, 31);
    // p0 and p1 are what the dispatcher gets. The record holds the same values in the order its
    // filter wants, so code 5 passes 2 and 700 while its record starts with 700 and 2.
    struct Case {
        DWORD code;
        LONG p0, p1;
        BMPX_FILTER_RECORD record;
    } cases[] = {
        {4, 500, 0, {500, 0, BMPX_FILTER_SHARPEN}},
        {5, 2, 700, {700, 2, BMPX_FILTER_EMBOSS}},
        {6, 3, 0, {3, 0, BMPX_FILTER_MOSAIC}},
        {7, 300, KIT_NOISE_RED, {300, KIT_NOISE_RED, BMPX_FILTER_NOISIFY}},
        {9, 180, 0, {180, 0, BMPX_FILTER_GAMMA}},
        {10, 0, 0, {0, 0, BMPX_FILTER_STRETCH_INTENSITY}},
        {11, 0, 0, {0, 0, BMPX_FILTER_INVERT}},
        {12, 0, 0, {0, 0, BMPX_FILTER_HISTO_EQUALIZE}},
        {13, 400, 0, {400, 0, BMPX_FILTER_HISTO_CONTRAST}},
        {14, 40, 0, {40, 0, BMPX_FILTER_HUE}},
        {15, 250, 0, {250, 0, BMPX_FILTER_INTENSITY}},
        {16, -300, 0, {-300, 0, BMPX_FILTER_SATURATION}},
        {17, 300, 0, {300, 0, BMPX_FILTER_CONTRAST}},
        {18, 40, 0, {40, 0, BMPX_FILTER_POSTERIZE}},
        {21, 3, 0, {3, 0, BMPX_FILTER_REMOVE_NOISE}},
        {22, 3, 0, {3, 0, BMPX_FILTER_AVERAGE}},
    };
    for (const Case& c : cases) {
        // The record's filter on the bridge's bitmap of the buffer.
        const WORD source = makeBuffer(p);
        // The expected pixels take the longer way: buffer to bitmap, the record's filter on the
        // bitmap, then back into the same buffer. The bitmap is freed after that copy, and the
        // buffer is read last.
        KITBITMAP b{};
        ASSERT_EQ(bmpxConvertToBitmapHandle(source, &b), 1u);
        ASSERT_EQ(bmpxExecuteFilter(&b, &c.record), TRUE) << c.code;
        ASSERT_EQ(bmpxCreateFromBitmapHandle(source, &b), 1u);
        kitFreeBitmap(&b);
        const Pixels expected = readBuffer(source);
        imgFree(source);
        // Without this check, a filter that does nothing on both ways would pass the comparison
        // that follows.
        EXPECT_NE(expected.bytes, p.bytes) << "the case must change the pixels: " << c.code;
        EXPECT_EQ(dispatched(p, c.code, c.p0, c.p1).bytes, expected.bytes) << c.code;
    }
}

TEST_F(Dispatch, MinimumAgreesWithScipy)
{
    // Parameter 3 is the window's side. The reference uses a size of 1 along the channel axis, so
    // that colours do not mix, and repeats the edge pixels outside the picture.
    const Pixels p = randomPixels(15, 11, 3, 32);
    EXPECT_EQ(dispatched(p, 8, 3).bytes,
              numpy(p, "from scipy import ndimage\nout = ndimage.minimum_filter(a, size=(3, 3, 1), mode='nearest')"));
}

TEST_F(Dispatch, QuarterTurnsAreExactPermutations)
{
    // The sides differ, so a turn that forgets to swap width and height is noticed.
    const Pixels p = randomPixels(7, 4, 3, 33);
    struct Case {
        // Angles are in hundredths of a degree, so 9000 is a quarter turn. Positive angles turn
        // clockwise, and -27000 must therefore give the same picture as 9000.
        LONG angle;
        int width, height;
        // Works backwards from the result. For 9000, result pixel (0, 0) comes from (0, 3), the
        // source's bottom left corner, and result pixel (3, 0) comes from the source's top left.
        std::function<std::pair<int, int>(int x, int y)> from;  // source pixel of result (x, y)
    } cases[] = {
        {9000, 4, 7, [&](int x, int y) { return std::pair{y, p.height - 1 - x}; }},  // clockwise
        {-27000, 4, 7, [&](int x, int y) { return std::pair{y, p.height - 1 - x}; }},
        {18000, 7, 4, [&](int x, int y) { return std::pair{p.width - 1 - x, p.height - 1 - y}; }},
        {27000, 4, 7, [&](int x, int y) { return std::pair{p.width - 1 - y, x}; }},
        {-9000, 4, 7, [&](int x, int y) { return std::pair{p.width - 1 - y, x}; }},
        {36000, 7, 4, [&](int x, int y) { return std::pair{x, y}; }},
    };
    for (const Case& c : cases) {
        // The resize flag lets the result become 4 by 7. Without it the rotation by 30 degrees
        // below keeps the source's size.
        const Pixels r = dispatched(p, BMPX_DISPATCH_ROTATE, c.angle, KIT_ROTATE_RESIZE, 0);
        ASSERT_EQ(r.width, c.width) << c.angle;
        ASSERT_EQ(r.height, c.height) << c.angle;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const auto [sx, sy] = c.from(x, y);
                // Exact equality is right here, because a quarter turn just moves pixels and needs
                // no interpolation.
                for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(r.at(x, y, ch), p.at(sx, sy, ch)) << c.angle;
            }
    }
}

TEST_F(Dispatch, ThirtyDegreesWithinOneOfOpenCv)
{
    const Pixels p = smoothPixels(41, 29);
    // 3000 is 30 degrees, and the zero flag keeps the picture at 41 by 29 so that it lines up with
    // the reference pixel by pixel.
    const Pixels r = dispatched(p, BMPX_DISPATCH_ROTATE, 3000, 0, RGB(0, 0, 0));
    ASSERT_EQ(r.width, p.width);
    ASSERT_EQ(r.height, p.height);
    // Clockwise on the screen is a negative angle for OpenCV; pixels whose
    // square lies wholly inside the rotated image are compared.
    const auto expected = numpy(p,
                                "import cv2\n"
                                "h, w = a.shape[:2]\n"
                                "m = cv2.getRotationMatrix2D(((w - 1) / 2, (h - 1) / 2), -30, 1.0)\n"
                                "img = cv2.warpAffine(a, m, (w, h), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT)\n"
                                "cover = cv2.warpAffine(np.full((h, w), 255, np.uint8), m, (w, h), flags=cv2.INTER_LINEAR)\n"
                                "cover = cv2.erode(cover, np.ones((3, 3), np.uint8))\n"
                                "out = np.concatenate([img, (cover == 255)[..., None].astype(np.uint8)], axis=2)");
    // The reference returns four bytes per pixel: the three colours and a flag that is 1 where the
    // comparison is valid. That makes 41 * 29 * 4 = 4756 bytes.
    ASSERT_EQ(expected.size(), p.bytes.size() / 3 * 4);
    int compared = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const uint8_t* e = &expected[(size_t(y) * r.width + x) * 4];
            // Near the border the background is mixed in, and the result there depends on how each
            // library treats the edge.
            if (!e[3]) continue;
            ++compared;
            // Both sides interpolate, and a difference of 1 leaves room for their rounding.
            for (int ch = 0; ch < 3; ++ch) ASSERT_LE(std::abs(r.at(x, y, ch) - e[ch]), 1) << x << ", " << y;
        }
    // Guards against a flag channel that is mostly zero, which would let the test pass with hardly
    // any pixel compared. More than 396 of the 1189 pixels must count.
    EXPECT_GT(compared, r.width * r.height / 3);
}

TEST_F(Dispatch, ResizingSetsThePixelSizesOfTheNewSize)
{
    // The real extent of the image stays the same while the pixel count changes. The source
    // measures 400 * 0.5 = 200 by 300 * 0.25 = 75, so 800 by 150 pixels gives sizes of 0.25 and
    // 0.5.
    struct Case {
        DWORD code;
        LONG width, height;
        double scaleX, scaleY;
    } cases[] = {
        {BMPX_DISPATCH_RESIZE, 200, 300, 1.0, 0.25},
        {BMPX_DISPATCH_RESIZE, 800, 150, 0.25, 0.5},
        {BMPX_DISPATCH_RESIZE_BILINEAR, 100, 600, 2.0, 0.125},
    };
    // One source serves all the cases, so each run must leave its scale as it was; the check of
    // its X size in the loop covers that.
    const WORD source = imgAlloc(400, 300, 3);
    imgSetScale(source, 0.5, 0.25, 1.0);
    for (const Case& c : cases) {
        const WORD destination = imgAlloc(1, 1, 1);
        const LONG parameters[4] = {c.width, c.height, KIT_SIZE_NORMAL, 0};
        ASSERT_EQ(bmpxDispatchFilter(source, destination, c.code, parameters), TRUE);
        EXPECT_EQ(imgGetWidth(destination), c.width);
        EXPECT_EQ(imgGetHeight(destination), c.height);
        EXPECT_DOUBLE_EQ(imgGetScaleX(destination), c.scaleX) << c.width;
        EXPECT_DOUBLE_EQ(imgGetScaleY(destination), c.scaleY) << c.height;
        EXPECT_DOUBLE_EQ(imgGetScaleX(source), 0.5);
        imgFree(destination);
    }
}

TEST_F(Dispatch, RotationAndShearFollowTheCalibrationRules)
{
    // A rotation keeps the calibration when the X and Y pixel sizes are equal and drops it when
    // they differ, even for a quarter turn. Shearing drops it with equal sizes too. Inverting
    // moves no pixel, so it keeps unequal sizes.
    struct Case {
        DWORD code;
        LONG p0, p1;
        double sourceY;   // the source's Y pixel size (X is 0.5)
        bool calibrated;  // the destination keeps the source's calibration
    } cases[] = {
        {BMPX_DISPATCH_ROTATE, 3000, 0, 0.5, true},
        {BMPX_DISPATCH_ROTATE, 3000, 0, 0.25, false},
        {BMPX_DISPATCH_ROTATE, 9000, 1, 0.25, false},
        {BMPX_DISPATCH_SHEAR_RESIZE, 1000, 1, 0.5, false},
        {BMPX_DISPATCH_SHEAR, 1000, 0, 0.5, false},
        {BMPX_DISPATCH_INVERT, 0, 0, 0.25, true},
    };
    for (const Case& c : cases) {
        // Source and destination are made anew for each case, so a calibration left by the case
        // before cannot make a check pass.
        const WORD source = imgAlloc(20, 10, 3);
        imgSetScale(source, 0.5, c.sourceY, 1.0);
        imgSetUnitX(source, KPX_UNIT_METRE, -6, 1);
        imgSetUnitY(source, KPX_UNIT_METRE, -6, 1);
        const WORD destination = imgAlloc(1, 1, 1);
        const LONG parameters[4] = {c.p0, c.p1, 0, 0};
        ASSERT_EQ(bmpxDispatchFilter(source, destination, c.code, parameters), TRUE) << c.code;
        if (c.calibrated) {
            EXPECT_EQ(imgGetUnitX(destination), KPX_UNIT_METRE) << c.code;
            EXPECT_EQ(imgGetUnitY(destination), KPX_UNIT_METRE) << c.code;
            EXPECT_DOUBLE_EQ(imgGetScaleX(destination), 0.5) << c.code;
            EXPECT_DOUBLE_EQ(imgGetScaleY(destination), c.sourceY) << c.code;
        } else {
            // A dropped calibration means plain pixels with size 1.0 on both axes, not the
            // source's numbers under another unit.
            EXPECT_EQ(imgGetUnitX(destination), KPX_UNIT_PIXEL) << c.code << " " << c.p0;
            EXPECT_EQ(imgGetUnitY(destination), KPX_UNIT_PIXEL) << c.code << " " << c.p0;
            EXPECT_DOUBLE_EQ(imgGetScaleX(destination), 1.0) << c.code;
            EXPECT_DOUBLE_EQ(imgGetScaleY(destination), 1.0) << c.code;
        }
        imgFree(source);
        imgFree(destination);
    }
}

TEST_F(Dispatch, ShearWidensAlongTheChosenAxis)
{
    const Pixels p = randomPixels(20, 10, 3, 34);
    struct Case {
        DWORD code;
        // The angle is in hundredths of a degree. Along X the width grows by 10 * 0.176 = 1.76,
        // from 20 to 22. Along Y the height grows by 20 * 0.176 = 3.53, from 10 to 14. Part pixels
        // round up, and a negative angle widens the bitmap just as much.
        LONG angle, alongX;
        int width, height;
    } cases[] = {
        // 10 degrees: tan = 0.176; the bitmap grows by tan × the other extent.
        {BMPX_DISPATCH_SHEAR_RESIZE, 1000, 1, 22, 10},
        {BMPX_DISPATCH_SHEAR_RESIZE, 1000, 0, 20, 14},
        {BMPX_DISPATCH_SHEAR, -1000, 1, 22, 10},
    };
    for (const Case& c : cases) {
        const Pixels r = dispatched(p, c.code, c.angle, c.alongX, RGB(255, 255, 255));
        EXPECT_EQ(r.width, c.width) << c.code << " " << c.alongX;
        EXPECT_EQ(r.height, c.height) << c.code << " " << c.alongX;
    }
}

TEST_F(Dispatch, FlipReverseAndGrey)
{
    const Pixels p = randomPixels(6, 5, 3, 35);
    const Pixels flipped = dispatched(p, BMPX_DISPATCH_FLIP);
    const Pixels reversed = dispatched(p, BMPX_DISPATCH_REVERSE);
    // The loops read the results with the source's dimensions, so a wrong size must stop the test
    // before any pixel is fetched.
    ASSERT_EQ(flipped.bytes.size(), p.bytes.size());
    ASSERT_EQ(reversed.bytes.size(), p.bytes.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                // Flipping swaps top and bottom, and reversing swaps left and right. The sides of
                // 6 and 5 differ, so mixing up the two axes would show.
                EXPECT_EQ(flipped.at(x, y, ch), p.at(x, p.height - 1 - y, ch));
                EXPECT_EQ(reversed.at(x, y, ch), p.at(p.width - 1 - x, y, ch));
            }
    // Adding 0.5 before rounding down rounds to the nearest value, so pure red gives 76.245 and
    // then 76. The comparison below allows a difference of 1.
    const auto grey = numpy(p, "out = np.floor(a @ np.array([0.299, 0.587, 0.114]) + 0.5)");
    // Two codes must lead to the same grey picture. The zero parameters select method 0 for the
    // colour depth code.
    for (DWORD code : {BMPX_DISPATCH_GRAY, BMPX_DISPATCH_COLOR_DEPTH}) {
        const Pixels g = dispatched(p, code, 0, 0, 0);  // colour depth: method 0, grey
        ASSERT_EQ(g.channels, 1) << code;
        ASSERT_EQ(g.bytes.size(), grey.size()) << code;
        for (size_t i = 0; i < grey.size(); ++i) EXPECT_LE(std::abs(g.bytes[i] - grey[i]), 1) << code << " " << i;
    }
}

TEST_F(Dispatch, ColourResolutionCodes)
{
    // Five colours: an 8-bit palette keeps them exactly.
    Pixels few{8, 4, 3, {}};
    const uint8_t colours[5][3] = {{255, 0, 0}, {0, 128, 0}, {10, 20, 30}, {255, 255, 255}, {0, 0, 0}};
    // The five colours repeat along the 32 pixels, so pixel i has colour i % 5, which the check
    // below uses again.
    for (int i = 0; i < 32; ++i) few.bytes.insert(few.bytes.end(), colours[i % 5], colours[i % 5] + 3);
    const WORD source = makeBuffer(few);
    const WORD destination = imgAlloc(1, 1, 1);
    // 8 bits allow 256 palette entries, far more than the five colours need, so no colour has to
    // be merged with another.
    const LONG eightBits[4] = {8, KIT_CRF_OPTIMIZEDPALETTE, 0, 0};
    ASSERT_EQ(bmpxDispatchFilter(source, destination, BMPX_DISPATCH_COLOR_RES, eightBits), TRUE);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_PALETTE);
    BYTE table[256 * 3];
    ASSERT_EQ(bmpReadLUT(destination, 0, 256, table), 256);
    const Pixels indices = readBuffer(destination);
    // The order of the palette is left open, so each index is looked up in the table and the
    // colour found there is compared. An entry takes three bytes, which puts index 2 at byte 6.
    for (int i = 0; i < 32; ++i)
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(table[indices.bytes[i] * 3 + ch], colours[i % 5][ch]) << i;

    // Code 1 takes 2^p0 colours, code 2 the number p3.
    const Pixels many = randomPixels(32, 32, 3, 36);  // more than 256 colours: no exact palette
    const Pixels sixteen = dispatched(many, BMPX_DISPATCH_COLOR_RES, 4, KIT_CRF_OPTIMIZEDPALETTE);
    ASSERT_EQ(sixteen.channels, 1);
    // Counts the different indices in the picture, which is the number of palette entries in use.
    // 2 to the power of 4 is the upper limit, and fewer are allowed.
    EXPECT_LE(std::set<uint8_t>(sixteen.bytes.begin(), sixteen.bytes.end()).size(), 16u);
    // The first parameter, 8, would allow 256 colours under code 1. At most three indices here
    // prove that this code goes by the last parameter.
    const Pixels three = dispatched(many, BMPX_DISPATCH_COLOR_RES_COUNT, 8, KIT_CRF_OPTIMIZEDPALETTE, 0, 3);
    ASSERT_EQ(three.channels, 1);
    EXPECT_LE(std::set<uint8_t>(three.bytes.begin(), three.bytes.end()).size(), 3u);
    // Colour depth: true colour leaves the pixels; an optimised palette of
    // 5 colours (method 2, no dithering).
    EXPECT_EQ(dispatched(many, BMPX_DISPATCH_COLOR_DEPTH, 255).bytes, many.bytes);
    const Pixels five = dispatched(many, BMPX_DISPATCH_COLOR_DEPTH, 2, 0, 5);
    ASSERT_EQ(five.channels, 1);
    EXPECT_LE(std::set<uint8_t>(five.bytes.begin(), five.bytes.end()).size(), 5u);
}

TEST_F(Dispatch, HalftoneGivesBlackAndWhite)
{
    const Pixels p = smoothPixels(16, 16);
    // With 0 all channels of a pixel get the same value. With 1 each channel is halftoned by
    // itself, which can give pure colours such as red or cyan.
    for (LONG perChannel : {0, 1}) {
        const Pixels r = dispatched(p, BMPX_DISPATCH_HALFTONE, perChannel);
        bool coloured = false;
        for (int i = 0; i < r.width * r.height; ++i) {
            const uint8_t* px = &r.bytes[size_t(i) * r.channels];
            for (int ch = 0; ch < r.channels; ++ch) ASSERT_TRUE(px[ch] == 0 || px[ch] == 255);
            // The channel count is tested first, so a result with one channel is not read past its
            // pixel and counts as uncoloured.
            coloured = coloured || (r.channels == 3 && (px[0] != px[1] || px[1] != px[2]));
        }
        // One coloured pixel is enough for the per-channel run, while the plain run must not have
        // a single one.
        EXPECT_EQ(coloured, perChannel != 0);
    }
}

TEST_F(Dispatch, BadInputFailsAndLeavesTheDestination)
{
    const Pixels p = randomPixels(4, 4, 3, 37);
    const WORD source = makeBuffer(p);
    const WORD destination = imgAlloc(2, 2, 1);
    // These values are usable ones, so the codes below are refused for their number and not for
    // their parameters.
    const LONG parameters[4] = {3, 0, 0, 0};
    for (DWORD code : {0u, 30u, 1000u})
        EXPECT_EQ(bmpxDispatchFilter(source, destination, code, parameters), FALSE) << code;
    EXPECT_EQ(bmpxDispatchFilter(0xFFFF, destination, BMPX_DISPATCH_INVERT, parameters), FALSE);
    EXPECT_EQ(bmpxDispatchFilter(source, 0xFFFF, BMPX_DISPATCH_INVERT, parameters), FALSE);
    EXPECT_EQ(bmpxDispatchFilter(source, destination, BMPX_DISPATCH_INVERT, nullptr), FALSE);
    // A zero is refused where the operation needs a size. The average filter below gets the same
    // four zeros and fails for its window.
    const LONG zeroSize[4] = {0, 0, 0, 0};
    EXPECT_EQ(bmpxDispatchFilter(source, destination, BMPX_DISPATCH_RESIZE, zeroSize), FALSE);
    const LONG noWindow[4] = {0, 0, 0, 0};
    EXPECT_EQ(bmpxDispatchFilter(source, destination, BMPX_DISPATCH_AVERAGE, noWindow), FALSE);
    // After all the refusals the destination still has its first width, and the source still has
    // its pixels.
    EXPECT_EQ(imgGetWidth(destination), 2);
    EXPECT_EQ(readBuffer(source).bytes, p.bytes);
}

}  // namespace dispatch_filter_test
