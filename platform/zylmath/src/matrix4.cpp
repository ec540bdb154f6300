// 4 × 4 homogeneous matrices.
#include "zylmath/matrix4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace {

using Matrix = std::array<double, 16>;

// Entries are stored row by row, with row r, column c at r * 4 + c, so the diagonal is 0, 5, 10,
// 15.
Matrix identity()
{
    Matrix m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

double radians(double angle, int32_t unit)
{
    return unit != 0 ? angle * std::numbers::pi / 180.0 : angle;
}

// matrix = step · matrix, for a matrix that is given.
uint16_t applyStep(double* matrix, const Matrix& step)
{
    // The routines that build a step rely on this test and do not check the matrix themselves.
    if (matrix == nullptr)
        return MAT_BAD_ARGUMENT;
    // The product is gathered apart, since each entry of matrix is still needed for all four rows
    // of the result.
    Matrix result{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += step[r * 4 + k] * matrix[k * 4 + c];
            result[r * 4 + c] = sum;
        }
    std::copy(result.begin(), result.end(), matrix);
    return MAT_OK;
}

// applyStep with the identity changed at the given (index, value) places.
uint16_t applyEntries(double* matrix, std::initializer_list<std::pair<int, double>> entries)
{
    Matrix step = identity();
    for (const auto& [index, value] : entries)
        step[size_t(index)] = value;
    return applyStep(matrix, step);
}

}  // namespace

extern "C" uint16_t matLoadIdentityMatrix4(double matrix[16])
{
    if (matrix == nullptr)
        return MAT_BAD_ARGUMENT;
    Matrix m = identity();
    std::copy(m.begin(), m.end(), matrix);
    return MAT_OK;
}

// Vectors are columns, so the offsets sit in the last column. As the step is multiplied from the
// left, it acts after what the matrix already does: scaling x by 2 and then translating by 5 maps
// x to 2x + 5.
extern "C" uint16_t matTranslateMatrix4(double matrix[16], double x, double y, double z)
{
    return applyEntries(matrix, {{3, x}, {7, y}, {11, z}});
}

extern "C" uint16_t matRotateMatrix4(double matrix[16], double angle, int32_t unit, int32_t axis)
{
    if (axis < 0 || axis > 2)
        return MAT_BAD_ARGUMENT;
    const double c = std::cos(radians(angle, unit));
    const double s = std::sin(radians(angle, unit));
    // The two axes that turn, in right-hand order: y→z about x, z→x about y, x→y about z.
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    // For axis 2, a is 0 and b is 1, so entries 0, 1, 4, 5 become c, -s, s, c, and a positive
    // angle takes the x axis towards y.
    return applyEntries(matrix, {{a * 4 + a, c}, {a * 4 + b, -s}, {b * 4 + a, s}, {b * 4 + b, c}});
}

// Scales about the origin, so a translation already in the matrix is scaled as well.
extern "C" uint16_t matSizeMatrix4(double matrix[16], double x, double y, double z)
{
    return applyEntries(matrix, {{0, x}, {5, y}, {10, z}});
}

// x gains tan(shearX) * y and y gains tan(shearY) * x, both from the coordinates before the step,
// not one after the other.
extern "C" uint16_t matShearMatrix4(double matrix[16], double shearX, double shearY, int32_t unit)
{
    return applyEntries(matrix, {{1, std::tan(radians(shearX, unit))}, {4, std::tan(radians(shearY, unit))}});
}

// Stretches by factor along the given direction and leaves the direction across it unchanged.
extern "C" uint16_t matDecompressMatrix4(double matrix[16], double direction, int32_t unit, double factor)
{
    // R(direction) · diag(factor, 1) · R(-direction) in the x-y plane.
    const double c = std::cos(radians(direction, unit));
    const double s = std::sin(radians(direction, unit));
    // The product equals the identity plus k times the outer product of (c, s) with itself. At 90
    // degrees and factor 3, k is 2, so entry 5 becomes 3 and entry 0 stays 1, up to rounding.
    const double k = factor - 1.0;
    return applyEntries(matrix, {{0, 1.0 + k * c * c}, {1, k * c * s}, {4, k * c * s}, {5, 1.0 + k * s * s}});
}

