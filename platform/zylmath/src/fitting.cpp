// Least-squares circles and ellipses through points.
#include "zylmath/fitting.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

// The points moved to their mean and scaled to a root mean square distance
// of 1 from it, so that the sums below stay well conditioned. Both fits are
// unchanged by moving and uniformly scaling the points.
struct Normalised {
    std::vector<double> x, y;
    double meanX = 0.0, meanY = 0.0, scale = 1.0;
};

std::optional<Normalised> normalise(const double* xy, uint32_t count, double scaleX, double scaleY)
{
    Normalised n;
    for (uint32_t i = 0; i < count; ++i) {
        n.x.push_back(xy[2 * i] * scaleX);
        n.y.push_back(xy[2 * i + 1] * scaleY);
        n.meanX += n.x.back();
        n.meanY += n.y.back();
    }
    n.meanX /= count;
    n.meanY /= count;
    double squares = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        n.x[i] -= n.meanX;
        n.y[i] -= n.meanY;
        squares += n.x[i] * n.x[i] + n.y[i] * n.y[i];
    }
    n.scale = std::sqrt(squares / count);
    if (!(n.scale > 0.0) || !std::isfinite(n.scale))
        return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        n.x[i] /= n.scale;
        n.y[i] /= n.scale;
    }
    return n;
}

// The solution of m · x = b by elimination with partial pivoting; none when
// a pivot falls below `tiny`.
std::optional<Vector3> solve(Matrix3 m, Vector3 b, double tiny)
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        if (!(std::fabs(m[pivot][col]) > tiny))
            return std::nullopt;
        std::swap(m[col], m[pivot]);
        std::swap(b[col], b[pivot]);
        for (int r = col + 1; r < 3; ++r) {
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < 3; ++c)
                m[r][c] -= f * m[col][c];
            b[r] -= f * b[col];
        }
    }
    Vector3 x{};
    for (int r = 2; r >= 0; --r) {
        double sum = b[r];
        for (int c = r + 1; c < 3; ++c)
            sum -= m[r][c] * x[c];
        x[r] = sum / m[r][r];
    }
    return x;
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double norm(const Vector3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The real roots of x³ + p2 x² + p1 x + p0, each polished by Newton steps.
std::vector<double> cubicRoots(double p2, double p1, double p0)
{
    const double p = p1 - p2 * p2 / 3.0;
    const double q = 2.0 * p2 * p2 * p2 / 27.0 - p2 * p1 / 3.0 + p0;
    const double discriminant = q * q / 4.0 + p * p * p / 27.0;
    std::vector<double> roots;
    if (discriminant > 0.0) {
        const double root = std::sqrt(discriminant);
        roots.push_back(std::cbrt(-q / 2.0 + root) + std::cbrt(-q / 2.0 - root));
    } else if (p == 0.0) {
        roots.push_back(0.0);
    } else {
        const double r = 2.0 * std::sqrt(-p / 3.0);
        const double phi = std::acos(std::fmax(-1.0, std::fmin(1.0, 3.0 * q / (p * r))));
        for (int k = 0; k < 3; ++k)
            roots.push_back(r * std::cos(phi / 3.0 - 2.0 * std::numbers::pi * k / 3.0));
    }
    for (double& t : roots) {
        double x = t - p2 / 3.0;
        for (int step = 0; step < 3; ++step) {
            const double f = ((x + p2) * x + p1) * x + p0;
            const double slope = (3.0 * x + 2.0 * p2) * x + p1;
            if (slope == 0.0)
                break;
            x -= f / slope;
        }
        t = x;
    }
    return roots;
}

// A vector that m maps to 0, from the longest cross product of its rows.
Vector3 nullVector(const Matrix3& m)
{
    Vector3 best = cross(m[0], m[1]);
    for (const Vector3& candidate : {cross(m[0], m[2]), cross(m[1], m[2])})
        if (norm(candidate) > norm(best))
            best = candidate;
    return best;
}

struct Ellipse {
    double x, y, a, b, angle;  // angle of a, radians in (-π/2, π/2]
};

// The ellipse of the conic A x² + B xy + C y² + D x + E y + F = 0.
std::optional<Ellipse> ellipseOfConic(double A, double B, double C, double D, double E, double F)
{
    if (A + C < 0.0) {  // the same conic with a positive definite quadratic part
        A = -A, B = -B, C = -C, D = -D, E = -E, F = -F;
    }
    const double det = 4.0 * A * C - B * B;
    if (!(det > 0.0))
        return std::nullopt;
    const double x0 = (B * E - 2.0 * C * D) / det;
    const double y0 = (B * D - 2.0 * A * E) / det;
    const double atCentre = F + (D * x0 + E * y0) / 2.0;
    // Eigenvalues of the quadratic form [[A, B/2], [B/2, C]].
    const double mean = (A + C) / 2.0;
    const double spread = std::hypot((A - C) / 2.0, B / 2.0);
    const double small = mean - spread, large = mean + spread;
    const double major2 = -atCentre / small, minor2 = -atCentre / large;
    if (!(major2 > 0.0) || !(minor2 > 0.0) || !std::isfinite(major2))
        return std::nullopt;
    // The direction of the smaller eigenvalue is the major axis.
    double angle = 0.5 * std::atan2(B, A - C) + std::numbers::pi / 2.0;
    if (angle > std::numbers::pi / 2.0)
        angle -= std::numbers::pi;
    return Ellipse{x0, y0, std::sqrt(major2), std::sqrt(minor2), angle};
}

}  // namespace

