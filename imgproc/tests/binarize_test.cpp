// bmpBinarize on 8- and 16-bit images: one table of cases.
#include "imgproc_fixture.h"

#include <kpx/kpx.h>

#include <string>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;

struct Range {
    double low, high;
    UINT type;
};

// phase is a phase index, -1 for all phases with one result, or -2 for the phase's number, which
// is its index plus one. In runs, 0xFFFFFFFF stands for the top value of the depth, since one
// table serves both depths.
struct BinarizeCase {
    const char* what;
    std::vector<Range> phases;
    int phase;
    // Expected value by grey value: pairs of (first value, result) in
    // ascending order, each holding up to the next.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
};

// There is no early exit, so the last run starting at or below v decides, which needs the runs in
// ascending order. In the first case v = 45 passes 0 and 40 and gives 2, while 101 gives 0.
uint32_t expected(const BinarizeCase& c, uint32_t v, uint32_t all)
{
    uint32_t r = 0;
    for (const auto& [from, value] : c.runs)
        if (v >= from)
            r = value == 0xFFFFFFFF ? all : value;
    return r;
}

class BinarizeCases : public ::testing::TestWithParam<int> {};

TEST_P(BinarizeCases, TableOfCases)
{
    const int bytes = GetParam();
    const uint32_t top = bytes == 2 ? 65535 : 255;
    const uint32_t all = top;
    // 255 * 257 = 65535, so both ends of the 8-bit scale land on the ends of the 16-bit scale.
    const uint32_t scale = bytes == 2 ? 257 : 1;  // 8-bit ranges stretched onto 16 bits
    // Numbers follow the phase's position, so with phase 0 inactive the next one still gives 2.
    // Rounding turns 9.5 and 20.4 into 10 and 20, both included; reversed 80 and 60 leave just 80.
    const std::vector<BinarizeCase> cases = {
        {"numbered, later phases win", {{0, 50, 1}, {40, 100, 1}, {200, 255, 1}}, -2,
         {{0, 1}, {40, 2}, {101, 0}, {200, 3}}},
        {"one phase", {{0, 50, 1}, {40, 100, 1}, {200, 255, 1}}, 1, {{0, 0}, {40, 0xFFFFFFFF}, {101, 0}}},
        {"all phases", {{0, 50, 1}, {40, 100, 1}, {200, 255, 1}}, -1,
         {{0, 0xFFFFFFFF}, {101, 0}, {200, 0xFFFFFFFF}}},
        {"phase beyond the count means all", {{10, 20, 1}}, 7, {{0, 0}, {10, 0xFFFFFFFF}, {21, 0}}},
        {"inactive phase ignored", {{10, 20, 0}, {30, 40, 1}}, -2, {{0, 0}, {30, 2}, {41, 0}}},
        {"inactive phase chosen alone", {{10, 20, 0}}, 0, {{0, 0}}},
        {"reversed bounds give one value", {{80, 60, 1}}, -1, {{0, 0}, {80, 0xFFFFFFFF}, {81, 0}}},
        {"rounding adds one half", {{9.5, 20.4, 1}}, -1, {{0, 0}, {10, 0xFFFFFFFF}, {21, 0}}},
        {"bounds beyond the range clamp", {{-100, 1e9, 1}}, -1, {{0, 0xFFFFFFFF}}},
    };
    const int width = 256, height = 2;
    std::vector<uint32_t> values(size_t(width) * height);
    // Each row is a ramp over 256 steps, so in the check below got[v] is the first-row pixel that
    // holds v * scale.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = uint32_t(i % 256) * scale;
    ScopedImage source(imgproctest::greyImage(width, height, bytes, values));
    for (const BinarizeCase& c : cases) {
        ScopedThreshold h(cthrCreate(UINT(c.phases.size()), 1));
        for (UINT p = 0; p < c.phases.size(); ++p) {
            ASSERT_TRUE(thrSetPhase(h, p, c.phases[p].low * scale, c.phases[p].high * scale, -1, nullptr));
            ASSERT_TRUE(cthrSetPhaseType(h, p, c.phases[p].type));
        }
        ScopedImage destination(imgAlloc(width, height, bytes));
        ASSERT_TRUE(bmpBinarize(source, destination, h, c.phase)) << c.what;
        std::vector<uint32_t> got = imgproctest::greyValues(destination, width, height, bytes);
        for (uint32_t v = 0; v < 256; ++v) {
            // The 16-bit image holds v * 257; the rounding case is only
            // exact on 8 bits.
            if (bytes == 2 && std::string(c.what) == "rounding adds one half")
                continue;
            EXPECT_EQ(got[v], expected(c, v, all)) << c.what << ", value " << v * scale << ", " << bytes << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BinarizeCases, ::testing::Values(1, 2));

TEST(Binarize, SixteenBitRangesUseTheWholeScale)
{
    // The values sit on and just outside both bounds: 1000 and 40000 belong to the phase, 999 and
    // 40001 do not.
    std::vector<uint32_t> values = {0, 999, 1000, 40000, 40001, 65535};
    ScopedImage source(imgproctest::greyImage(6, 1, 2, values));
    ScopedImage destination(imgAlloc(6, 1, 2));
    ScopedThreshold h(thrCreate(1000, 40000));
    ASSERT_TRUE(bmpBinarize(source, destination, h, -1));
    EXPECT_EQ(imgproctest::greyValues(destination, 6, 1, 2), (std::vector<uint32_t>{0, 0, 65535, 65535, 0, 0}));
}

TEST(Binarize, RefusesColourObjectsAndLeavesTheDestination)
{
    std::vector<uint32_t> values = {1, 2, 3, 4};
    ScopedImage source(imgproctest::greyImage(4, 1, 1, values));
    // Prefilled with 9, which is neither 0 nor 255, so a refused call that still wrote a result
    // would show.
    ScopedImage destination(imgproctest::greyImage(4, 1, 1, {9, 9, 9, 9}));
    ScopedThreshold colour(cthrCreate(1, 3));
    EXPECT_EQ(bmpBinarize(source, destination, colour, -1), 0);
    EXPECT_EQ(imgproctest::greyValues(destination, 4, 1, 1), (std::vector<uint32_t>{9, 9, 9, 9}));
    EXPECT_EQ(bmpBinarize(0xFFF0, destination, nullptr, -1), 0) << "unknown source";
}

TEST(Binarize, NullObjectUsesTheDefaultSet)
{
    // The default set selects 0 and 127 and leaves out 128 and 255, so its edge lies between 127
    // and 128.
    std::vector<uint32_t> values = {0, 127, 128, 255};
    ScopedImage source(imgproctest::greyImage(4, 1, 1, values));
    ScopedImage destination(imgAlloc(4, 1, 1));
    ASSERT_TRUE(bmpBinarize(source, destination, nullptr, -1));
    EXPECT_EQ(imgproctest::greyValues(destination, 4, 1, 1), (std::vector<uint32_t>{255, 255, 0, 0}));
}

}  // namespace
