/*
 * Finds the height at which a histogram diagram is cut, so that the share 1 - f of the sum of all
 * values lies in the classes above the cut. The values are counted into 512 classes and summed
 * from the top down; the class position where that sum meets the target is then scaled back to a
 * value.
 */
#include "display_maximum.h"

#include "threshold_internal.h"

#include <kpx/arrays.h>
#include <zylmath/zero_point.h>

#include <algorithm>
#include <vector>

namespace imgproc {

long displayMaximum(const double* v, int n, double f)
{
    if (v == nullptr || n <= 0)
        return 1;
    const double largest = *std::max_element(v, v + n);
    const bool direct = largest < 512.0;
    const double scale = direct ? 1.0 : largest * 0.001953125;
    std::vector<double> classes(512, 0.0);
    for (int i = 0; i < n; ++i) {
        double value = std::max(0.0, v[i]);
        // With a largest value of 1024, scale is 2 and 1024 / 2 gives 512, one past the end, so it
        // is held at 511.
        int c = direct ? int(value) : std::min(511, int(value / scale));
        classes[size_t(c)] += 1.0;
    }
    if (f < 1.0)
        floatBinomial(classes.data(), 512, 2);
    std::vector<double> above(512, 0.0);
    double total = 0.0;
    for (int c = 511; c >= 0; --c) {
        above[size_t(c)] = total;
        total += c * classes[size_t(c)];
    }
    if (total <= 0.0)
        return 1;
    const double target = std::clamp((1.0 - f) * total, 0.0, total - 1.0);
    for (double& w : above)
        w -= target;
    // Above the highest occupied class the sums stay at their last value:
    // the search runs over the classes up to it.
    int highest = 511;
    while (highest > 0 && classes[size_t(highest)] <= 0.0)
        --highest;
    const int count = std::min(512, highest + 1);
    double x = 0.0;
    if (!fnrFindZeroPoint(above.data(), count, double(count - 1), &x))
        x = above[0] < 0.0 ? 0.0 : double(count - 1);
    return std::max(1L, long(roundValue(x * scale)));
}

}  // namespace imgproc
