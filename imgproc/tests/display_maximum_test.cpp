// The top of the manual page's histogram diagram.
#include "display_maximum.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the top value chosen for a histogram display: one spike of 5000 over bins of 100, then
// all-zero, absent and very short input.
TEST(DisplayMaximum, FullScaleAndCutOff)
{
    std::vector<double> h(256, 100.0);
    h[10] = 5000.0;  // one spike
    const long full = imgproc::displayMaximum(h.data(), 256, 1.0);
    const long cut = imgproc::displayMaximum(h.data(), 256, 0.5);
    EXPECT_GE(full, 4990) << "at 10000 nothing is cut off";
    EXPECT_LT(cut, full) << "a lower fraction cuts the highest bins off first";
    EXPECT_GE(cut, 90);
    // An all-zero histogram and a null pointer with no bins both give 1, not 0.
    std::vector<double> zeros(256, 0.0);
    EXPECT_EQ(imgproc::displayMaximum(zeros.data(), 256, 1.0), 1);
    EXPECT_EQ(imgproc::displayMaximum(nullptr, 0, 1.0), 1);
    std::vector<double> small = {0, 3, 7, 120, 5};
    EXPECT_EQ(imgproc::displayMaximum(small.data(), 5, 1.0), 120) << "below 512 the largest value itself";
}

}  // namespace
