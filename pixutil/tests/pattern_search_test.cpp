// The pattern search against OpenCV's matchTemplate (TM_CCOEFF_NORMED) and
// scikit-image's match_template (pattern_search_reference.py): best
// positions and coefficients, the verification image, spiral order of
// ties, flat patterns, coarse and dynamic runs, multiple structures, the
// searches that are refused, and drawing found patterns.
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <orvtest/orvtest.h>
#include <pixutil/pattern_search.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace pattern_search_test {

using Lines = std::vector<std::vector<double>>;

// Hands the script its arguments and raw bytes and turns what it prints into one row of doubles
// per line, a blank line into an empty row. A non-zero exit code is recorded as a failure but the
// rows are still returned, so a test that indexes them must assert their count first.
Lines python(const std::vector<std::string>& arguments, const std::string& input = {})
{
    std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests/pattern_search_reference.py").string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const orvtest::ToolResult run = orvtest::runTool(orvtest::kPython, args, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Lines lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        std::istringstream items(line);
        std::vector<double> values;
        // Reading stops at the first item that is not a number; the rest of that line is dropped
        // without an error.
        for (double v = 0; items >> v;)
            values.push_back(v);
        lines.push_back(values);
    }
    return lines;
}

// Deterministic pseudo-random bytes.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) { }
    int next(int range)
    {
        // The unsigned state wraps at 2^32, which is what makes the sequence the same on each run.
        m_state = m_state * 1664525u + 1013904223u;
        // The low eight bits are dropped: with an odd factor and an odd increment the lowest bit
        // of the state merely alternates. The result lies in 0 .. range - 1, so range must be
        // above 0.
        return int((m_state >> 8) % uint32_t(range));
    }

private:
    uint32_t m_state;
};

// A smooth random texture: noise averaged over 5 x 5 twice, stretched to
// 0 .. 255, so that correlation falls off over a few pixels.
std::vector<int> texture(int width, int height, uint32_t seed)
{
    Noise noise(seed);
    std::vector<int> v(size_t(width) * height);
    for (int& p : v)
        p = noise.next(256);
    // Each pass reads v and writes a separate buffer, so an average never mixes in values already
    // averaged in the same pass.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> out(v.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum = 0, n = 0;
                // Near the border the window holds fewer than 25 pixels; dividing by the count n
                // rather than by 25 keeps the edges from turning darker than the middle.
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height) {
                            sum += v[size_t(y + dy) * width + size_t(x + dx)];
                            ++n;
                        }
                out[size_t(y) * width + size_t(x)] = sum / n;
            }
        v.swap(out);
    }
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    // low and high are iterators into v, so their values must be copied here, before the loop
    // below overwrites the elements they point to. A span of at least 1 avoids a division by zero
    // for a constant texture. With lo = 90 and a span of 80, a value of 130 becomes 40 * 255 / 80
    // = 127.
    const int lo = *low, span = std::max(1, *high - *low);
    for (int& p : v)
        p = (p - lo) * 255 / span;
    return v;
}

// The values are row by row, width to a row, and are indexed without a check, so the vector must
// hold width * height of them.
WORD imageOf(const std::vector<int>& values, int width, int height)
{
    return pixtest::makeImage(width, height, 1, 256,
                              [&](int x, int y) { return values[size_t(y) * width + size_t(x)]; });
}

// The bytes of the inclusive rectangle of an 8-bit image, rows top-down.
std::string bytesIn(WORD buffer, const RECT& r)
{
    // Callers join the bytes of the search region and of the pattern, in that order, into one
    // input for the script; the sizes among its arguments tell it where the first ends. Values
    // above 127 may turn negative as char but keep their byte.
    std::string out;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            out.push_back(char(bmpReadPixel(buffer, x, y, 1)));
    return out;
}

// The record's peak list (the packed field read by value).
tagBMPX_CORRELATIONPEAK* peaksOf(const tagBMPX_SEARCHOPTIONS& o)
{
    return o.pPeaks;
}

// Rectangles in these tests include their right and bottom edges, unlike the usual Windows
// convention, hence the + 1: {30, 22, 45, 35} is 16 wide and 14 high.
int widthOf(const RECT& r)
{
    return r.right - r.left + 1;
}
int heightOf(const RECT& r)
{
    return r.bottom - r.top + 1;
}

// Starts from the defaults and then sets the two regions, in image coordinates, together with the
// flag that puts them to use. The defaults have to come first, since setting them also resets the
// flags. A caller that later assigns dwFlags instead of or-ing into it loses the region flag.
tagBMPX_SEARCHOPTIONS withRegions(const RECT& reference, const RECT& search, DWORD flags = 0)
{
    tagBMPX_SEARCHOPTIONS o;
    EXPECT_TRUE(bmpxInitSearchPatternOptions(&o));
    o.dwFlags = flags | BMPX_SEARCH_ROIS;
    o.rcReference = reference;
    o.rcSearch = search;
    return o;
}

// Copies the rectangle of `from` to (x, y) of `to`.
void paste(WORD from, const RECT& r, WORD to, int x, int y)
{
    // Nothing is clipped: the rectangle must lie inside `from` and its copy inside `to`.
    for (int dy = 0; dy <= r.bottom - r.top; ++dy)
        for (int dx = 0; dx <= r.right - r.left; ++dx)
            bmpWritePixel(to, x + dx, y + dy, bmpReadPixel(from, r.left + dx, r.top + dy, 1), 1);
}

