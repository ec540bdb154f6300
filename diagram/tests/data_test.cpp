// The data matrix: its defaults, blocks, ranges, axis functions and the
// look-up of x from an amplitude.
#include <cmath>

#include "axis_functions.h"
#include "diagram_fixture.h"
#include "record.h"

namespace {

using DiagramData = DiagramFixture;

TEST_F(DiagramData, NewMatrixHasCountingXZeroAmplitudesBaseColourAndTitles) {
    HWND window = newDiagram(2, 5);
    const dgm::Record& r = *dgm::recordOf(window);
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(r.xs[size_t(set)][size_t(i)], i);
            EXPECT_EQ(r.amplitudes[size_t(set)][size_t(i)], 0.0);
        }
    // The base colour 2 is relied on again in the colour buffer test, where the point that is not
    // overwritten must keep it.
    for (DWORD c : r.colours) EXPECT_EQ(c, 2u);
    EXPECT_EQ(r.objects.size(), 3u);
    EXPECT_EQ(r.fixedObjects, 3);
    // A new matrix counts as modified, which is why the colour buffer test has to clear the flag
    // before it can check it.
    EXPECT_EQ(r.modified, 1u);
    EXPECT_EQ(r.arrangePending, 1u);
    // Settings from the page and the library's options.
    EXPECT_DOUBLE_EQ(dgmGetPropDbl(1002), 1500.0 / 6);
    EXPECT_DOUBLE_EQ(dgmGetPropDbl(1005), 1000.0 * 0.6);
    EXPECT_EQ(dgmGetPropDbl(1101), 4.0);
    EXPECT_EQ(dgmGetPropWord(1000), 3);
    EXPECT_EQ(dgmGetPropWord(1030), 100);
}

// Set and point indexes count from zero; expected is the return value of both block functions, 1
// for accepted and 0 for refused.
struct BlockCase {
    int firstSet, firstPoint, setCount, pointCount, kind, expected;
};

