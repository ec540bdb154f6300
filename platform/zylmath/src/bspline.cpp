// Least-squares B-spline smoothing. The basis functions that are not zero at
// a point are found by the Cox-de Boor recursion; the normal equations are a
// symmetric band matrix of half-width `degree`, solved by band Cholesky.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace zylmath_bspline {

constexpr int kCubic = 3;

struct Spline {
    int degree = 0;
    std::vector<double> knots;         // degree + 1 fold at both ends
    std::vector<double> coefficients;  // knots.size() - degree - 1 of them

    size_t basisCount() const { return knots.size() - size_t(degree) - 1; }

    // The knot span [knots[mu], knots[mu + 1]) that holds x, the last
    // non-empty one for the right end.
    size_t span(double x) const
    {
        size_t mu = size_t(std::upper_bound(knots.begin(), knots.end(), x) - knots.begin()) - 1;
        return std::clamp(mu, size_t(degree), basisCount() - 1);
    }

    // The degree + 1 basis functions of span mu at x: basis[r] belongs to
    // function mu - degree + r.
    void basis(size_t mu, double x, double* values) const
    {
        double left[kCubic + 1];
        double right[kCubic + 1];
        values[0] = 1.0;
        for (int j = 1; j <= degree; ++j) {
            left[j] = x - knots[mu + 1 - size_t(j)];
            right[j] = knots[mu + size_t(j)] - x;
            double saved = 0.0;
            for (int r = 0; r < j; ++r) {
                double term = values[r] / (right[r + 1] + left[j - r]);
                values[r] = saved + right[r + 1] * term;
                saved = left[j - r] * term;
            }
            values[j] = saved;
        }
    }

    double value(double x) const
    {
        size_t mu = span(x);
        double b[kCubic + 1];
        basis(mu, x, b);
        double sum = 0.0;
        for (int r = 0; r <= degree; ++r)
            sum += coefficients[mu - size_t(degree) + size_t(r)] * b[r];
        return sum;
    }
};

// Knots at 0 and n - 1 (degree + 1 fold) and every k-th channel between,
// as many of those as n values can determine.
Spline layout(uint32_t n, uint16_t k)
{
    Spline spline;
    spline.degree = int(std::min<uint32_t>(kCubic, n - 1));
    const double end = double(n - 1);
    const size_t innerLimit = size_t(n) - size_t(spline.degree) - 1;
    spline.knots.assign(size_t(spline.degree) + 1, 0.0);
    for (uint64_t j = 1; double(j * k) < end && j <= innerLimit; ++j)
        spline.knots.push_back(double(j * k));
    spline.knots.insert(spline.knots.end(), size_t(spline.degree) + 1, end);
    return spline;
}

// Solves the band system (half-width h, band[i][o] = G(i, i + o)) for the
// right-hand side in place. False when G is not positive definite.
bool solveBand(std::vector<std::vector<double>>& band, std::vector<double>& rhs, int h)
{
    const int size = int(rhs.size());
    // Lower factor L(i, i - o) in factor[i][o].
    std::vector<std::vector<double>> factor(size_t(size), std::vector<double>(size_t(h) + 1, 0.0));
    auto L = [&](int i, int j) -> double& { return factor[size_t(i)][size_t(i - j)]; };
    for (int j = 0; j < size; ++j) {
        double diagonal = band[size_t(j)][0];
        double s = diagonal;
        for (int q = std::max(0, j - h); q < j; ++q)
            s -= L(j, q) * L(j, q);
        if (!(s > 1e-12 * diagonal))
            return false;
        L(j, j) = std::sqrt(s);
        for (int i = j + 1; i <= std::min(size - 1, j + h); ++i) {
            double sum = band[size_t(j)][size_t(i - j)];
            for (int q = std::max(0, i - h); q < j; ++q)
                sum -= L(i, q) * L(j, q);
            L(i, j) = sum / L(j, j);
        }
    }
    for (int i = 0; i < size; ++i) {
        double sum = rhs[size_t(i)];
        for (int q = std::max(0, i - h); q < i; ++q)
            sum -= L(i, q) * rhs[size_t(q)];
        rhs[size_t(i)] = sum / L(i, i);
    }
    for (int i = size - 1; i >= 0; --i) {
        double sum = rhs[size_t(i)];
        for (int q = i + 1; q <= std::min(size - 1, i + h); ++q)
            sum -= L(q, i) * rhs[size_t(q)];
        rhs[size_t(i)] = sum / L(i, i);
    }
    return true;
}

// The least-squares coefficients for values at x = 0..n-1.
bool fit(const double* values, uint32_t n, Spline& spline)
{
    const int h = spline.degree;
    const size_t count = spline.basisCount();
    std::vector<std::vector<double>> band(count, std::vector<double>(size_t(h) + 1, 0.0));
    std::vector<double> rhs(count, 0.0);
    double b[kCubic + 1];
    for (uint32_t i = 0; i < n; ++i) {
        double x = double(i);
        size_t mu = spline.span(x);
        spline.basis(mu, x, b);
        size_t base = mu - size_t(h);
        for (int r = 0; r <= h; ++r) {
            rhs[base + size_t(r)] += b[r] * values[i];
            for (int s = r; s <= h; ++s)
                band[base + size_t(r)][size_t(s - r)] += b[r] * b[s];
        }
    }
    if (!solveBand(band, rhs, h))
        return false;
    spline.coefficients = std::move(rhs);
    return true;
}

}  // namespace zylmath_bspline

extern "C" uint16_t matBSpline(const double* source, uint32_t n, double* target,
                               uint32_t outCount, uint16_t k, double* /*unused1*/,
                               double* /*unused2*/, double* /*unused3*/)
{
    using namespace zylmath_bspline;
    if (source == nullptr || target == nullptr || n == 0 || outCount == 0 || k < 2)
        return MAT_BAD_ARGUMENT;
    if (n == 1) {
        std::fill(target, target + outCount, source[0]);
        return MAT_OK;
    }
    try {
        Spline spline = layout(n, k);
        if (!fit(source, n, spline))
            return MAT_SINGULAR;
        // numpy.linspace: even steps, the last position exactly the end.
        const double end = double(n - 1);
        const double step = outCount > 1 ? end / double(outCount - 1) : 0.0;
        for (uint32_t i = 0; i < outCount; ++i)
            target[i] = spline.value(i + 1 == outCount && outCount > 1 ? end : double(i) * step);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
    return MAT_OK;
}
