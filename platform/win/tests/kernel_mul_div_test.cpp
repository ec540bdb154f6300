// MulDiv: a 64-bit product divided with rounding to the nearest integer,
// halves away from zero, and -1 where there is no int answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>

TEST(KernelMulDiv, RoundsToTheNearestAndRefusesWhatHasNoAnswer) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {12, 96, 72, 16},           {9, 96, 72, 12},           {10, 96, 72, 13},  // 13.33
        {1, 3, 2, 2},               {-1, 3, 2, -2},            {1, -3, 2, -2},    // halves away from zero
        {1, 3, -2, -2},             {-1, -3, -2, -2},          {5, 1, 3, 2},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},                  // the product needs 64 bits
        {INT_MAX, 2, 1, -1},        {7, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}