// DiagramFixture is already a test class, so the parameter comes in through WithParamInterface and
// not through a second test base.
class DiagramBlocks : public DiagramFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(DiagramBlocks, BlockFitsTheMatrixOrIsRefused) {
    newDiagram(2, 5);
    const BlockCase c = GetParam();
    // The elements not listed are zero. The largest accepted block, two sets of five points, reads
    // ten values.
    const double values[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Setting and generating a block must apply the same limits, so each case goes through both.
    EXPECT_EQ(dgmDataSetBlock(c.firstSet, c.firstPoint, c.setCount, c.pointCount, values, c.kind), c.expected);
    EXPECT_EQ(dgmDataGenBlock(c.firstSet, c.firstPoint, c.setCount, c.pointCount, 0.0, 1.0, c.kind), c.expected);
}

// The first two cases lie on either side of the limit: from point 2, three points end exactly at
// 5, from point 3 they would reach 6. The last case has a negative number of points.
INSTANTIATE_TEST_SUITE_P(Cases, DiagramBlocks,
                         ::testing::Values(BlockCase{0, 3, 1, 3, 1, 0},   // 3 + 3 > 5
                                           BlockCase{0, 2, 1, 3, 1, 1},   // fits
                                           BlockCase{1, 0, 2, 1, 2, 0},   // 1 + 2 > 2 sets
                                           BlockCase{0, 0, 2, 5, 2, 1},   // the whole matrix
                                           BlockCase{0, 0, 0, 5, 1, 1},   // no set: accepted
                                           BlockCase{0, 0, 1, 1, 3, 0},   // unknown kind
                                           BlockCase{-1, 0, 1, 1, 1, 0},  // negative index
                                           BlockCase{0, 0, 1, -1, 1, 0}));

TEST_F(DiagramData, GeneratedBlockCountsFromItsFirstPoint) {
    HWND window = newDiagram(1, 5);
    // The start value belongs to the block's first point and not to point 0 of the matrix: point 2
    // gets 10, point 3 gets 10.5 and point 4 gets 11, while points 0 and 1 keep their zeros.
    ASSERT_EQ(dgmDataGenBlock(0, 2, 1, 3, 10.0, 0.5, DGM_AMPLITUDES), 1);
    EXPECT_EQ(dgm::recordOf(window)->amplitudes[0], (std::vector<double>{0, 0, 10, 10.5, 11}));
}

TEST_F(DiagramData, RangesOfSetsAndTheirFallbacks) {
    // A window made directly has no matrix yet, so points - 1 is -1 here; after newDiagram(1, 5)
    // the same fallback gives 4.
    dgmCreateWindow(nullptr);
    EXPECT_EQ(dgmGetDistMax(0), -1.0);  // no data: points - 1
    EXPECT_EQ(dgmGetMin(0), 0.0);
    newDiagram(1, 5);
    // Fills the amplitudes and leaves x counting from 0 to 4, so the distance range below is that
    // of the points.
    setRow({3, -2, 7, 1, 0});
    EXPECT_EQ(dgmGetMin(0), -2.0);
    EXPECT_EQ(dgmGetMax(0), 7.0);
    EXPECT_EQ(dgmGetDistMin(0), 0.0);
    EXPECT_EQ(dgmGetDistMax(0), 4.0);
    EXPECT_EQ(dgmGetDistMax(3), 4.0);  // a set outside the matrix: points - 1
    EXPECT_EQ(dgmGetMax(3), 0.0);
}

TEST_F(DiagramData, ColourBufferChangesColoursButNotTheModifiedFlag) {
    HWND window = newDiagram(1, 5);
    const DWORD modified = 0;
    // Property 1 is the modified flag; with it at zero, a change made by the colour buffer would
    // show in the last check.
    dgmSetProp(window, 1, &modified, sizeof modified);
    const DWORD colours[] = {9, 9, 9, 4};
    EXPECT_EQ(dgmSetColorBuf(6, colours), 0);  // more than the points
    EXPECT_EQ(dgmSetColorBuf(4, nullptr), 0);
    EXPECT_EQ(dgmSetColorBuf(4, colours), 1);
    // Four of the five colours are replaced and the last one keeps its default.
    EXPECT_EQ(dgm::recordOf(window)->colours, (std::vector<DWORD>{9, 9, 9, 4, 2}));
    EXPECT_EQ(dgm::recordOf(window)->modified, 0u);
}

TEST_F(DiagramData, AxisFunctionMapsASetAndFunctionZeroRemovesTheRow) {
    HWND window = newDiagram(1, 3);
    setRow({1, 10, 100}, DGM_XVALUES);
    // The axis limits enter the mapping: 10 has the logarithm 1, half of the 2 that 100 has, so it
    // lands at 1 + 99 / 2 = 50.5.
    dgmSetPropDbl(1100, 1.0);
    dgmSetPropDbl(1101, 100.0);
    ASSERT_EQ(dgmCvtAxisFID(5, 2, 0), 1);
    // The reference stays in use across the later calls, so the checks after function 0 see the
    // record's new state without fetching it again.
    const dgm::Record& r = *dgm::recordOf(window);
    // log10 on 1..100: 10 lies in the middle.
    EXPECT_EQ(r.mapped[dgm::kX][0], (std::vector<double>{1, 50.5, 100}));
    EXPECT_EQ(r.function[dgm::kX], 5);
    EXPECT_EQ(r.pending & dgm::kLabelsX, dgm::kLabelsX);
    // Refused in turn: a function above 8, an unknown kind of value and a set outside the one-set
    // matrix.
    EXPECT_EQ(dgmCvtAxisFID(9, 2, 0), 0);
    EXPECT_EQ(dgmCvtAxisFID(5, 4, 0), 0);
    EXPECT_EQ(dgmCvtAxisFID(5, 2, 1), 0);
    ASSERT_EQ(dgmCvtAxisFID(0, 2, 0), 1);
    EXPECT_TRUE(r.mapped[dgm::kX][0].empty());
    EXPECT_EQ(r.function[dgm::kX], 0);
}

TEST(AxisFunctions, ProbabilityScaleHasFiftyInTheMiddleAndClampsItsEnds) {
    EXPECT_NEAR(dgm::mapOntoAxis(8, 50, 0, 100), 50, 1e-9);
    // Values beyond 0.02 and 99.98 are drawn in to these limits, which are also the outermost
    // ticks of the print copy's probability scale.
    EXPECT_EQ(dgm::mapOntoAxis(8, 0.001, 0, 100), dgm::mapOntoAxis(8, 0.02, 0, 100));
    EXPECT_EQ(dgm::mapOntoAxis(8, 99.999, 0, 100), dgm::mapOntoAxis(8, 99.98, 0, 100));
    // The normal quantile is infinite at 0 and 1; the function returns finite ends instead.
    EXPECT_EQ(dgm::normalQuantile(0), -10.0);
    EXPECT_EQ(dgm::normalQuantile(1), 10.0);
    // Functions only change the shape: both ends stay where they are.
    for (WORD f = 1; f <= 8; ++f) {
        EXPECT_NEAR(dgm::mapOntoAxis(f, 2, 2, 50), 2, 1e-9) << f;
        EXPECT_NEAR(dgm::mapOntoAxis(f, 50, 2, 50), 50, 1e-9) << f;
    }
}

TEST_F(DiagramData, DistanceOfAnAmplitudeIsInterpolated) {
    newDiagram(1, 3);
    setRow({0, 10, 20});
    // Starts at a value that is not in the set, so a result that was never written cannot pass the
    // first check.
    double x = -1;
    // The amplitudes 0, 10 and 20 stand at x = 0, 1 and 2, so 15 lies halfway between the last
    // two. Amplitudes that match a point must give its x exactly, hence the comparisons without a
    // tolerance.
    ASSERT_EQ(dgmCalcDistOfAmp(15, &x), 1);
    EXPECT_NEAR(x, 1.5, 1e-6);
    ASSERT_EQ(dgmCalcDistOfAmp(0, &x), 1);
    EXPECT_EQ(x, 0.0);
    ASSERT_EQ(dgmCalcDistOfAmp(10, &x), 1);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(dgmCalcDistOfAmp(25, &x), 0);  // never reached
    EXPECT_EQ(dgmCalcDistOfAmp(5, nullptr), 0);
    // A falling set is searched downwards.
    setRow({20, 10, 0});
    // 5 lies halfway between 10 at x = 1 and 0 at x = 2.
    ASSERT_EQ(dgmCalcDistOfAmp(5, &x), 1);
    EXPECT_NEAR(x, 1.5, 1e-6);
}

}  // namespace
