#pragma once
// Images as tables of row pointers (top row first): resampling, blending
// and value ranges. Element kinds: 2 one byte a pixel, 4 two bytes
// (unsigned), 9 three bytes (each colour byte on its own). Areas are
// inclusive rectangles (left, top, right, bottom); a null area is the whole
// image. Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1), so
// its centre lies at (x + 0.5, y + 0.5).
#include "zylmath/zylmath.h"

#include <cstdint>

extern "C" {

// Resizing. Resamples the source area (sw × sh pixels) into the
// destination area (dw × dh): destination pixel (x, y) stands for the source
// point ((x + 0.5) · sw / dw, (y + 0.5) · sh / dh). Interpolation 0 takes the
// source pixel whose square holds the point; 1 (bilinear) and 2 (bicubic,
// Keys' kernel with a = -0.5) interpolate between source pixel centres, the
// area's edge pixels repeated beyond it. Each channel is rounded half up and
// clamped to the pixel's range. `bytesPerPixel` is 1, 2 (unsigned 16-bit
// values) or 3 (three bytes, each on its own). Source and destination may
// be the same row table. Non-zero on success; 0 for bad arguments, an area
// outside its image or no memory.
int32_t matZoomImage(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t bytesPerPixel, void** sourceRows,
                     const MAT_AREA* sourceArea, uint32_t destinationWidth, uint32_t destinationHeight,
                     void** destinationRows, const MAT_AREA* destinationArea, uint32_t interpolation);

// destination = weight × first + (1 − weight) × second, rounded to the
// nearest, over the smallest width and height of the three areas (each
// given, none null). `weight` from 0 to 1. Non-zero on success.
int32_t matBlendArraysROI2v(int32_t elementKind, void** first, const MAT_AREA* firstArea, void** second,
                            const MAT_AREA* secondArea, void** destination, const MAT_AREA* destinationArea,
                            double weight);

// The element kind of `bytesPerPixel` bytes a pixel: 2, 4 or 9 for 1, 2 or
// 3; 0 for any other size.
int32_t matCvtSizeToArrayType2v(uint32_t bytesPerPixel);

// The least and greatest values of the width × height pixels from (left,
// top) on. With `perChannel` non-zero each colour byte of element kind 9
// has its own range: minima[c] and maxima[c] for the byte c = 0, 1, 2 of a
// pixel; otherwise, and for the one-channel kinds, minima[0] and maxima[0]
// receive the range over all values. The rows must hold the area. MAT_OK;
// MAT_BAD_ARGUMENT for an unknown kind, an empty area or a null pointer.
uint16_t matGetRangeOfArray2v(void** rows, int32_t elementKind, int32_t perChannel, int32_t left, int32_t top,
                              uint32_t width, uint32_t height, double* minima, double* maxima,
                              double* unused1 = nullptr, double* unused2 = nullptr);

// matBlendArraysROI2v over the whole width × height of three images.
// `options` selects nothing yet; pass 0.
int32_t matBlendArrays2v(void** first, void** second, void** destination, int32_t elementKind, uint32_t width,
                         uint32_t height, double weight, uint32_t options = 0);

// Resamples the source into the target through an affine map: `matrix`
// (4 × 4, see matrix4.h) takes source positions to target positions, and
// each target pixel takes the source's value at the position that the
// inverse matrix maps its centre (u + ½, v + ½) to. Only the x-y part of
// the matrix is used (x' = m0 x + m1 y + m3, y' = m4 x + m5 y + m7).
// Interpolation 1 takes the source pixel whose square holds the position;
// 2 (bilinear) and 4 (bicubic, Keys' kernel with a = −0.5) interpolate
// between source pixel centres, the edge pixels repeated beyond the edges;
// each channel is rounded half up and clamped to its range (bilinear
// one-byte pixels are weighed in steps of 1/2048 pixel: within a fifth of a
// grey level of the exact value before rounding, exact on pixel centres). A target pixel
// whose position lies outside [0, width) × [0, height) of the source gets
// `fill`, or keeps its value when `fill` is the largest finite double; a
// fill for element kind 9 holds colour byte c of the pixel (byte 0 first,
// as the pixel stores them: blue, green, red) in its bits 8c to 8c + 7, and
// fills out of a kind's range are clamped to it. Source and target must not
// share pixels. Rows are computed in parallel. `options` selects nothing
// yet; pass 0. Non-zero on success; 0 for bad arguments or a matrix whose
// x-y part has no inverse.
int32_t matAffinTransformArray2v(uint32_t sourceWidth, uint32_t sourceHeight, void** sourceRows,
                                 uint32_t targetWidth, uint32_t targetHeight, void** targetRows,
                                 int32_t elementKind, const double matrix[16], uint32_t interpolation,
                                 double fill, uint32_t options = 0);

// The same for stacks of frames (one row-pointer table a frame, frame f at
// depth f to f + 1): `matrix` takes source positions (x, y, frame depth) to
// target positions. `mode` is the interpolation, 1 the nearest voxel or 2
// trilinear, plus 0x80000000 to stretch the source volume onto the target
// volume first (each axis by target size / source size), so that the
// matrix then acts in target positions (with the identity, a plain
// resize); other modes are refused. Fill, sharing and `options` as for
// matAffinTransformArray2v. Non-zero on success; 0 for bad arguments or a
// map without inverse.
int32_t matAffinTransformArray3v(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t sourceFrames,
                                 void*** sourceFrameRows, uint32_t targetWidth, uint32_t targetHeight,
                                 uint32_t targetFrames, void*** targetFrameRows, int32_t elementKind,
                                 const double matrix[16], uint32_t mode, double fill, uint32_t options = 0);

}  // extern "C"
