// The Gaussian blur against scipy.ndimage.gaussian_filter (truncate r / σ,
// mode "nearest"): grey images of one and two bytes, RGB, areas of the
// source and destination off the origin, blurs in place and one large
// enough for several threads; then what it refuses and what it leaves
// alone.
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <kpx/stacks.h>
#include <orvtest/orvtest.h>
#include <zylvtk/zylvtk.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A buffer of noisy pixels: a gradient with noise, so that the blur has
// edges and flats to work on; or, speckled, samples of 0 and the largest
// value at random, where rounded weights would err the most.
WORD noisyImage(int width, int height, int pixelSize, uint32_t seed, bool speckled = false)
{
    const WORD buffer = imgAlloc(width, height, pixelSize);
    EXPECT_NE(buffer, KPX_NO_BUFFER);
    const bool wide = pixelSize == 2;
    std::vector<BYTE> row(size_t(width) * size_t(pixelSize));
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); i += wide ? 2 : 1) {
            // A linear congruential generator, wrapping modulo 2^32: one seed gives the same image
            // on each run. The samples are made from its high bits, because the low ones repeat
            // after short periods.
            seed = seed * 1664525u + 1013904223u;
            // One-byte samples climb by 3 a row plus noise of 0 to 127 and wrap when cut to a
            // byte: row 43 reaches 129 + 127 = 256, stored as 0, which gives the blur hard edges.
            // Two-byte samples climb by 900 a row plus noise of 0 to 16383.
            uint32_t value = wide ? (uint32_t(y) * 900 + (seed >> 18)) & 0xFFFF : (uint32_t(y) * 3 + (seed >> 25));
            // The top bit alone picks the sample; 0xFFFF becomes 255 when cut to a byte, so one
            // value serves both sample sizes.
            if (speckled)
                value = seed >> 31 ? 0xFFFF : 0;
            row[i] = BYTE(value);
            // Two-byte samples are stored low byte first, the order largestDifference puts them
            // together in.
            if (wide)
                row[i + 1] = BYTE(value >> 8);
        }
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
    }
    return buffer;
}

// The bytes of the pixels of a rectangle (inclusive), row by row.
std::string bytesOf(WORD buffer, const RECT& area)
{
    const int pixelSize = bmpGetDimension(buffer, nullptr, nullptr);
    const int width = area.right - area.left + 1;
    std::string bytes;
    std::vector<BYTE> row(size_t(width) * size_t(pixelSize));
    for (int y = area.top; y <= area.bottom; ++y) {
        bmpReadRow(buffer, area.left, y, width, row.data(), 0);
        bytes.append(row.begin(), row.end());
    }
    return bytes;
}

RECT wholeOf(WORD buffer)
{
    WORD width = 0, height = 0;
    bmpGetDimension(buffer, &width, &height);
    // The corners are inclusive, hence the 1 taken off each size.
    return {0, 0, width - 1, height - 1};
}

// The largest difference between two sample strings of one layout.
int largestDifference(const std::string& a, const std::string& b, int bytesPerSample)
{
    // Only the length the two strings share is compared, so the caller has to check first that
    // they are equally long.
    int largest = 0;
    for (size_t i = 0; i + bytesPerSample <= std::min(a.size(), b.size()); i += size_t(bytesPerSample)) {
        auto sample = [&](const std::string& s) {
            // Each char goes through BYTE first: where char is signed, a byte of 128 or more would
            // otherwise turn negative. The bytes 0x34, 0x12 give 0x1234.
            return bytesPerSample == 2 ? int(BYTE(s[i])) | int(BYTE(s[i + 1])) << 8 : int(BYTE(s[i]));
        };
        largest = std::max(largest, std::abs(sample(a) - sample(b)));
    }
    return largest;
}

// One blur to compare with the reference. The name also names the case's files in the temporary
// directory, so no two cases may share one.
struct Case {
    const char* name;
    int width, height, pixelSize;
    double sigma, radius;
    RECT sourceArea;       // right -1: the whole image
    POINT destinationAt;   // where the area goes in the destination
    bool inPlace;
    bool speckled;
};

// The same rounding as in zvtkGaussianBlur. The reference is given the rounded radius, so a change
// to one has to be made in the other, or the two would use kernels of different widths.
int radiusOf(double radius) { return std::max(1, int(std::floor(radius + 0.5))); }

}  // namespace