class PatternSearch : public pixtest::Buffers { };

TEST_F(PatternSearch, RecordIsPackedWithAWidePeakPointerAndItsDefaults)
{
    // The layout is fixed at compile time. An offset of 66 for a pointer and a size of 338 are not
    // multiples of 8, so they hold only while the record is packed; a changed or padded field
    // stops the build.
    static_assert(offsetof(tagBMPX_SEARCHOPTIONS, pPeaks) == 66);
    static_assert(sizeof(tagBMPX_SEARCHOPTIONS) == 338);
    static_assert(sizeof(tagBMPX_CORRELATIONPEAK) == 40);
    tagBMPX_SEARCHOPTIONS o;
    // The record is filled with a pattern that matches none of the defaults, so a field the call
    // forgets to set fails its check instead of passing because the memory happened to be zero.
    std::memset(&o, 0x5A, sizeof o);
    ASSERT_TRUE(bmpxInitSearchPatternOptions(&o));
    // The unary plus makes a temporary copy. The test macros take references, and a reference
    // cannot be bound to a packed field.
    EXPECT_EQ(+o.dwFlags, 0u);
    EXPECT_EQ(+o.nStep, 1);
    EXPECT_EQ(+o.dZoom, 1.0);
    EXPECT_EQ(+o.dCut, 0.4);
    EXPECT_EQ(+o.wVerifyImage, 0xFFFF);
    EXPECT_EQ(peaksOf(o), nullptr);
    EXPECT_EQ(o.szFile[0], '\0');
    EXPECT_FALSE(bmpxInitSearchPatternOptions(nullptr));
    EXPECT_FALSE(bmpxFreeCorrelationPeakList(nullptr));
}

TEST_F(PatternSearch, BestMatchAgreesWithOpenCVAndScikitImage)
{
    constexpr int kW = 96, kH = 80;
    const std::vector<int> base = texture(kW, kH, 7);
    const WORD image = imageOf(base, kW, kH);
    // The same texture moved by (5, 3) with noise of +-12 levels.
    Noise noise(99);
    // Pixel (x, y) takes the texture's (x - 5, y - 3), with the edge pixels repeated where that
    // falls outside, so the pattern cut at (30, 22) should turn up near (35, 25). next(25) - 12
    // gives -12 .. 12.
    const WORD shifted = pixtest::makeImage(kW, kH, 1, 256, [&](int x, int y) {
        const int v = base[size_t(std::clamp(y - 3, 0, kH - 1)) * kW + size_t(std::clamp(x - 5, 0, kW - 1))];
        return std::clamp(v + noise.next(25) - 12, 0, 255);
    });
    const RECT pattern{30, 22, 45, 35};
    const RECT search{4, 6, 90, 75};
    struct Case {
        const char* what;
        WORD searched;
    };
    for (const Case& c : {Case{"same buffer", image}, Case{"shifted noisy copy", shifted}}) {
        SCOPED_TRACE(c.what);
        tagBMPX_SEARCHOPTIONS o = withRegions(pattern, search);
        // No search gives these start values: a coefficient lies in -1 .. 1 and a position in the
        // region is not negative, so an output left unwritten shows.
        double position[2] = {-9, -9}, r = -9;
        ASSERT_TRUE(bmpxSearchPattern(image, c.searched, position, &r, &o));
        const Lines ref = python({"match", std::to_string(widthOf(search)), std::to_string(heightOf(search)),
                                  std::to_string(widthOf(pattern)), std::to_string(heightOf(pattern))},
                                 bytesIn(c.searched, search) + bytesIn(image, pattern));
        ASSERT_GE(ref.size(), 2u);
        // The first two rows are the best match of the two reference libraries, as x, y and
        // coefficient, counted from the corner of the region. The search answers in image
        // coordinates, so the corner is added: in the same buffer (26, 16) becomes (30, 22).
        for (const auto& line : {ref[0], ref[1]}) {
            EXPECT_EQ(position[0], line[0] + search.left);
            EXPECT_EQ(position[1], line[1] + search.top);
            EXPECT_NEAR(r, line[2], 1e-5);
        }
        // The pattern meets its own pixels here, and the coefficient has to be exactly 1, not
        // merely close to it.
        if (c.searched == image)
            EXPECT_EQ(r, 1.0);
    }
}

TEST_F(PatternSearch, RegionSelectorsNameTheRegions)
{
    constexpr int kW = 70, kH = 60;
    const WORD image = imageOf(texture(kW, kH, 3), kW, kH);
    const WORD patternRegion = pixtest::region(40, 30, 51, 41);
    const WORD searchRegion = pixtest::region(10, 8, 65, 55);
    double position[2] = {0, 0}, r = 0;
    // The region selector is or-ed into the buffer number, and without options these selectors are
    // the sole source of the two rectangles. The position found still counts from the image's
    // corner, not from the region's (10, 8).
    ASSERT_TRUE(bmpxSearchPattern(WORD(image | patternRegion), WORD(image | searchRegion), position, &r, nullptr));
    EXPECT_EQ(position[0], 40.0);
    EXPECT_EQ(position[1], 30.0);
    EXPECT_EQ(r, 1.0);
}

