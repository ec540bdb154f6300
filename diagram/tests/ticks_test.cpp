// Tick values and label texts.
#include "ticks.h"

#include <gtest/gtest.h>

namespace {

// The members follow the parameters of automaticTicks in order, with the expected ticks last.
struct AutoCase {
    double a, b;
    int limit, multipliers;
    std::vector<double> ticks;
};

class AutomaticTicks : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutomaticTicks, StepFromTheMultipliers) {
    const AutoCase c = GetParam();
    const dgm::Ticks t = dgm::automaticTicks(c.a, c.b, c.limit, c.multipliers);
    // This has to be an ASSERT: the loop below indexes t.values by the expected size and would run
    // past a shorter result.
    ASSERT_EQ(t.values.size(), c.ticks.size());
    for (size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(t.values[i], c.ticks[i], 1e-9) << i;
    // Without this test an empty case, such as the range 5 to 4.5, would read ticks[0] of an empty
    // vector.
    if (!c.ticks.empty()) {
        EXPECT_NEAR(t.first, c.ticks[0], 1e-12);
    }
}

// Ticks are multiples of the step, not offsets from the lower end: with step 2, -3 to 5 starts at
// -2, and -10 to -3 stops at -4. A range of one point gives that point, and one that is upside
// down gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticTicks,
    ::testing::Values(AutoCase{0, 7, 8, 2, {0, 2, 4, 6}}, AutoCase{0, 100, 6, 2, {0, 50, 100}},
                      AutoCase{0.5, 3.7, 8, 4, {0.5, 1, 1.5, 2, 2.5, 3, 3.5}},
                      AutoCase{-10, -3, 8, 2, {-10, -8, -6, -4}}, AutoCase{3, 3, 8, 2, {3}}, AutoCase{5, 4.5, 8, 2, {}},
                      AutoCase{0, 1, 6, 1, {0, 0.5, 1}}, AutoCase{-3, 5, 6, 2, {-2, 0, 2, 4}},
                      AutoCase{0, 1000, 16, 3, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}}));

// With a limit of 1 the step for 2 to 6 is 4, which puts ticks on both ends. For 10 to 5 the count
// drops below zero, so it cannot serve as a size unchecked.
TEST(AutomaticTicksLimits, OneLabelOrAnEmptyRangeChangesLittle) {
    // Fewer than two labels: the range itself is the step.
    EXPECT_EQ(dgm::automaticTicks(2, 6, 1, 2).values, (std::vector<double>{2, 6}));
    // Far below the range's end there is no tick and nothing changes.
    EXPECT_LT(dgm::automaticTicks(10, 5, 8, 2).count, 0);
}

TEST(Rounding, KeepsSignificantDigits) {
    EXPECT_DOUBLE_EQ(dgm::roundDigits(12345.678, 5), 12345.7);
    EXPECT_DOUBLE_EQ(dgm::roundDigits(0.012345678, 5), 0.012346);
    EXPECT_DOUBLE_EQ(dgm::roundDigits(-2.45, 0), -2.5);  // n is at least 1; halves away from zero
    EXPECT_DOUBLE_EQ(dgm::roundDigits(0, 5), 0);
}

// The arguments are the range, the origin and the interval. The origin moves by whole intervals
// until it lies in the range: 1 goes over 6 to 11 for 10 to 20, and 23 goes down four steps of 5
// to 3. An interval of 0 must return an empty list, as stepping by it would never end.
TEST(UserTicks, OriginMovesIntoTheRange) {
    EXPECT_EQ(dgm::userTicks(0, 10, 1, 2), (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(dgm::userTicks(10, 20, 1, 5), (std::vector<double>{11, 16}));  // 1 moves up past 10
    EXPECT_EQ(dgm::userTicks(0, 10, 23, 5), (std::vector<double>{3, 8}));
    EXPECT_EQ(dgm::userTicks(0.5, 1, 3, 2), (std::vector<double>{0}));  // interval above the range: origin 0
    EXPECT_TRUE(dgm::userTicks(0, 10, 0, 0).empty());
}

// Print gets three times as many ticks as the screen, 33 against 11.
TEST(ProbabilityTicks, ScreenAndPrintLists) {
    EXPECT_EQ(dgm::probabilityTicks(false).size(), 11u);
    EXPECT_EQ(dgm::probabilityTicks(true).size(), 33u);
    EXPECT_EQ(dgm::probabilityTicks(true).front(), 0.02);
}

struct LabelCase {
    double value;
    const char* text;
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, FiveSignificantDigitsInEightCharacters) {
    EXPECT_EQ(dgm::formatLabel(GetParam().value, '.'), GetParam().text);
}

// 1234567 still fits once rounded, but 12345678 takes the exponent form, with three places kept
// after the E. A minus sign costs a mantissa digit, so 1.23E  7 becomes -1.2E  7, again eight
// characters. The three-digit exponent of 1e120 does not fit its places, and the label becomes
// EEEEE.
INSTANTIATE_TEST_SUITE_P(Cases, Labels,
                         ::testing::Values(LabelCase{1234567, "1234600"}, LabelCase{12345678, "1.23E  7"},
                                           LabelCase{0.00012, "0.00012"}, LabelCase{50, "50"}, LabelCase{0, "0"},
                                           LabelCase{-2.5, "-2.5"}, LabelCase{0.1, "0.1"},
                                           LabelCase{123456.7, "123460"}, LabelCase{-12345678, "-1.2E  7"},
                                           LabelCase{1e21, "1E 21"}, LabelCase{0.000012345, "1.23E- 5"},
                                           LabelCase{99.98, "99.98"}, LabelCase{1e120, "EEEEE"}));

// A number that does not fit turns into # signs, no more than the field holds: five in a field of
// 8, four in a field of 4.
TEST(LabelFormat, SeparatorAndFieldFill) {
    EXPECT_EQ(dgm::formatLabel(2.5, ','), "2,5");
    EXPECT_EQ(dgm::formatNumber(123456789, 5, 8, true, false, '.'), "#####");
    EXPECT_EQ(dgm::formatNumber(123456789, 5, 4, true, true, '.'), "####");  // no room for an exponent
}

}  // namespace