// Works in three steps: every case is blurred and its source saved, one run of the Python script
// computes all the references, then the results are compared. The destinations therefore stay
// allocated past the first loop. One level of difference is allowed, since the two sides round
// their arithmetic differently.
TEST(GaussianBlur, AgreesWithScipyWithinOne)
{
    const Case cases[] = {
        {"grey8", 61, 47, 1, 2.0, 6.0, {0, 0, -1, -1}, {0, 0}, false, false},
        {"grey16", 53, 40, 2, 1.3, 2.4, {0, 0, -1, -1}, {0, 0}, false, false},
        {"rgb", 45, 37, 3, 3.0, 1.5, {0, 0, -1, -1}, {0, 0}, false, false},
        {"region", 64, 48, 1, 2.5, 7.0, {10, 5, 40, 30}, {3, 7}, false, false},
        {"rgbregion", 40, 36, 3, 1.0, 0.2, {0, 20, 39, 35}, {0, 0}, false, false},
        {"inplace", 50, 30, 2, 4.0, 9.6, {2, 3, 47, 20}, {2, 3}, true, false},
        // Large enough for rows on several threads, in place as the
        // workbench blurs the displayed image.
        {"threads", 640, 480, 3, 2.0, 6.0, {0, 0, -1, -1}, {0, 0}, true, false},
        // Bytes are blurred in fixed point up to a radius of 16, beyond it
        // in floating point; a centre weight of almost 1 and speckles of
        // 0 and 255 test the fixed weights' rounding, wide and narrow.
        {"speckled16", 150, 90, 1, 9.0, 16.0, {0, 0, -1, -1}, {0, 0}, false, true},
        {"speckled17", 150, 90, 1, 9.0, 17.0, {0, 0, -1, -1}, {0, 0}, false, true},
        {"rgbspeckled", 97, 70, 3, 4.0, 12.0, {3, 4, 90, 60}, {0, 2}, false, true},
        {"sharp", 70, 33, 1, 0.2, 1.0, {0, 0, -1, -1}, {0, 0}, false, true},
        {"rgbnarrow", 37, 21, 3, 0.8, 1.0, {0, 0, -1, -1}, {0, 0}, true, true},
        // A kernel wider than the image: every neighbour beyond an edge.
        {"tiny", 3, 2, 3, 2.0, 6.0, {0, 0, -1, -1}, {0, 0}, false, true},
    };
    // The script's input, one line a case: name, width, height, channels, bytes a sample, σ,
    // rounded radius and the inclusive source area.
    std::ostringstream lines;
    struct Result {
        WORD destination;
        RECT area;
        std::string before;  // the destination's bytes before the blur
    };
    std::vector<Result> results;
    for (const Case& c : cases) {
        // The seed comes from the size, so speckled16 and speckled17, both 150 × 90, blur the same
        // image (seed 1140) and differ only in their radius.
        const WORD source = noisyImage(c.width, c.height, c.pixelSize, uint32_t(c.width * 7 + c.height), c.speckled);
        RECT from = c.sourceArea.right < 0 ? wholeOf(source) : c.sourceArea;
        WORD destination = source;
        if (!c.inPlace) {
            destination = imgAlloc(c.width, c.height, c.pixelSize);
            bmpClear(destination, 77, KPX_NO_BUFFER);
        }
        const WORD a = imroiAlloc(0, 0), b = imroiAlloc(0, 0);
        ASSERT_TRUE(a != 0 && b != 0);
        // The source area moved to its place in the destination, corners inclusive: 10, 5 to 40,
        // 30 placed at 3, 7 becomes 3, 7 to 33, 32.
        const RECT to{c.destinationAt.x, c.destinationAt.y, c.destinationAt.x + from.right - from.left,
                      c.destinationAt.y + from.bottom - from.top};
        bmpSetROI(a, &from);
        bmpSetROI(b, &to);
        // Saved before the blur, because a blur in place overwrites its source. The whole image is
        // written, not just the area, since pixels around the area contribute to the result.
        orvtest::writeFile(orvtest::tempDir() / (std::string(c.name) + ".raw"), bytesOf(source, wholeOf(source)));
        const std::string before = bytesOf(destination, wholeOf(destination));
        double sigma = c.sigma, radius = c.radius;
        // An area and a buffer are combined into one reference with a bitwise or; -1 asks for the
        // current frame of each.
        EXPECT_EQ(zvtkGaussianBlur(a | source, b | destination, &sigma, &radius, -1, -1), 1) << c.name;
        imroiFree(a);
        imroiFree(b);
        const int channels = c.pixelSize == 3 ? 3 : 1;
        lines << c.name << ' ' << c.width << ' ' << c.height << ' ' << channels << ' ' << c.pixelSize / channels << ' '
              << c.sigma << ' ' << radiusOf(c.radius) << ' ' << from.left << ' ' << from.top << ' ' << from.right << ' '
              << from.bottom << '\n';
        results.push_back({destination, to, before});
    }
    const std::string script = (orvtest::sourceDir() / "platform/zylvtk/tests/gaussian_reference.py").string();
    const auto scipy = orvtest::runTool(orvtest::kPython, {script}, lines.str());
    // Without the script's output there is nothing to compare, so the test stops here and shows
    // what the script printed as errors.
    ASSERT_EQ(scipy.exitCode, 0) << scipy.err;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Result& r = results[i];
        const int bytesPerSample = c.pixelSize == 2 ? 2 : 1;
        const std::string expected = orvtest::readFile(orvtest::tempDir() / (std::string(c.name) + ".out"));
        const std::string got = bytesOf(r.destination, r.area);
        // Has to come before the comparison below, which would pass over any surplus bytes.
        ASSERT_EQ(got.size(), expected.size()) << c.name;
        EXPECT_LE(largestDifference(got, expected, bytesPerSample), 1) << c.name;
        // Everything outside the destination's area is as it was.
        const RECT whole = wholeOf(r.destination);
        const std::string after = bytesOf(r.destination, whole);
        // The right edge is inclusive, so the width is one more.
        const size_t rowBytes = size_t(whole.right + 1) * size_t(c.pixelSize);
        for (int y = 0; y <= whole.bottom; ++y)
            for (int x = 0; x <= whole.right; ++x) {
                if (x >= r.area.left && x <= r.area.right && y >= r.area.top && y <= r.area.bottom)
                    continue;
                // The offset of pixel x, y in the strings from bytesOf, which hold the rows
                // without gaps.
                const size_t at = size_t(y) * rowBytes + size_t(x) * size_t(c.pixelSize);
                ASSERT_EQ(after.compare(at, size_t(c.pixelSize), r.before, at, size_t(c.pixelSize)), 0)
                    << c.name << " changed outside its area at " << x << ", " << y;
            }
    }
}

