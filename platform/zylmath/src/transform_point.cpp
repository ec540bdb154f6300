// Point lookups in row-pointer images through an affine map.
#include "zylmath/transform_point.h"

#include "image_planes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The value of a width × height table of T at (x, y), the pixels beyond
// its edges repeating the edge ones.
template <typename T>
double lookUp(void** rows, int width, int height, double x, double y, uint32_t interpolation)
{
    // Interpolation near an edge asks for neighbours outside the table; clamping both indices
    // keeps those reads inside it.
    const auto at = [&](int i, int j) -> double {
        return static_cast<const T*>(rows[std::clamp(j, 0, height - 1)])[std::clamp(i, 0, width - 1)];
    };
    // The image routines count their interpolations from 0 (nearest) on.
    return image_arrays::interpolate(at, x, y, interpolation - 1);
}

}  // namespace

// Keeps the row pointers without copying the pixels, so the image must outlive the lookups. The
// matrix is copied.
int32_t CMatAffineTransformPoint::InitTransformation(void** rows, uint32_t width, uint32_t height,
                                                     int32_t elementKind, const double matrix[16],
                                                     uint32_t interpolation)
{
    // Cleared before the checks, so that after a failed call Transform returns 0 instead of using
    // the previous image.
    m_rows = nullptr;
    const uint32_t largest = uint32_t(std::numeric_limits<int>::max());
    if (rows == nullptr || matrix == nullptr || width == 0 || height == 0 || width > largest || height > largest ||
        (elementKind != 2 && elementKind != 4 && elementKind != kFloatKind) ||
        (interpolation != 1 && interpolation != 2))
        return 0;
    m_rows = rows;
    m_width = int(width);
    m_height = int(height);
    m_kind = elementKind;
    m_interpolation = interpolation;
    std::copy(matrix, matrix + 16, m_matrix.begin());
    return 1;
}

// Returns 1 only if the mapped point lies in the image. The position is written even for a point
// outside, the value only for one inside.
int32_t CMatAffineTransformPoint::Transform(double x, double y, double* value, VEC4* position) const
{
    if (m_rows == nullptr)
        return 0;
    // The matrix is stored row by row with the shift in its fourth column: factors 2 and 0 with
    // shift 5 take x = 3 to 11.
    const double mappedX = m_matrix[0] * x + m_matrix[1] * y + m_matrix[3];
    const double mappedY = m_matrix[4] * x + m_matrix[5] * y + m_matrix[7];
    if (position != nullptr)
        *position = VEC4{mappedX, mappedY, 0.0, 1.0};
    // Pixel positions are whole numbers, so a width of 100 admits 0 to 99 inclusive. The negated
    // form also turns NaN away.
    if (!(mappedX >= 0.0 && mappedX <= m_width - 1 && mappedY >= 0.0 && mappedY <= m_height - 1))
        return 0;
    if (value == nullptr)
        return 1;
    // InitTransformation admits just three kinds, so the default case is kFloatKind.
    switch (m_kind) {
    case 2: *value = lookUp<uint8_t>(m_rows, m_width, m_height, mappedX, mappedY, m_interpolation); break;
    case 4: *value = lookUp<uint16_t>(m_rows, m_width, m_height, mappedX, mappedY, m_interpolation); break;
    default: *value = lookUp<float>(m_rows, m_width, m_height, mappedX, mappedY, m_interpolation); break;
    }
    return 1;
}
