#pragma once
// 4 × 4 homogeneous matrices: 16 doubles row by row, acting on points as
// column vectors (the translation in the fourth column). Every operation
// that changes a matrix applies its step after the ones already in it:
// M becomes Step · M, so a point is moved by the earlier steps first.
// Angles are in degrees when `unit` is non-zero, in radians when it is 0;
// rotations follow the right-hand rule (about z: from +x towards +y).
// The operations return MAT_OK, or MAT_BAD_ARGUMENT for a null matrix.

#include "zylmath/zylmath.h"

#include <cstdint>

extern "C" {

uint16_t matLoadIdentityMatrix4(double matrix[16]);

// Moves points by (x, y, z).
uint16_t matTranslateMatrix4(double matrix[16], double x, double y, double z);

// Turns points by `angle` about the axis 0 (x), 1 (y) or 2 (z); another
// axis is MAT_BAD_ARGUMENT.
uint16_t matRotateMatrix4(double matrix[16], double angle, int32_t unit, int32_t axis);

// Scales points by (x, y, z) about the origin.
uint16_t matSizeMatrix4(double matrix[16], double x, double y, double z);

// Shears points in the x-y plane: x += tan(shearX) · y, y += tan(shearY) · x,
// both taken from the point before the step.
uint16_t matShearMatrix4(double matrix[16], double shearX, double shearY, int32_t unit);

// Stretches points by `factor` along the direction at `direction` from the
// x axis in the x-y plane (a factor below 1 compresses); the perpendicular
// direction and z stay.
uint16_t matDecompressMatrix4(double matrix[16], double direction, int32_t unit, double factor);

// destination = source⁻¹ by Gaussian elimination with partial pivoting.
// A singular source (a pivot below 1e-12 times the source's largest
// element) is MAT_SINGULAR and leaves the destination as it was. The two
// may be the same matrix.
uint16_t matInvertMatrix4(double destination[16], const double source[16]);

// result = matrix · vector, all four components. `result` may be `vector`.
uint16_t matTransformVector4(VEC4* result, const double matrix[16], const VEC4* vector);

// The outline of a width × height image whose pixels cover [0, width) ×
// [0, height) after the matrix moved it (z 0): the smallest and largest x
// and y of its four transformed corners. Any output may be null.
uint16_t matCalcAffinImageSize(uint32_t width, uint32_t height, const double matrix[16], double* minimumX,
                               double* minimumY, double* maximumX, double* maximumY);

// The pixel sizes (scaleX, scaleY: calibrated units a source pixel) of an
// image after the matrix moved it: a step of one pixel along the target's
// x or y axis, taken back through the inverse of the matrix's x-y part,
// measured in the source's calibrated units. Rotations by quarter turns
// exchange the scales, a size factor divides them. MAT_SINGULAR, with the
// outputs untouched, when the x-y part has no inverse (see
// matAffinTransformArray2v). Either output may be null.
uint16_t matCalcAffinImageScale(double scaleX, double scaleY, const double matrix[16], double* targetScaleX,
                                double* targetScaleY);

}  // extern "C"