// Each entry has one thing wrong and is otherwise valid, so that a result of 0 can be put down to
// that one thing. All of them aim at the same destination, whose bytes are compared after each
// call.
TEST(GaussianBlur, RefusesWhatItCannotBlurAndLeavesTheDestinationAlone)
{
    const WORD grey = noisyImage(20, 16, 1, 1);
    const WORD wide = noisyImage(20, 16, 2, 2);
    const WORD other = imgAlloc(20, 16, 1);
    const WORD palette = imgAlloc(20, 16, 1);
    // One byte a pixel like the grey images, so that only the type can be the reason for the
    // refusal.
    ASSERT_NE(bmpSetType(palette, KPX_TYPE_PALETTE), 0);
    const WORD region = imroiAlloc(0, 0);
    // 10 × 10 pixels, against the source's 20 × 16.
    const RECT smaller{0, 0, 9, 9};
    bmpSetROI(region, &smaller);
    double sigma = 2, radius = 3, zero = 0, negative = -1, huge = 70000, notANumber = std::nan("");
    struct Refusal {
        const char* what;
        unsigned source, destination;
        double *sigma, *radius;
        int sourceFrame, destinationFrame;
    } refusals[] = {
        {"an area of another size", grey, WORD(region | other), &sigma, &radius, -1, -1},
        {"σ of 0", grey, other, &zero, &radius, -1, -1},
        {"a negative σ", grey, other, &negative, &radius, -1, -1},
        {"σ not a number", grey, other, &notANumber, &radius, -1, -1},
        {"a radius beyond 65535", grey, other, &sigma, &huge, -1, -1},
        {"no σ", grey, other, nullptr, &radius, -1, -1},
        {"a palette image", palette, other, &sigma, &radius, -1, -1},
        {"images of two pixel sizes", wide, other, &sigma, &radius, -1, -1},
        {"a source frame that does not exist", grey, other, &sigma, &radius, 1, -1},
        {"a destination frame that does not exist", grey, other, &sigma, &radius, -1, 3},
        {"no source image", 200, other, &sigma, &radius, -1, -1},
    };
    // Taken once: as each refusal must leave these bytes alone, the same copy serves for the whole
    // loop.
    const std::string before = bytesOf(other, wholeOf(other));
    for (const Refusal& r : refusals) {
        EXPECT_EQ(zvtkGaussianBlur(r.source, r.destination, r.sigma, r.radius, r.sourceFrame, r.destinationFrame), 0)
            << r.what;
        EXPECT_EQ(bytesOf(other, wholeOf(other)), before) << r.what;
    }
    imroiFree(region);
    for (WORD b : {grey, wide, other, palette}) imgFree(b);
}