// Verification images: a copy of the search image, black but for the grey
// of r at each position the pattern was evaluated at.
TEST_F(PatternSearch, VerificationImageIsTheGreyOfRAtEveryEvaluatedPosition)
{
    constexpr int kW = 60, kH = 50;
    const WORD image = imageOf(texture(kW, kH, 11), kW, kH);
    const WORD other = imageOf(texture(kW, kH, 12), kW, kH);
    const RECT pattern{20, 20, 27, 25};
    const RECT search{7, 5, 46, 36};
    const Lines ref = python({"match", "40", "32", "8", "6"}, bytesIn(image, search) + bytesIn(other, pattern));
    // An 8 x 6 pattern fits a 40 x 32 region at 33 x 27 positions. The script gives the two best
    // matches first and then one row of coefficients for each of the 27 lines.
    ASSERT_EQ(ref.size(), 2u + 27u);
    struct Case {
        const char* what;
        DWORD flags;
        int shiftX, shiftY;
    };
    // Centring moves the map by half the pattern's size, 4 and 3 for 8 x 6, so a value stands at
    // the middle of the window instead of at its top left corner.
    const Case cases[] = {
        {"plain", 0, 0, 0},
        {"clamped", BMPX_SEARCH_CLAMPNEG, 0, 0},
        {"centred", BMPX_SEARCH_CENTERMAP, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Allocated at 4 x 4 on purpose: the checks after the search expect it to have been given
        // the size of the search image.
        const WORD verify = imgAlloc(4, 4, 1);
        tagBMPX_SEARCHOPTIONS o = withRegions(pattern, search, BMPX_SEARCH_VERIFY | c.flags);
        o.wVerifyImage = verify;
        // Position and coefficient are optional; null pointers leave the verification image as the
        // output.
        ASSERT_TRUE(bmpxSearchPattern(other, image, nullptr, nullptr, &o));
        WORD w = 0, h = 0;
        ASSERT_EQ(bmpGetDimension(verify, &w, &h), 1);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
        int mismatches = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Turns a pixel of the verification image back into an index of the reference map.
                // In the centred case pixel (11, 8) gives 11 - 7 - 4 = 0 and 8 - 5 - 3 = 0, the
                // first position. Pixels outside 0 .. 32 and 0 .. 26 were not evaluated and must
                // be black.
                const int px = x - search.left - c.shiftX, py = y - search.top - c.shiftY;
                int expected = 0;
                if (px >= 0 && py >= 0 && px <= 32 && py <= 26) {
                    const double r = ref[2 + size_t(py)][size_t(px)];
                    // Plain maps spread -1 .. 1 over 0 .. 255, so r = -0.5 gives 63.75, rounded to
                    // 64. Clamped maps cut negative values to 0 and spread the rest, so the same r
                    // gives 0.
                    expected = (c.flags & BMPX_SEARCH_CLAMPNEG) ? int(std::lround(255 * std::clamp(r, 0.0, 1.0)))
                                                                : int(std::lround(127.5 * (r + 1)));
                }
                const int ours = int(bmpReadPixel(verify, x, y, 1));
                // One grey level of difference is allowed for rounding. The count goes on for the
                // whole image, but just the first four mismatches are printed.
                if (std::abs(ours - expected) > 1 && ++mismatches < 5)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << ours << " for " << expected;
            }
        EXPECT_EQ(mismatches, 0);
        imgFree(verify);
    }
}

