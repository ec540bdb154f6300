// Savitzky-Golay filter.
//
// For a window of offsets k = -m..m the least-squares polynomial of degree p
// through the samples, evaluated (or differentiated) at offset e, is a
// weighted sum of the samples. With t = k / m (which keeps the normal
// equations well conditioned for wide windows), the polynomial is
// P(t) = sum_a c_a t^a with c = M^-1 A^T y, M[a][b] = sum_k t_k^(a+b) and
// A[k][a] = t_k^a. Its d-th derivative per sample at e is b . c with
// b_a = a!/(a-d)! (e/m)^(a-d) / m^d, so the weight of sample k is
// w_k = sum_a z_a t_k^a where M z = b. The ends evaluate the fit over the
// first or last full window, b . c, at their own offsets.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace zylmath_savgol {

constexpr int kMaxDegree = 4;
using Matrix = double[kMaxDegree + 1][kMaxDegree + 1];
using Vector = double[kMaxDegree + 1];

// Solves the (p+1) x (p+1) system in place by elimination with partial
// pivoting; the solution replaces `rhs`.
void solve(int size, Matrix& matrix, Vector& rhs)
{
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int row = col + 1; row < size; ++row)
            if (std::fabs(matrix[row][col]) > std::fabs(matrix[pivot][col]))
                pivot = row;
        std::swap(matrix[col], matrix[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        for (int row = col + 1; row < size; ++row) {
            double factor = matrix[row][col] / matrix[col][col];
            for (int k = col; k < size; ++k)
                matrix[row][k] -= factor * matrix[col][k];
            rhs[row] -= factor * rhs[col];
        }
    }
    for (int row = size - 1; row >= 0; --row) {
        double sum = rhs[row];
        for (int k = row + 1; k < size; ++k)
            sum -= matrix[row][k] * rhs[k];
        rhs[row] = sum / matrix[row][row];
    }
}

// M[a][b] = sum over the window of t^(a+b).
void normalMatrix(int m, int degree, Matrix& matrix)
{
    for (int a = 0; a <= degree; ++a)
        for (int b = 0; b <= degree; ++b)
            matrix[a][b] = 0.0;
    for (int k = -m; k <= m; ++k) {
        double t = double(k) / m;
        double powers[2 * kMaxDegree + 1];
        powers[0] = 1.0;
        for (int a = 1; a <= 2 * degree; ++a)
            powers[a] = powers[a - 1] * t;
        for (int a = 0; a <= degree; ++a)
            for (int b = 0; b <= degree; ++b)
                matrix[a][b] += powers[a + b];
    }
}

// b with b . c = the derivative per sample at offset e of sum_a c_a t^a.
void derivativeRow(int m, int degree, int derivative, int e, Vector& row)
{
    const double te = double(e) / m;
    for (int a = 0; a <= degree; ++a) {
        row[a] = 0.0;
        if (a < derivative)
            continue;
        double factor = 1.0;
        for (int f = 0; f < derivative; ++f)
            factor *= double(a - f);
        row[a] = factor * std::pow(te, a - derivative) / std::pow(double(m), derivative);
    }
}

// Weights of the 2m+1 window samples for the derivative at its centre.
std::vector<double> centreWeights(int m, int degree, int derivative)
{
    Matrix matrix;
    normalMatrix(m, degree, matrix);
    Vector z;
    derivativeRow(m, degree, derivative, 0, z);
    solve(degree + 1, matrix, z);
    std::vector<double> weights(size_t(2 * m + 1));
    for (int k = -m; k <= m; ++k) {
        double t = double(k) / m;
        double sum = 0.0;
        double power = 1.0;
        for (int a = 0; a <= degree; ++a, power *= t)
            sum += z[a] * power;
        weights[size_t(k + m)] = sum;
    }
    return weights;
}

// The fit over the 2m+1 samples from `window` on, evaluated at the offsets
// from..to from the window's centre into result[0..to-from].
void evaluateEnd(const double* window, int m, int degree, int derivative, int from, int to,
                 double* result)
{
    Matrix matrix;
    normalMatrix(m, degree, matrix);
    Vector coefficients = {};
    for (int k = -m; k <= m; ++k) {
        double t = double(k) / m;
        double power = 1.0;
        for (int a = 0; a <= degree; ++a, power *= t)
            coefficients[a] += power * window[k + m];
    }
    solve(degree + 1, matrix, coefficients);
    for (int e = from; e <= to; ++e) {
        Vector row;
        derivativeRow(m, degree, derivative, e, row);
        double sum = 0.0;
        for (int a = 0; a <= degree; ++a)
            sum += row[a] * coefficients[a];
        result[e - from] = sum;
    }
}

// result[i] = sum_k weights[k] source[i - m + k] for i = m..n-1-m, a block of
// outputs at a time so that the block stays in the cache while each weight
// is applied to it (the inner loop vectorises).
void convolveInterior(const double* source, int n, int m, const std::vector<double>& weights,
                      double* result)
{
    constexpr int kBlock = 2048;
    for (int start = m; start < n - m; start += kBlock) {
        int end = std::min(start + kBlock, n - m);
        std::fill(result + start, result + end, 0.0);
        for (int k = 0; k <= 2 * m; ++k) {
            const double w = weights[size_t(k)];
            const double* from = source + (k - m);
            for (int i = start; i < end; ++i)
                result[i] += w * from[i];
        }
    }
}

// Profiles of one or two samples have no quadratic; value, slope and
// curvature come from the samples themselves.
void filterTiny(const double* source, uint32_t n, double* target, int derivative)
{
    double slope = n == 2 ? source[1] - source[0] : 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        if (derivative == 0)
            target[i] = source[i];
        else if (derivative == 1)
            target[i] = slope;
        else
            target[i] = 0.0;
    }
}

}  // namespace zylmath_savgol

extern "C" uint16_t matSavitzkyGolay(const double* source, uint32_t n, double* target,
                                     uint16_t halfWidth, uint16_t derivative, uint32_t options,
                                     double* /*unused1*/, double* /*unused2*/,
                                     double* /*unused3*/)
{
    using namespace zylmath_savgol;
    if (source == nullptr || target == nullptr || n == 0 || halfWidth == 0 || derivative > 2)
        return MAT_BAD_ARGUMENT;
    if (n < 3) {
        filterTiny(source, n, target, derivative);
        return MAT_OK;
    }
    const int m = int(std::min<uint32_t>(halfWidth, (n - 1) / 2));
    const int degree = (options & 1) != 0 && m >= 2 ? 4 : 2;
    const int last = int(n) - 1;
    if (derivative == 0 && 2 * m + 1 == degree + 1) {
        // The polynomial goes through every sample of the window.
        std::copy(source, source + n, target);
        return MAT_OK;
    }
    try {
        // The target may be the source: results go to a copy first.
        std::vector<double> result(n);
        convolveInterior(source, int(n), m, centreWeights(m, degree, derivative), result.data());
        evaluateEnd(source, m, degree, derivative, -m, -1, result.data());
        evaluateEnd(source + last - 2 * m, m, degree, derivative, 1, m,
                    result.data() + last - m + 1);
        std::copy(result.begin(), result.end(), target);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
    return MAT_OK;
}