// Gauss-Jordan elimination: the row operations that turn a copy of source into the identity turn
// the identity into the inverse. destination is written only on success and may be the same array
// as source.
extern "C" uint16_t matInvertMatrix4(double destination[16], const double source[16])
{
    if (destination == nullptr || source == nullptr)
        return MAT_BAD_ARGUMENT;
    Matrix a;
    std::copy(source, source + 16, a.begin());
    Matrix inverse = identity();
    double largest = 0.0;
    for (double v : a)
        largest = std::max(largest, std::fabs(v));
    // The limit follows the largest entry, so scaling the whole matrix does not change the
    // verdict. For a zero matrix it is 0, and the strict comparison below still reports it
    // singular.
    const double tiny = largest * 1e-12;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r * 4 + col]) > std::fabs(a[pivot * 4 + col]))
                pivot = r;
        if (!(std::fabs(a[pivot * 4 + col]) > tiny))
            return MAT_SINGULAR;
        for (int c = 0; c < 4; ++c) {
            std::swap(a[col * 4 + c], a[pivot * 4 + c]);
            std::swap(inverse[col * 4 + c], inverse[pivot * 4 + c]);
        }
        // Taken before the loop, which overwrites the pivot itself with 1.
        const double scale = 1.0 / a[col * 4 + col];
        for (int c = 0; c < 4; ++c) {
            a[col * 4 + c] *= scale;
            inverse[col * 4 + c] *= scale;
        }
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Kept in a local because the inner loop clears this very entry while the later
            // columns still need the factor.
            const double f = a[r * 4 + col];
            for (int c = 0; c < 4; ++c) {
                a[r * 4 + c] -= f * a[col * 4 + c];
                inverse[r * 4 + c] -= f * inverse[col * 4 + c];
            }
        }
    }
    std::copy(inverse.begin(), inverse.end(), destination);
    return MAT_OK;
}

extern "C" uint16_t matTransformVector4(VEC4* result, const double matrix[16], const VEC4* vector)
{
    if (result == nullptr || matrix == nullptr || vector == nullptr)
        return MAT_BAD_ARGUMENT;
    // Copied first so that result and vector may be the same object, as matCalcAffinImageSize uses
    // it. The result is not divided by w.
    const double v[4] = {vector->x, vector->y, vector->z, vector->w};
    double out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = matrix[r * 4] * v[0] + matrix[r * 4 + 1] * v[1] + matrix[r * 4 + 2] * v[2] + matrix[r * 4 + 3] * v[3];
    *result = VEC4{out[0], out[1], out[2], out[3]};
    return MAT_OK;
}

// The bounding box of the transformed image. An affine map turns the rectangle into a
// parallelogram, so its four corners hold the extremes. A 4 × 2 image turned by 90 degrees spans x
// from -2 to 0 and y from 0 to 4, up to rounding.
extern "C" uint16_t matCalcAffinImageSize(uint32_t width, uint32_t height, const double matrix[16], double* minimumX,
                                          double* minimumY, double* maximumX, double* maximumY)
{
    if (matrix == nullptr)
        return MAT_BAD_ARGUMENT;
    double lowX = HUGE_VAL, lowY = HUGE_VAL, highX = -HUGE_VAL, highY = -HUGE_VAL;
    // Corners are the outer edges, 0 and the full width or height, not the centre of the last
    // pixel.
    for (double y : {0.0, double(height)})
        for (double x : {0.0, double(width)}) {
            VEC4 corner{x, y, 0.0, 1.0};
            matTransformVector4(&corner, matrix, &corner);
            lowX = std::min(lowX, corner.x);
            highX = std::max(highX, corner.x);
            lowY = std::min(lowY, corner.y);
            highY = std::max(highY, corner.y);
        }
    if (minimumX != nullptr)
        *minimumX = lowX;
    if (minimumY != nullptr)
        *minimumY = lowY;
    if (maximumX != nullptr)
        *maximumX = highX;
    if (maximumY != nullptr)
        *maximumY = highY;
    return MAT_OK;
}

extern "C" uint16_t matCalcAffinImageScale(double scaleX, double scaleY, const double matrix[16], double* targetScaleX,
                                           double* targetScaleY)
{
    if (matrix == nullptr)
        return MAT_BAD_ARGUMENT;
    const double a = matrix[0], b = matrix[1], c = matrix[4], d = matrix[5];
    const double det = a * d - b * c;
    // The determinant is judged against the products it is the difference of, so a strong but
    // regular reduction is not taken for singular; all zeros fail because the comparison is
    // strict.
    if (!(std::fabs(det) > 1e-12 * std::fmax(std::fabs(a * d), std::fabs(b * c))))
        return MAT_SINGULAR;
    // The inverse's columns, (d, -c) / det and (-b, a) / det, are the source
    // steps of one target pixel along x and along y.
    if (targetScaleX != nullptr)
        *targetScaleX = std::hypot(d * scaleX, c * scaleY) / std::fabs(det);
    // Doubling in both directions has a = d = 2 and det = 4, so a scale of 0.5 becomes 2 * 0.5 / 4
    // = 0.25 a target pixel.
    if (targetScaleY != nullptr)
        *targetScaleY = std::hypot(b * scaleX, a * scaleY) / std::fabs(det);
    return MAT_OK;
}
