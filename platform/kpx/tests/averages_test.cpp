#include "kpx/kpx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A 16-bit image whose pixel (x, y) is 100·y + x.
WORD rampImage(int width, int height)
{
    WORD b = imgAlloc(width, height, 2);
    std::vector<uint16_t> row(size_t(width), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = uint16_t(100 * y + x);
        bmpWriteRow(b, 0, y, width, row.data(), 1);
    }
    return b;
}

TEST(KpxAverages, RowAverageIsCentredAndCut)
{
    WORD b = rampImage(4, 6);
    std::vector<double> v(4, -1);
    ASSERT_EQ(4, bmpGetRowAverage(b, 2, 3, v.data()));  // rows 1, 2, 3
    EXPECT_DOUBLE_EQ(200.0, v[0]);
    EXPECT_DOUBLE_EQ(203.0, v[3]);
    ASSERT_EQ(4, bmpGetRowAverage(b, 0, 4, v.data()));  // rows -1..2 cut to 0..2
    EXPECT_DOUBLE_EQ(100.0, v[0]);
    ASSERT_EQ(4, bmpGetRowAverage(b, 5, 1, v.data()));
    EXPECT_DOUBLE_EQ(501.0, v[1]);
    EXPECT_EQ(-1, bmpGetRowAverage(b, 6, 1, v.data()));
    EXPECT_EQ(-1, bmpGetRowAverage(b, 0, 0, v.data()));
    EXPECT_EQ(-1, bmpGetRowAverage(KPX_NO_BUFFER, 0, 1, v.data()));
    imgFree(b);
}

TEST(KpxAverages, ColumnAverage)
{
    WORD b = rampImage(4, 6);
    std::vector<double> v(6, -1);
    ASSERT_EQ(6, bmpGetColAverage(b, 1, 2, v.data()));  // columns 1, 2
    EXPECT_DOUBLE_EQ(1.5, v[0]);
    EXPECT_DOUBLE_EQ(501.5, v[5]);
    EXPECT_EQ(-1, bmpGetColAverage(b, 4, 1, v.data()));
    imgFree(b);
}

TEST(KpxAverages, LinesAverageAlongDiagonalWithPositions)
{
    WORD b = rampImage(10, 10);
    std::vector<double> v(12, -1);
    std::vector<POINT> p(12);
    ASSERT_EQ(5, bmpGetLinesAverage(b, 1, 1, 5, 3, 1, 3, v.data(), p.data()));
    // x steps by one, y by a half, rounded away from the start.
    EXPECT_EQ(1, p[0].x);
    EXPECT_EQ(1, p[0].y);
    EXPECT_EQ(2, p[1].y);
    EXPECT_EQ(5, p[4].x);
    EXPECT_EQ(3, p[4].y);
    for (int s = 0; s < 5; ++s)
        EXPECT_DOUBLE_EQ(100.0 * p[size_t(s)].y + p[size_t(s)].x, v[size_t(s)]);
    // Three parallel lines of a horizontal line average rows y-1..y+1.
    ASSERT_EQ(3, bmpGetLinesAverage(b, 2, 4, 4, 4, 3, 1, v.data(), nullptr));
    EXPECT_DOUBLE_EQ(402.0, v[0]);
    // At the image's top edge the outside line is left out.
    ASSERT_EQ(1, bmpGetLinesAverage(b, 2, 0, 2, 0, 3, 1, v.data(), nullptr));
    EXPECT_DOUBLE_EQ(52.0, v[0]);
    EXPECT_EQ(0, bmpGetLinesAverage(b, 2, 0, 12, 0, 1, 1, v.data(), nullptr));
    EXPECT_EQ(0, bmpGetLinesAverage(b, 2, 0, 3, 0, 1, 2, v.data(), nullptr));
    imgFree(b);
}

