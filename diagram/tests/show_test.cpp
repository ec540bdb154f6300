// Automatic arrangement and drawing: ranges, ticks, state words and the
// picture in the graph window.
#include <cmath>

#include "diagram_fixture.h"
#include "record.h"

namespace {

using DiagramShow = DiagramFixture;

// Zero is added to the range only where the data does not reach it: -3 to 5 stays as it is, while
// 2 to 5 becomes 0 to 5. An argument of 0 still returns 1.
TEST_F(DiagramShow, YRangeIncludesZero) {
    newDiagram(1, 3);
    setRow({-3, 5, 1});
    ASSERT_EQ(dgmAutoArrange(2), 1);
    EXPECT_EQ(dgmGetPropDbl(1150), -3.0);
    EXPECT_EQ(dgmGetPropDbl(1151), 5.0);
    setRow({2, 5, 3});
    dgmAutoArrange(2);
    EXPECT_EQ(dgmGetPropDbl(1150), 0.0);
    EXPECT_EQ(dgmGetPropDbl(1151), 5.0);
    EXPECT_EQ(dgmAutoArrange(0), 1);
}

// One call fills the screen and the print ticks. The y data from 0 to 100 gets a step of 50, which
// is also stored as the interval; the eight points get x ticks 2 apart, ending at 6.
TEST_F(DiagramShow, ArrangementComputesBothTickCopies) {
    HWND window = newDiagram(1, 8);
    setRow({0, 10, 20, 30, 40, 50, 60, 100});
    ASSERT_EQ(dgmAutoArrange(255), 1);
    const dgm::Record& r = *dgm::recordOf(window);
    EXPECT_EQ(r.labels[dgm::kScreen][dgm::kX], (std::vector<double>{0, 2, 4, 6}));
    EXPECT_EQ(r.labels[dgm::kScreen][dgm::kY], (std::vector<double>{0, 50, 100}));
    // The print copy was computed with the screen's limit too.
    EXPECT_EQ(r.labels[dgm::kPrint][dgm::kY], (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(r.settings.yIntervalScreen, 50.0);
    EXPECT_EQ(r.settings.xTicksPrint, 1);
}

// The 2 put into 1050 reads 1 after drawing, while the print selector keeps its 1.
TEST_F(DiagramShow, ShowDrawsAndLeavesTheStateWordsAsSpecified) {
    HWND window = newDiagram(1, 5);
    setRow({1, 4, 9, 16, 25});
    dgmSetPropWord(1050, 2);
    dgmSetPropWord(1034, 1);
    ASSERT_EQ(dgmShow(), 1);
    EXPECT_EQ(dgmGetPropWord(1050), 1);
    EXPECT_EQ(dgmGetPropWord(1051), 1);
    EXPECT_EQ(dgmGetPropWord(1034), 1);  // restored
    EXPECT_EQ(dgmGetPropWord(1036) & 12, 12);
    EXPECT_EQ(dgm::recordOf(window)->arrangePending, 0u);
    EXPECT_EQ(dgm::recordOf(window)->symbols[0], 10u);
    // The new diagram becomes the selected one, so this dgmShow works on a diagram without data
    // and returns 0.
    HWND empty = dgmCreateWindow(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(dgmShow(), 0);
}

// With both ends at 4, drawing moves the upper one to 5. The interval of 10 is then wider than the
// whole range of 1 and cannot stay.
TEST_F(DiagramShow, RangeRepairAndIntervalCheck) {
    newDiagram(1, 5);
    dgmDisableAuto();
    dgmSetPropDbl(1100, 4.0);
    dgmSetPropDbl(1101, 4.0);
    dgmSetPropDbl(1103, 10.0);
    ASSERT_EQ(dgmShow(), 1);
    EXPECT_EQ(dgmGetPropDbl(1101), 5.0);
    // The automatic ticks replaced the too large interval.
    EXPECT_LE(dgmGetPropDbl(1103), 1.0);
}

}  // namespace