// Covers the branch that copies the source into an empty destination before blurring: the pixels
// outside the area must then be the source's, and those inside must differ from them.
TEST(GaussianBlur, AnEmptyDestinationBecomesTheSourceWithItsAreaBlurred)
{
    const WORD source = noisyImage(30, 20, 3, 9);
    // The number comes from an ordinary image that is freed again; bmpAlloc then brings the buffer
    // back without an image, which the type check confirms before the blur relies on it.
    const WORD empty = imgAlloc(4, 4, 1);
    ASSERT_TRUE(imgFree(empty));
    ASSERT_TRUE(bmpAlloc(empty));
    ASSERT_EQ(bmpGetType(empty), KPX_TYPE_EMPTY);
    const WORD a = imroiAlloc(0, 0), b = imroiAlloc(0, 0);
    const RECT area{5, 5, 14, 9};
    bmpSetROI(a, &area);
    bmpSetROI(b, &area);
    double sigma = 1.5, radius = 3;
    ASSERT_EQ(zvtkGaussianBlur(a | source, b | empty, &sigma, &radius, -1, -1), 1);
    EXPECT_EQ(bmpGetType(empty), KPX_TYPE_RGB);
    // Rows 0 to 4 over the full width end just above the area, which starts at row 5. The kernel
    // reads them but must not write them.
    EXPECT_EQ(bytesOf(empty, {0, 0, 29, 4}), bytesOf(source, {0, 0, 29, 4})) << "rows above the area are the source's";
    EXPECT_NE(bytesOf(empty, area), bytesOf(source, area)) << "the area is blurred";
    imroiFree(a);
    imroiFree(b);
    imgFree(source);
    imgFree(empty);
}

// Two frames with different contents tell which one was read: frame 1 has a step from 0 to 200
// between columns 7 and 8, frame 0 is black.
TEST(GaussianBlur, FramesAreChosenByIndexOrTheCurrentOne)
{
    const WORD stack = imgAlloc(16, 12, 1);
    ASSERT_TRUE(bmpAppendFrame(stack, 1));
    ASSERT_TRUE(bmpSetFrame(stack, 1));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) bmpWritePixel(stack, x, y, x < 8 ? 0 : 200, 1);
    // Frame 0 is made current again, so that asking for index 1 has to reach a frame that is not
    // the current one.
    ASSERT_TRUE(bmpSetFrame(stack, 0));
    const WORD out = imgAlloc(16, 12, 1);
    double sigma = 1, radius = 2;
    ASSERT_EQ(zvtkGaussianBlur(stack, out, &sigma, &radius, 1, -1), 1);
    // With a radius of 2, columns 0 and 15 see only their own side of the step and keep 0 and 200
    // exactly. Column 8 also reaches columns 6 and 7, whose weights are about 0.054 and 0.244, and
    // so ends near 200 × 0.70 = 140.
    EXPECT_EQ(bmpReadPixel(out, 0, 5, 1), 0u);
    EXPECT_EQ(bmpReadPixel(out, 15, 5, 1), 200u);
    EXPECT_GT(bmpReadPixel(out, 8, 5, 1), 0u);
    EXPECT_LT(bmpReadPixel(out, 8, 5, 1), 200u);
    ASSERT_EQ(zvtkGaussianBlur(stack, out, &sigma, &radius, -1, -1), 1) << "the current frame, 0, is black";
    EXPECT_EQ(bmpReadPixel(out, 15, 5, 1), 0u);
    imgFree(stack);
    imgFree(out);
}
