#include "pfw/pfw.h"

#include <kpx/kpx.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <vector>

namespace {

// A step from 10 to 30 between samples 9 and 10 on positions 0, 1, 2, ...
struct Step {
    std::vector<double> x, y;
    Step()
    {
        for (int i = 0; i < 20; ++i) {
            x.push_back(i);
            y.push_back(i < 10 ? 10.0 : 30.0);
        }
    }
};

TEST(PfwCheckBkg, AcceptsARealStepAndRejectsBackground)
{
    Step s;
    // Rising step of 20 over a range of 20: accepted up to 100 %.
    EXPECT_EQ(0, pfwCheckBkg(s.x.data(), s.y.data(), 20, 10, 6.0, 90, 1, DBL_MAX, DBL_MAX));
    EXPECT_EQ(0, pfwCheckBkg(s.x.data(), s.y.data(), 20, 10, 6.0, 50, 1, 0.0, 40.0));
    // Against a wider range the step is too small.
    EXPECT_EQ(1, pfwCheckBkg(s.x.data(), s.y.data(), 20, 10, 6.0, 60, 1, 0.0, 40.0));
    // The wrong direction: the values rise, a falling flank is background.
    EXPECT_EQ(1, pfwCheckBkg(s.x.data(), s.y.data(), 20, 10, 6.0, 10, 0, DBL_MAX, DBL_MAX));
    // On flat background.
    EXPECT_EQ(1, pfwCheckBkg(s.x.data(), s.y.data(), 20, 4, 6.0, 10, 1, DBL_MAX, DBL_MAX));
}

TEST(PfwCheckBkg, NoTestAndTooLittleRoom)
{
    Step s;
    EXPECT_EQ(0, pfwCheckBkg(s.x.data(), s.y.data(), 20, 4, 0.0, 10, 1, DBL_MAX, DBL_MAX));
    EXPECT_EQ(0, pfwCheckBkg(s.x.data(), s.y.data(), 20, 4, 6.0, 0, 1, DBL_MAX, DBL_MAX));
    // A window narrower than four sample spacings on either side rejects.
    EXPECT_EQ(1, pfwCheckBkg(s.x.data(), s.y.data(), 20, 1, 8.0, 10, 1, DBL_MAX, DBL_MAX));
    EXPECT_EQ(1, pfwCheckBkg(s.x.data(), s.y.data(), 20, 18, 8.0, 10, 1, DBL_MAX, DBL_MAX));
}

TEST(PfwMeanBkg, MeanOfTheWindowInTheImage)
{
    WORD b = imgAlloc(8, 6, 1);
    ASSERT_NE(KPX_NO_BUFFER, b);
    for (int y = 0; y < 6; ++y) {
        uint8_t row[8];
        for (int x = 0; x < 8; ++x)
            row[x] = uint8_t(10 * y + x);
        bmpWriteRow(b, 0, y, 8, row, 1);
    }
    // Columns 1..4, rows 2..3 (ends excluded at x + w/2 and y + h/2).
    EXPECT_DOUBLE_EQ(27.5, pfwCalcMeanBkg(b, 3, 3, 4, 2));
    // Cut at the image's edges: columns 0..1, rows 0..1.
    EXPECT_DOUBLE_EQ(5.5, pfwCalcMeanBkg(b, 0, 0, 4, 4));
    // A window wholly above the image holds no pixel.
    EXPECT_EQ(DBL_MAX, pfwCalcMeanBkg(b, 3, -5, 4, 4));
    EXPECT_EQ(DBL_MAX, pfwCalcMeanBkg(KPX_NO_BUFFER, 3, 3, 4, 4));
    imgFree(b);
}

TEST(PfwAverages, HandedToTheEngine)
{
    WORD b = imgAlloc(4, 3, 2);
    std::vector<uint16_t> row{100, 200, 300, 400};
    for (int y = 0; y < 3; ++y)
        bmpWriteRow(b, 0, y, 4, row.data(), 1);
    std::vector<double> values(4, 0);
    EXPECT_EQ(PFW_STATUS_OK, pfwGetRowsAverige(b, 1, 3, values.data()));
    EXPECT_DOUBLE_EQ(300.0, values[2]);
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwGetRowsAverige(b, 5, 1, values.data()));
    EXPECT_EQ(PFW_STATUS_OK, pfwGetColsAverige(b, 0, 2, values.data()));
    EXPECT_DOUBLE_EQ(150.0, values[0]);
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwGetColsAverige(KPX_NO_BUFFER, 0, 1, values.data()));
    EXPECT_EQ(PFW_STATUS_OK, pfwGetLinesAverage(b, 0, 0, 3, 0, 1, 1, values.data(), nullptr));
    EXPECT_DOUBLE_EQ(400.0, values[3]);
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwGetLinesAverage(b, 0, 0, 9, 0, 1, 1, values.data(), nullptr));
    imgFree(b);
}

}  // namespace
