#pragma once
// KPX neighbourhood filters of image buffers: rank and sigma.
//
// Both read the source reference's area and write a destination area of the
// same size: the destination's own area (its reference may select a region)
// when it holds an image of that size, kind and pixel size in its current
// frame, else the destination is made a one-frame image of that size and
// kind holding a copy of the source's area. Source and destination may be
// the same buffer. The neighbourhood of a pixel is every pixel whose centre
// lies within `radius` of its centre (radius 1.5 gives the 3 × 3 square);
// pixels beyond the image's edge repeat the edge pixels outward. Colour
// images are filtered channel by channel; HSI images are refused. With a
// mask (a buffer of the destination image's size, 0xFFFF none) only
// destination pixels whose mask value is not 0 are written.
// `mode` must be 1 and `flags` 0; the radius lies in 0 to 1000.
#include "kpx/types.h"

extern "C" {

// Each pixel becomes element floor(fraction × (n - 1) + 0.5) of the n values
// of its neighbourhood sorted in ascending order: fraction 0 the minimum,
// 0.5 the median, 1 the maximum. FALSE for a fraction outside 0 to 1, a bad
// radius, mode or flags, a source without an image, a mask that does not
// fit, or no memory.
BOOL fltRank(WORD source, WORD destination, double radius, double fraction, int mode, int flags, WORD mask);

// Each pixel becomes the mean of the values of its neighbourhood that differ
// from the pixel's own by at most `sigma` (the pixel itself always counts),
// rounded to the nearest integer (halves up). FALSE as fltRank, and for a
// negative sigma.
BOOL fltSigma(WORD source, WORD destination, double radius, double sigma, int mode, int flags, WORD mask);

}  // extern "C"
