#pragma once
// zylvtk: filters on the imaging engine's buffers, bound by name at run
// time ("zylvtk.dll").
//
// Image references: the low 8 bits are the buffer number, bits 8 to 15 a
// region register of that buffer (kpx/regions.h); higher bits are ignored.
#include <kpx/types.h>

extern "C" {

// A Gaussian blur of the source reference's area into the destination
// reference's area, which must be of the same size.
//
// The kernel is separable: weights exp(-k² / (2 σ²)) for |k| <= r, where
// r = max(1, floor(radius + 1/2)), normalised to a sum of 1, applied along
// the rows and along the columns. Neighbours come from the whole source
// image, its edge pixels repeated beyond it; only the destination's area is
// written. Grey images of one or two bytes a pixel and RGB images are
// blurred, colour images channel by channel; results are rounded half up.
// Samples of one byte are summed in 16-bit fixed point (weights in units of
// 2^-16) up to a radius of 16, which may put a result one grey level from
// the exactly rounded one. A frame of -1 is the buffer's current one.
// Source and destination may be the same buffer. A destination that holds
// no image first becomes a copy of the source's image.
//
// 1 when the destination's area holds the result; 0 (and nothing written)
// when the areas differ in size, an image is missing or of another kind
// (palette, binary, HSI, FFT), the two images differ in kind or pixel
// size, a frame does not exist, σ is not a positive number or the radius
// is not a number of at most 65535.
int zvtkGaussianBlur(unsigned srcRef, unsigned dstRef, double* standardDeviation, double* radius, int srcFrame,
                     int dstFrame);

}  // extern "C"
