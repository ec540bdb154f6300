// Numbers as texts (cvtDouble) and the 1-2-5 series (utlGetNextLog).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "zylutil/numbers.h"

namespace {

// The buffer has maxLength + 1 characters filled with '#', so there is room for the longest text
// and its terminator. If the terminator is missing, strlen runs on through the filler and no
// longer matches the returned length.
std::string converted(double value, char separator, int fixedForm, int decimals, int minSignificant, int maxLength) {
    std::string text(size_t(maxLength) + 1, '#');
    const int length = cvtDouble(value, text.data(), separator, fixedForm, decimals, minSignificant, maxLength, 0);
    EXPECT_EQ(size_t(length), std::strlen(text.c_str()));
    return text.c_str();
}

}  // namespace

// The decimals asked for are a minimum. 0.004 with none would show no significant digit, so it
// gets three; 0.0123456 needs six decimals for five digits, while 1234.568 has enough already. In
// fixed form 1.5e20 takes 21 digits, over the limit of 10, hence the exponent. With the decimals
// held to 0, the tie 2.5 goes to the even 2.
TEST(Numbers, FixedDecimalsWithTheSeparator) {
    const struct {
        double value;
        char separator;
        int decimals, minSignificant, maxLength;
        const char* text;
    } cases[] = {
        {500, '.', 0, 1, 9999, "500"},
        {12.5, ',', 1, 1, 9999, "12,5"},
        {3.3333333, ',', 2, 1, 9999, "3,33"},
        {2.5000005, '.', 2, 1, 9999, "2.50"},
        {-1.25, ',', 3, 1, 999, "-1,250"},
        {0, '.', 0, 1, 999, "0"},
        // Too few significant digits: more decimals.
        {0.004, '.', 0, 1, 999, "0.004"},
        {0.004, ',', 1, 1, 999, "0,004"},
        {0.0123456, '.', 3, 5, 9999, "0.012346"},
        {1234.5678, '.', 3, 5, 9999, "1234.568"},
        // Longer than allowed: the exponent form, and cut at worst.
        {1.5e20, '.', 2, 1, 10, "1.50E+20"},
        {1.5e20, ',', 2, 1, 5, "1,50E"},
        // Decimals beyond the range are held to 0..15.
        {2.5, '.', -3, 1, 999, "2"},
        {1.0 / 3, '.', 40, 1, 999, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted(c.value, c.separator, 1, c.decimals, c.minSignificant, c.maxLength), c.text) << c.value;
}

// With fixedForm 0 the decimals no longer round: 0 is passed here and 0.1 still keeps its digit.
TEST(Numbers, ShortestFormOtherwise) {
    EXPECT_EQ(converted(0.1, ',', 0, 0, 1, 99), "0,1");
    EXPECT_EQ(converted(2500000, '.', 0, 0, 1, 99), "2500000");
    // Without a buffer nothing can be written, and the length reported is 0.
    EXPECT_EQ(cvtDouble(1, nullptr, '.', 1, 0, 1, 9, 0), 0);
}

// The midpoint of 1 and 2 is sqrt(2) = 1.414, so 1.41 goes down to 1 and 1.42 up to 2; that of 2
// and 5 is 3.162. In mode 1 a value within rounding distance counts as being on the series:
// 9.9999999 is taken for 10 and moves on to 20.
TEST(Numbers, SeriesOfOneTwoFive) {
    const struct {
        double value;
        int mode;
        double next;
    } cases[] = {
        // Nearest on a logarithmic scale: the midpoints are the geometric means.
        {500, 0, 500}, {1234.5, 0, 1000}, {1.41, 0, 1}, {1.42, 0, 2}, {3.16, 0, 2}, {3.17, 0, 5},
        {7.07, 0, 5}, {7.08, 0, 10}, {0.0042, 0, 0.005}, {0.0031, 0, 0.002}, {9.9e6, 0, 1e7},
        {0.001, 0, 0.001}, {1e-3 * (1 + 1e-12), 0, 0.001}, {0.3 / 3, 0, 0.1},
        // The next one above; values on the series move on.
        {1, 1, 2}, {2, 1, 5}, {5, 1, 10}, {1.5, 1, 2}, {0.02, 1, 0.05}, {9.9999999, 1, 20}, {7.5e-7, 1, 1e-6},
        // Left alone.
        {0, 0, 0}, {-3, 1, -3},
    };
    // The comparison is exact, so a result must be the same double as the literal, even for an
    // input such as 0.3 / 3 that is off by a rounding error.
    for (const auto& c : cases) EXPECT_EQ(utlGetNextLog(c.value, c.mode), c.next) << c.value << " mode " << c.mode;
    // NaN compares unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(utlGetNextLog(std::nan(""), 0)));
    EXPECT_EQ(utlGetNextLog(HUGE_VAL, 0), HUGE_VAL);
}

// Each result is the next input. A value landing slightly below its place in the series would be
// given twice, one slightly above could skip a step.
TEST(Numbers, WalkingTheSeriesGivesEachValueOnce) {
    double value = 0.02;
    std::string walked;
    for (int i = 0; i < 7; ++i) {
        value = utlGetNextLog(value, 1);
        walked += converted(value, '.', 1, 0, 1, 99) + " ";
    }
    EXPECT_EQ(walked, "0.05 0.1 0.2 0.5 1 2 5 ");
}
