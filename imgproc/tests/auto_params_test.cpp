// The automatic-threshold parameter record.
#include "imgproc/auto_thresholds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

namespace {

// Pins byte offsets: inserting or resizing a field ahead of one of these four breaks the test.
TEST(AutoParams, RecordLayout)
{
    EXPECT_EQ(offsetof(ATHR_PARAM, cutLow), 20u);
    EXPECT_EQ(offsetof(ATHR_PARAM, high), 44u);
    EXPECT_EQ(offsetof(ATHR_PARAM, posX), 52u);
    EXPECT_EQ(offsetof(ATHR_PARAM, sizeY), 64u);
}

// Percent mode puts valid bounds in the cut fields, absolute mode in low and high with hisCut 2. A
// reversed pair such as 40 and 30, a negative percentage or NAN falls back to hisCut 1, no cut and
// the full range 0 to 2147483647.
TEST(AutoParams, CreateRules)
{
    struct Case {
        int percentMode;
        double lo, hi;
        DWORD hisCut;
        double cutLow, cutHigh, low, high;
    } cases[] = {
        {1, 2.0, 3.0, 1, 2.0, 3.0, 0.0, 2147483647.0},
        {0, 10.0, 200.0, 2, 0.0, 0.0, 10.0, 200.0},
        {0, 40.0, 30.0, 1, 0.0, 0.0, 0.0, 2147483647.0},
        {1, -1.0, 3.0, 1, 0.0, 0.0, 0.0, 2147483647.0},
        {0, NAN, 3.0, 1, 0.0, 0.0, 0.0, 2147483647.0},
    };
    for (const Case& c : cases) {
        ATHR_PARAM* p = athrCreate(3, 0, c.percentMode, c.lo, c.hi, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->hisCut, c.hisCut) << c.lo << " " << c.hi;
        EXPECT_EQ(double(p->cutLow), c.cutLow);
        EXPECT_EQ(double(p->cutHigh), c.cutHigh);
        EXPECT_EQ(double(p->low), c.low);
        EXPECT_EQ(double(p->high), c.high);
        EXPECT_EQ(p->roi, 1u);
        EXPECT_EQ(p->sizeX, 32767);
        athrDestroy(&p);
    }
    // A null argument must be accepted; returning at all is the check.
    athrDestroy(nullptr);
}

}  // namespace