TEST(KpxAverages, InterpolatedLinesAlongADiagonal)
{
    WORD b = rampImage(10, 10);  // 100·y + x: linear, so interpolation is exact
    POINT start{1, 1};
    POINT end{7, 4};
    std::vector<double> v(8, -1);
    ASSERT_EQ(4, bmpGetInterpolatedLinesAverage(b, &start, &end, 1, 1, v.data(), 4));
    EXPECT_NEAR(101.0, v[0], 1e-9);
    EXPECT_NEAR(100 * 2.0 + 3.0, v[1], 1e-9);  // t = 1/3: (3, 2)
    EXPECT_NEAR(407.0, v[3], 1e-9);
    // Three parallel lines of a horizontal line: rows y-1..y+1 average to y.
    POINT a{2, 5};
    POINT z{6, 5};
    ASSERT_EQ(5, bmpGetInterpolatedLinesAverage(b, &a, &z, 3, 1, v.data(), 5));
    EXPECT_NEAR(502.0, v[0], 1e-9);
    // At the edge the line outside the image is left out.
    POINT top0{2, 0};
    POINT top1{4, 0};
    ASSERT_EQ(1, bmpGetInterpolatedLinesAverage(b, &top0, &top1, 3, 1, v.data(), 1));
    EXPECT_NEAR(52.0, v[0], 1e-9);
    EXPECT_EQ(0, bmpGetInterpolatedLinesAverage(b, &top0, &top0, 1, 1, v.data(), 3));
    EXPECT_EQ(0, bmpGetInterpolatedLinesAverage(b, &top0, &top1, 0, 1, v.data(), 3));
    EXPECT_EQ(0, bmpGetInterpolatedLinesAverage(b, nullptr, &top1, 1, 1, v.data(), 3));
    EXPECT_EQ(0, bmpGetInterpolatedLinesAverage(KPX_NO_BUFFER, &top0, &top1, 1, 1, v.data(), 3));
    imgFree(b);
}

TEST(KpxAverages, RectangleAveragePositionsCapacityAndRefusals)
{
    WORD b = rampImage(20, 20);
    // Upwards along column 5 to 7, three columns wide: the centre line runs
    // from (6, 12) to (6, 4), each position the mean of columns 5 to 7.
    const POINT rect[4] = {{5, 12}, {5, 4}, {7, 4}, {7, 12}};
    ASSERT_EQ(9, bmpGetRectAverageSize(rect));
    std::vector<double> v(12, -1);
    std::vector<POINT> p(12);
    int count = 0;
    ASSERT_EQ(9, bmpGetRectAverage(b, 0x100000, -1, rect, p.data(), v.data(), 12, &count));
    EXPECT_EQ(9, count);
    EXPECT_NEAR(1206.0, v[0], 1e-9);
    EXPECT_NEAR(406.0, v[8], 1e-9);
    EXPECT_EQ(6, p[0].x);
    EXPECT_EQ(12, p[0].y);
    EXPECT_EQ(4, p[8].y);
    EXPECT_EQ(-1.0, v[9]);
    // The capacity cuts; the positions may be left out.
    ASSERT_EQ(4, bmpGetRectAverage(b, 0, 1, rect, nullptr, v.data(), 4, &count));
    EXPECT_EQ(4, count);
    EXPECT_NEAR(906.0, v[3], 1e-9);
    EXPECT_EQ(-1, bmpGetRectAverage(b, 0, 0, rect, nullptr, v.data(), 4, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(-1, bmpGetRectAverage(b, 0, -2, rect, nullptr, v.data(), 4, nullptr));
    EXPECT_EQ(-1, bmpGetRectAverage(b, 0, -1, rect, nullptr, v.data(), 0, nullptr));
    EXPECT_EQ(-1, bmpGetRectAverage(b, 0, -1, nullptr, nullptr, v.data(), 4, nullptr));
    EXPECT_EQ(-1, bmpGetRectAverage(b, 0, -1, rect, nullptr, nullptr, 4, nullptr));
    EXPECT_EQ(-1, bmpGetRectAverage(KPX_NO_BUFFER, 0, -1, rect, nullptr, v.data(), 4, nullptr));
    EXPECT_EQ(0, bmpGetRectAverageSize(nullptr));
    imgFree(b);
}

TEST(KpxAverages, DigitalLinePoints)
{
    std::vector<POINT> p(8);
    ASSERT_EQ(5, matGetLine(1, 1, 5, 3, p.data(), 8));
    EXPECT_EQ(2, p[1].y);  // halves away from the start
    EXPECT_EQ(5, p[4].x);
    EXPECT_EQ(3, p[4].y);
    EXPECT_EQ(2, matGetLine(1, 1, 5, 3, p.data(), 2));
    EXPECT_EQ(1, matGetLine(4, 4, 4, 4, p.data(), 8));
    EXPECT_EQ(0, matGetLine(0, 0, 1, 1, nullptr, 8));
}

}  // namespace
