// Background tests and the image-buffer helpers over the imaging engine.

#include "extrema.h"
#include "status.h"

#include "pfw/pfw.h"

#include <kpx/kpx.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Both ends are included. The caller must pass first <= last: with last = first - 1 the divisor
// would be zero.
double mean(const double* y, uint32_t first, uint32_t last)
{
    double sum = 0.0;
    for (uint32_t k = first; k <= last; ++k)
        sum += y[k];
    return sum / double(last - first + 1);
}

}  // namespace

// Compares the means of two windows on either side of the flank: a real step
// differs by at least `percent` of the value range.
extern "C" uint16_t pfwCheckBkg(const double* x, const double* y, uint32_t n, uint32_t index,
                                double width, int32_t percent, int32_t rising, double minimum,
                                double maximum)
{
    // A zero width or a percentage of 0 or less switches the test off; the result 0 means that the
    // background is accepted, 1 that it is rejected.
    if (std::fabs(width) < pfw::kTiny || percent <= 0 || x == nullptr || y == nullptr ||
        index >= n)
        return 0;
    // DBL_MAX in either limit stands for "not given", and then both are replaced by the range of
    // the whole profile.
    if (minimum == DBL_MAX || maximum == DBL_MAX)
        matGetRange(y, n, &minimum, &maximum, nullptr);
    double threshold = (maximum - minimum) * percent * 0.01;
    // b stops at the first sample at least half a width away, or at the profile's start. If the
    // start comes within a quarter width, the window is too short to judge: with width 10, a reach
    // of 2 is below 2.5 and gives 1.
    uint32_t b = index;
    while (b > 0 && std::fabs(x[b] - x[index]) < width / 2)
        --b;
    if (std::fabs(x[b] - x[index]) < width / 4)
        return 1;
    uint32_t r = index;
    while (r < n - 1 && std::fabs(x[r] - x[index]) < width / 2)
        ++r;
    if (std::fabs(x[r] - x[index]) < width / 4)
        return 1;
    // A negative width moves neither cursor and also passes the quarter-width tests, so it ends
    // here. Without this return mean() would get an empty window.
    if (b == index || r == index)
        return 0;
    double left = mean(y, b, index - 1);
    double right = mean(y, index + 1, r);
    double step = rising != 0 ? right - left : left - right;
    // The tolerance lets a step that equals the threshold pass despite rounding.
    return step < threshold - pfw::kTiny ? 1 : 0;
}

extern "C" double pfwCalcMeanBkg(WORD buffer, int32_t x, int32_t y, int32_t width, int32_t height)
{
    WORD imageWidth = 0;
    WORD imageHeight = 0;
    bmpGetDimension(buffer, &imageWidth, &imageHeight);
    // The box is half-open and the halves are whole numbers: width 5 at x = 10 covers columns 8 to
    // 11. A width of 1 halves to 0 and gives DBL_MAX, as does a box outside the image.
    int32_t left = std::max(0, x - width / 2);
    int32_t right = std::min(x + width / 2, int32_t(imageWidth));
    int32_t top = std::max(0, y - height / 2);
    int32_t bottom = std::min(y + height / 2, int32_t(imageHeight));
    if (left >= right || top >= bottom)
        return DBL_MAX;
    double sum = 0.0;
    for (int32_t row = top; row < bottom; ++row)
        for (int32_t column = left; column < right; ++column)
            sum += double(bmpReadPixel(buffer, column, row, 1));
    return sum / (double(right - left) * double(bottom - top));
}

extern "C" uint16_t pfwGetRowsAverige(WORD buffer, int32_t row, int32_t rows, double* values)
{
    // The row and column averages report failure as -1, whereas the line average below reports it
    // as 0.
    bool failed = bmpGetRowAverage(buffer, row, rows, values) == -1;
    return pfw::finish(failed ? PFW_STATUS_BAD_INPUT : PFW_STATUS_OK);
}

extern "C" uint16_t pfwGetColsAverige(WORD buffer, int32_t column, int32_t columns,
                                      double* values)
{
    bool failed = bmpGetColAverage(buffer, column, columns, values) == -1;
    return pfw::finish(failed ? PFW_STATUS_BAD_INPUT : PFW_STATUS_OK);
}

extern "C" uint16_t pfwGetLinesAverage(WORD buffer, int32_t x0, int32_t y0, int32_t x1,
                                       int32_t y1, int32_t lines, int32_t mode, double* values,
                                       POINT* positions)
{
    bool failed = bmpGetLinesAverage(buffer, x0, y0, x1, y1, lines, mode, values, positions) == 0;
    return pfw::finish(failed ? PFW_STATUS_BAD_INPUT : PFW_STATUS_OK);
}