// Equal coefficients: the first position in spiral order wins (the
// centre, then ring by ring, each ring from its top side on).
TEST_F(PatternSearch, TiesGoToTheFirstPositionInSpiralOrder)
{
    constexpr int kSide = 41, kPatch = 5;  // valid positions 0 .. 36, centre (18, 18)
    Noise noise(5);
    const RECT patch{0, 0, kPatch - 1, kPatch - 1};
    struct Case {
        const char* what;
        POINT first, second;
        bool start;
        POINT startAt;
        POINT expected;
    };
    // Rings are counted from (18, 18). In the first case both copies are 3 away, and (15, 15) is
    // on the top side. In the second (16, 21) is on the bottom side and (21, 17) on the right. In
    // the third (14, 14) is on ring 4 and (20, 17) on ring 2. In the last the spiral starts on one
    // copy. Where the winner is pasted first or second varies, so the order of pasting cannot
    // decide.
    const Case cases[] = {
        {"same ring: the top side first", {21, 21}, {15, 15}, false, {}, {15, 15}},
        {"same ring: the right side before the bottom", {16, 21}, {21, 17}, false, {}, {21, 17}},
        {"inner ring first", {14, 14}, {20, 17}, false, {}, {20, 17}},
        {"the start picks the other", {15, 15}, {21, 21}, true, {21, 21}, {21, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD pattern = pixtest::makeImage(kPatch, kPatch, 1, 256, [&](int, int) { return noise.next(256); });
        const WORD image = pixtest::makeImage(kSide, kSide, 1, 256, [&](int, int) { return noise.next(256); });
        // The two places in each case are far enough apart for the 5 x 5 copies not to overlap. If
        // they did, the second would damage the first and there would be no tie.
        paste(pattern, patch, image, c.first.x, c.first.y);
        paste(pattern, patch, image, c.second.x, c.second.y);
        tagBMPX_SEARCHOPTIONS o = withRegions(patch, RECT{0, 0, kSide - 1, kSide - 1});
        if (c.start) {
            o.dwFlags |= BMPX_SEARCH_START;
            o.ptStart = c.startAt;
        }
        double position[2] = {0, 0}, r = 0;
        ASSERT_TRUE(bmpxSearchPattern(pattern, image, position, &r, &o));
        EXPECT_EQ(position[0], c.expected.x);
        EXPECT_EQ(position[1], c.expected.y);
        EXPECT_EQ(r, 1.0);
        imgFree(pattern);
        imgFree(image);
    }
}

// A flat pattern has no variance, so the normalized coefficient would divide by zero; the search
// has to answer 0 instead. With 0 at each position the tie goes to the spiral's centre, here (3 +
// 18, 2 + 15) = (21, 17), the halves truncated.
TEST_F(PatternSearch, FlatPatternGivesZeroAtTheCentreOfTheSpiral)
{
    const WORD flat = pixtest::makeImage(8, 8, 1, 256, [](int, int) { return 100; });
    const WORD image = imageOf(texture(50, 40, 21), 50, 40);
    tagBMPX_SEARCHOPTIONS o = withRegions(RECT{0, 0, 5, 4}, RECT{3, 2, 44, 37});
    double position[2] = {0, 0}, r = -5;
    ASSERT_TRUE(bmpxSearchPattern(flat, image, position, &r, &o));
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(position[0], 3 + (42 - 6) / 2);
    EXPECT_EQ(position[1], 2 + (36 - 5) / 2);
}

// Pattern and region are both 20 x 16, which leaves a single position, the region's own corner,
// and a spiral without any rings.
TEST_F(PatternSearch, PatternAsLargeAsTheRegionHasOnePosition)
{
    const WORD image = imageOf(texture(40, 30, 8), 40, 30);
    const WORD other = imageOf(texture(40, 30, 9), 40, 30);
    tagBMPX_SEARCHOPTIONS o = withRegions(RECT{0, 0, 19, 15}, RECT{6, 9, 25, 24});
    double position[2] = {0, 0}, r = 0;
    ASSERT_TRUE(bmpxSearchPattern(other, image, position, &r, &o));
    EXPECT_EQ(position[0], 6.0);
    EXPECT_EQ(position[1], 9.0);
    const Lines ref =
        python({"match", "20", "16", "20", "16"}, bytesIn(image, o.rcSearch) + bytesIn(other, o.rcReference));
    ASSERT_FALSE(ref.empty());
    EXPECT_NEAR(r, ref[0][2], 1e-5);
}

// The one position of a pattern that is the negative of the region is
// still a result.
TEST_F(PatternSearch, PerfectlyOppositePatternIsFoundWithMinusOne)
{
    const std::vector<int> values = texture(30, 20, 6);
    const WORD image = imageOf(values, 30, 20);
    const WORD negative =
        pixtest::makeImage(30, 20, 1, 256, [&](int x, int y) { return 255 - values[size_t(y) * 30 + size_t(x)]; });
    // Both rectangles are the same, so there is one position, and 255 - v falls exactly as v
    // rises, which makes the coefficient -1. A search whose best value started at -1 and gave way
    // to greater ones alone would report nothing here.
    tagBMPX_SEARCHOPTIONS o = withRegions(RECT{2, 3, 21, 15}, RECT{2, 3, 21, 15});
    double position[2] = {0, 0}, r = 0;
    ASSERT_TRUE(bmpxSearchPattern(negative, image, position, &r, &o));
    EXPECT_EQ(r, -1.0);
    EXPECT_EQ(position[0], 2.0);
    EXPECT_EQ(position[1], 3.0);
}

// Coarse to fine, the verification image is the reduced map enlarged, with
// the exact values of the refinement around the match.
TEST_F(PatternSearch, CoarseToFineVerificationHoldsTheMatch)
{
    constexpr int kW = 160, kH = 120;
    const WORD image = imageOf(texture(kW, kH, 45), kW, kH);
    const WORD verify = imgAlloc(4, 4, 1);
    tagBMPX_SEARCHOPTIONS o =
        withRegions(RECT{90, 40, 113, 63}, RECT{10, 5, 149, 114}, BMPX_SEARCH_ZOOM | BMPX_SEARCH_VERIFY);
    o.dZoom = 0.5;
    o.wVerifyImage = verify;
    double position[2] = {0, 0}, r = 0;
    ASSERT_TRUE(bmpxSearchPattern(image, image, position, &r, &o));
    EXPECT_EQ(position[0], 90.0);
    EXPECT_EQ(position[1], 40.0);
    WORD w = 0, h = 0;
    ASSERT_EQ(bmpGetDimension(verify, &w, &h), 1);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // The exact match has r = 1 and so the grey 127.5 * 2 = 255. The two pixels after it lie
    // outside the search region, (5, 3) before its corner (10, 5) and (150, 60) past its right
    // edge 149, and stay black.
    EXPECT_EQ(bmpReadPixel(verify, 90, 40, 1), 255u);
    EXPECT_EQ(bmpReadPixel(verify, 5, 3, 1), 0u);
    EXPECT_EQ(bmpReadPixel(verify, 150, 60, 1), 0u);
}

TEST_F(PatternSearch, StepDynamicAndCoarseToFineRunsFindAnExactCopy)
{
    constexpr int kW = 200, kH = 160;
    const WORD image = imageOf(texture(kW, kH, 31), kW, kH);
    // The copy's place is off the coarse grids: counted from the corner or from the middle
    // position (88, 68), (117, 61) is not on a grid of step 4, 5 or 7. The exact position can
    // therefore come only from the refinement after the coarse run.
    const RECT pattern{117, 61, 140, 84};
    struct Case {
        const char* what;
        DWORD flags;
        int step;
        double zoom;
    };
    const Case cases[] = {
        {"step 4", BMPX_SEARCH_STEP, 4, 1.0},
        {"step 5, dynamic", BMPX_SEARCH_STEP | BMPX_SEARCH_DYNAMIC, 5, 1.0},
        {"dynamic without a step", BMPX_SEARCH_DYNAMIC, 1, 1.0},
        {"zoom 0.5", BMPX_SEARCH_ZOOM, 1, 0.5},
        {"zoom 0.5, step 4, dynamic", BMPX_SEARCH_ZOOM | BMPX_SEARCH_STEP | BMPX_SEARCH_DYNAMIC, 4, 0.5},
        {"zoom 0.3, step 7", BMPX_SEARCH_ZOOM | BMPX_SEARCH_STEP, 7, 0.3},
        {"zoom 1 searches directly", BMPX_SEARCH_ZOOM, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagBMPX_SEARCHOPTIONS o = withRegions(pattern, RECT{0, 0, kW - 1, kH - 1}, c.flags);
        o.nStep = c.step;
        o.dZoom = c.zoom;
        double position[2] = {0, 0}, r = 0;
        ASSERT_TRUE(bmpxSearchPattern(image, image, position, &r, &o));
        EXPECT_EQ(position[0], 117.0);
        EXPECT_EQ(position[1], 61.0);
        // Exactly 1 even for the zoomed runs: the coefficient reported has to be that of the
        // full-size images, not of the reduced ones. The flags must come back as the caller set
        // them.
        EXPECT_EQ(r, 1.0);
        EXPECT_EQ(+o.dwFlags, c.flags | BMPX_SEARCH_ROIS);
    }
}

// Several copies of a pattern, each with its own noise, in a noisy
// background: the peaks are OpenCV's local maxima above the cut.
class MultipleStructures : public PatternSearch {
protected:
    static constexpr int kW = 120, kH = 90;
    const RECT kPattern{0, 0, 15, 15};
    const POINT kPlaces[3] = {{14, 10}, {70, 18}, {40, 52}};

    void SetUp() override
    {
        Noise noise(17);
        const std::vector<int> blob = texture(16, 16, 41);
        pattern = imageOf(blob, 16, 16);
        image = pixtest::makeImage(kW, kH, 1, 256, [&](int, int) { return noise.next(256); });
        // The noise grows from copy to copy, +-10, +-35 and +-60 levels, so the coefficients fall
        // in the order of kPlaces and the first place is the best match.
        int amplitude = 10;
        for (const POINT& p : kPlaces) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    bmpWritePixel(
                        image, p.x + x, p.y + y,
                        DWORD(std::clamp(blob[size_t(y) * 16 + size_t(x)] + noise.next(2 * amplitude + 1) - amplitude,
                                         0, 255)),
                        1);
            amplitude += 25;
        }
    }

    // The rows are compared with the search's peaks by index, so both lists have to be in falling
    // order of the coefficient.
    std::vector<std::vector<double>> opencvPeaks(double cut)
    {
        return python({"peaks", std::to_string(kW), std::to_string(kH), "16", "16", std::to_string(cut)},
                      bytesIn(image, RECT{0, 0, kW - 1, kH - 1}) + bytesIn(pattern, kPattern));
    }

    // 0xFFFF stands for no buffer until SetUp has made the images.
    WORD pattern = 0xFFFF;
    WORD image = 0xFFFF;
};

TEST_F(MultipleStructures, PeaksAreOpenCVsLocalMaximaAboveTheCut)
{
    const Lines expected = opencvPeaks(0.5);
    // The comparison below reads three rows, so any other count has to end the test here.
    ASSERT_EQ(expected.size(), 3u);
    struct Case {
        const char* what;
        DWORD flags;
        int step;
        double zoom;
    };
    const Case cases[] = {
        {"direct", 0, 1, 1.0},
        {"step 3", BMPX_SEARCH_STEP, 3, 1.0},
        {"step 4, dynamic", BMPX_SEARCH_STEP | BMPX_SEARCH_DYNAMIC, 4, 1.0},
        {"zoom 0.5", BMPX_SEARCH_ZOOM, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagBMPX_SEARCHOPTIONS o = withRegions(kPattern, RECT{0, 0, kW - 1, kH - 1}, BMPX_SEARCH_MULTIPLE | c.flags);
        o.dCut = 0.5;
        o.nStep = c.step;
        o.dZoom = c.zoom;
        double position[2] = {0, 0}, r = 0;
        ASSERT_TRUE(bmpxSearchPattern(pattern, image, position, &r, &o));
        ASSERT_EQ(+o.nPeaks, 3u);
        ASSERT_NE(peaksOf(o), nullptr);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(o.pPeaks[i].x, expected[i][0]) << i;
            EXPECT_EQ(o.pPeaks[i].y, expected[i][1]) << i;
            if (i > 0)
                EXPECT_GE(o.pPeaks[i - 1].dValue, o.pPeaks[i].dValue);
        }
        // The single best match is still reported in a multiple search and must agree with the
        // head of the peak list.
        EXPECT_EQ(position[0], o.pPeaks[0].x);
        EXPECT_EQ(r, o.pPeaks[0].dValue);
        // A search that finds peaks leaves the caller a list to free, and each case runs a new
        // search with a new record.
        EXPECT_TRUE(bmpxFreeCorrelationPeakList(peaksOf(o)));
    }
}

TEST_F(MultipleStructures, NothingAboveTheCutGivesAnEmptyListAndTheBest)
{
    tagBMPX_SEARCHOPTIONS o = withRegions(kPattern, RECT{0, 0, kW - 1, kH - 1}, BMPX_SEARCH_MULTIPLE);
    o.dCut = 0.995;
    // Leftovers of an earlier use: the pointer is no valid address, so the search must replace it
    // without reading or freeing it, and reset the count, even when it has no peaks to return.
    o.pPeaks = reinterpret_cast<tagBMPX_CORRELATIONPEAK*>(uintptr_t(8));
    o.nPeaks = 7;
    double position[2] = {0, 0}, r = 0;
    ASSERT_TRUE(bmpxSearchPattern(pattern, image, position, &r, &o));
    EXPECT_EQ(peaksOf(o), nullptr);
    EXPECT_EQ(+o.nPeaks, 0u);
    // The cut of 0.995 applies to the list alone. The best position, the copy with the least
    // noise, is reported although its coefficient is below the cut.
    EXPECT_EQ(position[0], kPlaces[0].x);
    EXPECT_EQ(position[1], kPlaces[0].y);
    EXPECT_LT(r, 0.995);
}

// Searches that cannot run answer FALSE and write nothing.
TEST_F(PatternSearch, RefusedSearchesWriteNothing)
{
    const WORD image = imageOf(texture(40, 30, 4), 40, 30);
    const WORD wide = pixtest::makeImage(40, 30, 2, 256, [](int x, int y) { return x * 300 + y; });
    const WORD verify = pixtest::makeImage(3, 3, 1, 256, [](int, int) { return 77; });
    const RECT pattern{5, 5, 12, 10};
    const RECT whole{0, 0, 39, 29};
    struct Case {
        const char* what;
        WORD reference, search;
        RECT referenceRegion, searchRegion;
        DWORD flags;
        WORD verifyImage;
    };
    // Each case departs from a search that would run in one respect. The pattern that is too
    // large, for instance, is 21 x 21 in a region of 31 x 20: it fits in width and misses by one
    // row in height.
    const Case cases[] = {
        {"16-bit image", wide, image, pattern, whole, 0, 0xFFFF},
        {"one pixel wide", image, image, RECT{5, 5, 5, 10}, whole, 0, 0xFFFF},
        {"one pixel high", image, image, pattern, RECT{0, 7, 39, 7}, 0, 0xFFFF},
        {"past the right edge", image, image, pattern, RECT{0, 0, 40, 29}, 0, 0xFFFF},
        {"past the bottom edge", image, image, RECT{5, 5, 12, 30}, whole, 0, 0xFFFF},
        {"negative left", image, image, pattern, RECT{-1, 0, 39, 29}, 0, 0xFFFF},
        {"negative top", image, image, RECT{5, -3, 12, 10}, whole, 0, 0xFFFF},
        {"pattern larger than the region", image, image, RECT{0, 0, 20, 20}, RECT{0, 0, 30, 19}, 0, 0xFFFF},
        {"start outside", image, image, pattern, whole, BMPX_SEARCH_START, 0xFFFF},
        {"no buffer", 0xFFFF, image, pattern, whole, 0, 0xFFFF},
        {"verification into the search image", image, image, pattern, whole, BMPX_SEARCH_VERIFY, image},
        {"zoom of 0", image, image, pattern, whole, BMPX_SEARCH_ZOOM, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asking for multiple structures as well means that a search which reset the peak list
        // before refusing would change the record and be noticed.
        tagBMPX_SEARCHOPTIONS o = withRegions(c.referenceRegion, c.searchRegion, c.flags | BMPX_SEARCH_MULTIPLE);
        // An 8 x 6 pattern in a 40 x 30 region can start at x = 32 at most, so 38 is outside
        // although it is inside the image. The point counts only in the case that sets the start
        // flag.
        o.ptStart = POINT{38, 5};
        o.wVerifyImage = c.verifyImage;
        if (c.flags & BMPX_SEARCH_ZOOM)
            o.dZoom = 0.0;
        const tagBMPX_SEARCHOPTIONS before = o;
        const std::string pixels = pixtest::bytesOf(image);
        double position[2] = {-7, -7}, r = -7;
        EXPECT_FALSE(bmpxSearchPattern(c.reference, c.search, position, &r, &o));
        EXPECT_EQ(position[0], -7);
        EXPECT_EQ(position[1], -7);
        EXPECT_EQ(r, -7);
        // The record is packed and has no padding, so comparing the bytes compares exactly the
        // fields.
        EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0);
        EXPECT_EQ(pixtest::bytesOf(image), pixels);
    }
    // A plain buffer number names no region by itself.
    EXPECT_FALSE(bmpxSearchPattern(image, image, nullptr, nullptr, nullptr));
    EXPECT_EQ(bmpReadPixel(verify, 1, 1, 1), 77u);
}

TEST_F(PatternSearch, FoundPatternsAreDrawnWithTheirValues)
{
    const WORD image = imageOf(texture(40, 30, 4), 40, 30);
    const tagBMPX_CORRELATIONPEAK peaks[2] = {{3.4, 5.6, 0.97, RECT{}}, {20, 10, -0.5, RECT{}}};
    const RECT reference{10, 10, 17, 14};
    EXPECT_FALSE(bmpxDrawFoundPatterns(nullptr, peaks, 2, reference, 0x8000000B, TRUE));
    HOVRDC dc = ovrGetDC(image, 8, 0);
    ASSERT_NE(dc, nullptr);
    // Records are counted from here, so whatever the overlay holds already does not matter.
    const int before = ovrGetRecordPos(dc);
    ASSERT_TRUE(bmpxDrawFoundPatterns(dc, peaks, 2, reference, 0x8000000B, TRUE));
    // With values, each peak adds two records, the second being its text, which is why the texts
    // are read at before + 1 and before + 3. They are padded to five characters, so a positive
    // number gets a blank where a negative one has its sign.
    EXPECT_EQ(ovrGetRecordPos(dc) - before, 4);
    char text[16] = {};
    ovrGetRecordText(dc, before + 1, text, sizeof text);
    EXPECT_STREQ(text, " 0.97");
    ovrGetRecordText(dc, before + 3, text, sizeof text);
    EXPECT_STREQ(text, "-0.50");
    ASSERT_TRUE(bmpxDrawFoundPatterns(dc, peaks, 2, reference, 0x8000000B, FALSE));
    // Without values each peak adds one record: 4 + 2 = 6.
    EXPECT_EQ(ovrGetRecordPos(dc) - before, 6);
    ovrReleaseDC(dc);
}

// Option files: what Python's struct writes we read, what we write it
// reads; files of another version or length, or with values outside the
// dialog's ranges, leave the record as it was.
class SearchOptionFiles : public PatternSearch {
protected:
    std::string path(const char* name) { return (orvtest::tempDir() / name).string(); }

    // A record whose values differ both from the defaults and from those in the files written
    // below, so a field that was overwritten, or wrongly left alone, can be told apart.
    static tagBMPX_SEARCHOPTIONS marked()
    {
        tagBMPX_SEARCHOPTIONS o = withRegions(RECT{1, 2, 3, 4}, RECT{5, 6, 7, 8}, BMPX_SEARCH_VERIFY);
        o.nStep = 2;
        o.dZoom = 0.75;
        o.dCut = 0.25;
        return o;
    }
};

TEST_F(SearchOptionFiles, WrittenFilesAreReadByPythonStruct)
{
    struct Case {
        const char* what;
        DWORD flags;
        const char* fields;
    };
    // The expected fields are version, flags, step, zoom, cut and the eight region values. The
    // load flag is not written to the file, and without the region flag the regions are written as
    // zeros.
    const Case cases[] = {
        {"regions kept", BMPX_SEARCH_ROIS | BMPX_SEARCH_LOADFILE | BMPX_SEARCH_STEP,
         "1 258 3 0.5 -0.25 10 20 30 40 -1 0 100 90"},
        {"regions left out", BMPX_SEARCH_MULTIPLE, "1 16 3 0.5 -0.25 0 0 0 0 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagBMPX_SEARCHOPTIONS o = withRegions(RECT{10, 20, 30, 40}, RECT{-1, 0, 100, 90});
        // Replaces the region flag that withRegions set. In the second case the record thus holds
        // regions that are not in use, and these must not reach the file.
        o.dwFlags = c.flags;
        o.nStep = 3;
        o.dZoom = 0.5;
        o.dCut = -0.25;
        char name[260];
        std::snprintf(name, sizeof name, "%s", path("written.pat").c_str());
        ASSERT_TRUE(bmpxSaveSearchPatternOptions(name, &o, 0));
        EXPECT_STREQ(name, path("written.pat").c_str());
        const Lines expected = python({"read", name});
        std::istringstream want(c.fields);
        std::vector<double> fields;
        for (double v = 0; want >> v;)
            fields.push_back(v);
        ASSERT_EQ(expected.size(), 1u);
        // Exact comparison works because 0.5 and -0.25 have exact binary forms.
        EXPECT_EQ(expected[0], fields);
    }
}

TEST_F(SearchOptionFiles, FilesOfPythonLoadOrAreRefusedLeavingTheRecord)
{
    struct Case {
        const char* what;
        std::vector<std::string> fields;  // version flags step zoom cut, 8 region values, [size]
        bool loads;
    };
    const std::vector<std::string> regions{"11", "12", "13", "14", "21", "22", "23", "24"};
    const auto fields = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
        head.insert(head.end(), regions.begin(), regions.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The files that load also sit on the limits: step 7, zoom 1 and cut 1 are accepted, while
    // step 8 and a zoom of 1.5 are refused. The value that is not a number needs a case of its
    // own, as it compares false with both ends of a range.
    const Case cases[] = {
        {"with regions", fields({"1", "0x102", "4", "0.5", "-0.5"}), true},
        {"without regions", fields({"1", "0x82", "7", "1.0", "1.0"}), true},
        {"version 2", fields({"2", "0x102", "4", "0.5", "0.5"}), false},
        {"short", fields({"1", "0x102", "4", "0.5", "0.5"}, {"59"}), false},
        {"empty", fields({"1", "0x102", "4", "0.5", "0.5"}, {"0"}), false},
        {"step 0", fields({"1", "0", "0", "0.5", "0.5"}), false},
        {"step 8", fields({"1", "0", "8", "0.5", "0.5"}), false},
        {"zoom 0", fields({"1", "0", "1", "0", "0.5"}), false},
        {"zoom above 1", fields({"1", "0", "1", "1.5", "0.5"}), false},
        {"zoom not a number", fields({"1", "0", "1", "nan", "0.5"}), false},
        {"cut below -1", fields({"1", "0", "1", "0.5", "-1.5"}), false},
        {"cut infinite", fields({"1", "0", "1", "0.5", "inf"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"write", path("case.pat")};
        // Flags written in hexadecimal go to the script in decimal, 0x102 as 258; the other fields
        // pass unchanged.
        for (const std::string& f : c.fields)
            args.push_back(f.rfind("0x", 0) == 0 ? std::to_string(std::stoul(f, nullptr, 16)) : f);
        python(args);
        tagBMPX_SEARCHOPTIONS o = marked();
        const tagBMPX_SEARCHOPTIONS before = o;
        char name[260];
        std::snprintf(name, sizeof name, "%s", path("case.pat").c_str());
        EXPECT_EQ(bmpxLoadSearchPatternOptions(name, &o, 0), c.loads ? TRUE : FALSE);
        if (!c.loads) {
            EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0);
            continue;
        }
        // Reached just by files that load, and those have their flags in hexadecimal; base 16
        // accepts the 0x prefix.
        const DWORD flags = DWORD(std::stoul(c.fields[1], nullptr, 16));
        EXPECT_EQ(+o.dwFlags, flags);
        EXPECT_EQ(+o.nStep, std::stoi(c.fields[2]));
        EXPECT_EQ(+o.dZoom, std::stod(c.fields[3]));
        EXPECT_EQ(+o.dCut, std::stod(c.fields[4]));
        const RECT reference = o.rcReference, search = o.rcSearch;
        // Without the region flag the file's rectangles are ignored although it contains them, and
        // the record keeps those of marked().
        if (flags & BMPX_SEARCH_ROIS) {
            EXPECT_EQ(reference.left, 11);
            EXPECT_EQ(search.bottom, 24);
        } else {
            EXPECT_EQ(reference.left, 1);
            EXPECT_EQ(search.bottom, 8);
        }
        // The verification buffer is not part of the file, so loading must leave it alone.
        EXPECT_EQ(+o.wVerifyImage, before.wVerifyImage);
    }
}

// BMPX_SEARCH_LOADFILE: the search runs with the file's descriptor; the
// record keeps the loaded step, cut and regions but gets its flags back.
TEST_F(SearchOptionFiles, TheLoadFlagKeepsTheCallersFlags)
{
    const WORD image = imageOf(texture(64, 48, 13), 64, 48);
    python({"write", path("search.pat"), "1", std::to_string(BMPX_SEARCH_ROIS | BMPX_SEARCH_STEP), "3", "1.0", "0.3",
            "30", "20", "41", "29", "0", "0", "63", "47"});
    tagBMPX_SEARCHOPTIONS o;
    bmpxInitSearchPatternOptions(&o);
    // The caller's flags name neither regions nor a step. Finding (30, 20) therefore shows that
    // the search ran with the flags from the file, although the record has its own flags back
    // afterwards.
    o.dwFlags = BMPX_SEARCH_LOADFILE | BMPX_SEARCH_CLAMPNEG;
    std::snprintf(o.szFile, sizeof o.szFile, "%s", path("search.pat").c_str());
    double position[2] = {0, 0}, r = 0;
    ASSERT_TRUE(bmpxSearchPattern(image, image, position, &r, &o));
    EXPECT_EQ(position[0], 30.0);
    EXPECT_EQ(position[1], 20.0);
    EXPECT_EQ(+o.dwFlags, DWORD(BMPX_SEARCH_LOADFILE | BMPX_SEARCH_CLAMPNEG));
    EXPECT_EQ(+o.nStep, 3);
    EXPECT_EQ(+o.dCut, 0.3);
    const RECT reference = o.rcReference;
    EXPECT_EQ(reference.right, 41);

    std::snprintf(o.szFile, sizeof o.szFile, "%s", path("missing.pat").c_str());
    // The load flag is still set after the first search, so this one tries to read the missing
    // file. The copy is taken after the name was changed, and the failure must leave the step, cut
    // and regions loaded before as they are.
    const tagBMPX_SEARCHOPTIONS before = o;
    EXPECT_FALSE(bmpxSearchPattern(image, image, position, &r, &o));
    EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0);
}

}  // namespace pattern_search_test
