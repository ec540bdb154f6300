// Savitzky-Golay filter with a quadratic fit.
//
// For a window of offsets k = -m..m the least-squares quadratic through the
// samples, evaluated at offset e, is a weighted sum of the samples. With the
// moment sums S0 = 2m+1, S2 = sum k^2, S4 = sum k^4 (odd sums vanish) the
// fitted coefficients of sample k are
//   c0(k) = (S4 - S2 k^2) / D,  c1(k) = k / S2,  c2(k) = (S0 k^2 - S2) / D,
// D = S0 S4 - S2^2, and the weight of sample k for value, slope and curvature
// at e is c0 + c1 e + c2 e^2, c1 + 2 c2 e, and 2 c2.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Weights of the 2m+1 window samples for the given derivative at offset e.
void windowWeights(int m, int derivative, int e, std::vector<double>& weights)
{
    double s0 = 2.0 * m + 1.0;
    double s2 = 0.0;
    double s4 = 0.0;
    for (int k = 1; k <= m; ++k) {
        double k2 = double(k) * k;
        s2 += 2.0 * k2;
        s4 += 2.0 * k2 * k2;
    }
    double det = s0 * s4 - s2 * s2;
    weights.resize(size_t(2 * m + 1));
    for (int k = -m; k <= m; ++k) {
        double k2 = double(k) * k;
        double c0 = (s4 - s2 * k2) / det;
        double c1 = k / s2;
        double c2 = (s0 * k2 - s2) / det;
        double w = 0.0;
        if (derivative == 0)
            w = c0 + c1 * e + c2 * double(e) * e;
        else if (derivative == 1)
            w = c1 + 2.0 * c2 * e;
        else
            w = 2.0 * c2;
        weights[size_t(k + m)] = w;
    }
}

double weightedSum(const double* samples, const std::vector<double>& weights)
{
    double sum = 0.0;
    for (size_t k = 0; k < weights.size(); ++k)
        sum += weights[k] * samples[k];
    return sum;
}

// Profiles of one or two samples have no quadratic; value, slope and
// curvature come from the samples themselves.
void filterTiny(const double* source, uint32_t n, double* target, int derivative)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (derivative == 0)
            target[i] = source[i];
        else if (derivative == 1 && n == 2)
            target[i] = source[1] - source[0];
        else
            target[i] = 0.0;
    }
}

}  // namespace

extern "C" uint16_t matSavitzkyGolay(const double* source, uint32_t n, double* target,
                                     uint16_t halfWidth, uint16_t derivative, uint32_t /*options*/,
                                     double* /*unused1*/, double* /*unused2*/,
                                     double* /*unused3*/)
{
    if (source == nullptr || target == nullptr || n == 0 || halfWidth == 0 || derivative > 2)
        return MAT_BAD_ARGUMENT;
    if (n < 3) {
        filterTiny(source, n, target, derivative);
        return MAT_OK;
    }
    int m = std::min<int>(halfWidth, int((n - 1) / 2));
    int last = int(n) - 1;
    try {
        // The target may be the source: results go to a copy first.
        std::vector<double> result(n);
        std::vector<double> weights;
        windowWeights(m, derivative, 0, weights);
        for (int i = m; i <= last - m; ++i)
            result[size_t(i)] = weightedSum(source + i - m, weights);
        for (int e = 1; e <= m; ++e) {
            windowWeights(m, derivative, -e, weights);
            result[size_t(m - e)] = weightedSum(source, weights);
            windowWeights(m, derivative, e, weights);
            result[size_t(last - m + e)] = weightedSum(source + last - 2 * m, weights);
        }
        std::copy(result.begin(), result.end(), target);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
    return MAT_OK;
}
