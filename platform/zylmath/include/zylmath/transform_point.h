#pragma once
// Values of a row-pointer image at real-valued points that a 4 × 4 matrix
// (see matrix4.h) maps into it: for following a curve through an image or
// comparing two images point by point.

#include "zylmath/zylmath.h"

#include <array>
#include <cstdint>

class CMatAffineTransformPoint {
public:
    // Element kind of a map of floats (one `float` a pixel), beside the
    // image kinds 2 (one byte) and 4 (two bytes, unsigned) of image_arrays.h.
    static constexpr int32_t kFloatKind = 7;

    // Looks up the width × height image `rows` (top row first) of element
    // kind 2, 4 or 7 at the points that `matrix` maps (x, y) to; the
    // matrix's x-y part is used, as by matAffinTransformArray2v. The rows
    // are read, not copied: they must live while Transform is called; the
    // matrix is copied. `interpolation` 1 takes the nearest pixel, 2 is
    // bilinear. 1 on success; 0 for a null table or matrix, an empty image,
    // or another kind or interpolation, after which Transform fails.
    int32_t InitTransformation(void** rows, uint32_t width, uint32_t height, int32_t elementKind,
                               const double matrix[16], uint32_t interpolation);

    // Maps (x, y) with the matrix to the image position (X, Y), where pixel
    // (i, j) lies at (i, j). `position` (may be null) receives (X, Y, 0, 1).
    // When 0 <= X <= width - 1 and 0 <= Y <= height - 1, *value (may be
    // null) receives the image's value there and the result is 1; outside
    // the result is 0 and *value is untouched.
    int32_t Transform(double x, double y, double* value, VEC4* position) const;

private:
    void** m_rows = nullptr;
    int m_width = 0;
    int m_height = 0;
    int32_t m_kind = 0;
    uint32_t m_interpolation = 0;
    std::array<double, 16> m_matrix{};
};