extern "C" int32_t matLeastSquareCircle(const double* xy, uint32_t count, VEC4* centre, double* radius)
{
    if (xy == nullptr || centre == nullptr || radius == nullptr || count < 3)
        return 0;
    auto n = normalise(xy, count, 1.0, 1.0);
    if (!n)
        return 0;
    // x² + y² = 2 cx x + 2 cy y + c: the normal equations of the unknowns (cx, cy, c).
    Matrix3 m{};
    Vector3 rhs{};
    for (uint32_t i = 0; i < count; ++i) {
        const Vector3 row{2.0 * n->x[i], 2.0 * n->y[i], 1.0};
        const double target = n->x[i] * n->x[i] + n->y[i] * n->y[i];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[r][c] += row[r] * row[c];
            rhs[r] += row[r] * target;
        }
    }
    auto solution = solve(m, rhs, 1e-10 * count);
    if (!solution)
        return 0;
    double squares = 0.0;
    for (uint32_t i = 0; i < count; ++i)
        squares += std::pow(n->x[i] - (*solution)[0], 2) + std::pow(n->y[i] - (*solution)[1], 2);
    centre->x = (*solution)[0] * n->scale + n->meanX;
    centre->y = (*solution)[1] * n->scale + n->meanY;
    *radius = std::sqrt(squares / count) * n->scale;
    return 1;
}

extern "C" int32_t matFitArbitraryEllipse(const double* xy, uint32_t count, VEC4* centre, double* a, double* b,
                                          double* angle, int32_t normalize, int32_t unit, double scaleX,
                                          double scaleY, uint32_t)
{
    if (xy == nullptr || centre == nullptr || a == nullptr || b == nullptr || angle == nullptr || count < 5 ||
        !(scaleX > 0.0) || !(scaleY > 0.0))
        return 0;
    auto n = normalise(xy, count, scaleX, scaleY);
    if (!n)
        return 0;
    // Scatter matrices of the quadratic terms (x², xy, y²) and linear terms (x, y, 1).
    Matrix3 s1{}, s2{}, s3{};
    for (uint32_t i = 0; i < count; ++i) {
        const double x = n->x[i], y = n->y[i];
        const Vector3 quadratic{x * x, x * y, y * y}, linear{x, y, 1.0};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                s1[r][c] += quadratic[r] * quadratic[c];
                s2[r][c] += quadratic[r] * linear[c];
                s3[r][c] += linear[r] * linear[c];
            }
    }
    // T = -S3⁻¹ S2ᵀ gives the linear coefficients from the quadratic ones.
    Matrix3 t{};
    for (int c = 0; c < 3; ++c) {
        auto column = solve(s3, {-s2[c][0], -s2[c][1], -s2[c][2]}, 1e-12 * count);
        if (!column)
            return 0;
        for (int r = 0; r < 3; ++r)
            t[r][c] = (*column)[r];
    }
    // The reduced scatter matrix S1 + S2 T, multiplied by the inverse of the
    // constraint matrix [[0, 0, 2], [0, -1, 0], [2, 0, 0]].
    Matrix3 reduced{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            reduced[r][c] = s1[r][c];
            for (int k = 0; k < 3; ++k)
                reduced[r][c] += s2[r][k] * t[k][c];
        }
    Matrix3 m{};
    for (int c = 0; c < 3; ++c) {
        m[0][c] = reduced[2][c] / 2.0;
        m[1][c] = -reduced[1][c];
        m[2][c] = reduced[0][c] / 2.0;
    }
    const double trace = m[0][0] + m[1][1] + m[2][2];
    const double minors = m[0][0] * m[1][1] - m[0][1] * m[1][0] + m[0][0] * m[2][2] - m[0][2] * m[2][0] +
                          m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Of the eigenvectors, the ellipse is the one with 4AC - B² > 0; should
    // rounding let more than one pass, the smallest eigenvalue fits best.
    std::optional<Vector3> best;
    double bestValue = 0.0;
    for (double lambda : cubicRoots(-trace, minors, -det)) {
        Matrix3 shifted = m;
        for (int k = 0; k < 3; ++k)
            shifted[k][k] -= lambda;
        const Vector3 v = nullVector(shifted);
        if (4.0 * v[0] * v[2] - v[1] * v[1] > 0.0 && (!best || lambda < bestValue)) {
            best = v;
            bestValue = lambda;
        }
    }
    if (!best)
        return 0;
    const Vector3& q = *best;
    Vector3 l{};
    for (int r = 0; r < 3; ++r)
        l[r] = t[r][0] * q[0] + t[r][1] * q[1] + t[r][2] * q[2];
    auto ellipse = ellipseOfConic(q[0], q[1], q[2], l[0], l[1], l[2]);
    if (!ellipse)
        return 0;
    double direction = ellipse->angle;
    if (normalize != 0 && direction < 0.0)
        direction += std::numbers::pi;
    centre->x = ellipse->x * n->scale + n->meanX;
    centre->y = ellipse->y * n->scale + n->meanY;
    *a = ellipse->a * n->scale;
    *b = ellipse->b * n->scale;
    *angle = unit != 0 ? direction * 180.0 / std::numbers::pi : direction;
    return 1;
}
