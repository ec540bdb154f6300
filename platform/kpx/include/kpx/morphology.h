#pragma once
// KPX work images and morphology: the separation core's engine services
// (copies, inversion, smoothing, conditional erosion, regional minima,
// watershed, gradient, sigma filter, erosion and dilation over a
// neighbourhood table) and grey dilation of image buffers with a
// structuring element.
//
// Work images are engine images (kpx/images.h) of one channel: values of 1,
// 2 or 4 bytes. Operations on two or more work images cover the part every
// one of them has (each from its own area's top-left corner); a destination
// is written only where its region mask lets through, and where a given
// mask image (null: none) is not 0. Values stay within the destination's
// range (0 to 255, 65535 or 4294967295).
//
// Neighbourhood tables: four 32-bit words {count, hexagonal, 0, 0}, then
// `count` (1 to 10000) points of three words {dx, dy, value} (|dx|, |dy| at
// most 1000): the value is added to the pixel values (0: a flat
// neighbourhood). With `hexagonal` 1 the points lie on a hexagonal grid
// drawn on the square one: rows whose number (counted from the top of the
// area) plus the hexagonal conversion setting is odd are shifted half a
// pixel to the right; the table gives the neighbourhood of a pixel in such a
// row, and for a pixel of any other row the points with an odd dy move one
// pixel to the left.
#include "kpx/blobs.h"
#include "kpx/images.h"

extern "C" {

// ---- Work images ------------------------------------------------------------

// A work image on the reference's area of a one-channel image (mono,
// binary, palette, FFT); null for colour, HSI or no image.
HKPXIMG wi_CreateFromBMP(WORD buffer);
// Another work image on the same pixels as a one-channel handle (its area
// and descriptor, no region mask).
HKPXIMG wi_CreateFromImg(HKPXIMG image);
// A work image with a copy of the values (and the descriptor) of its own.
HKPXIMG wi_Duplicate(HKPXIMG image);
// Frees any engine image handle.
BOOL wi_Free(HKPXIMG image);
// TRUE when the two see overlapping pixel memory.
BOOL wiShareImage(HKPXIMG first, HKPXIMG second);
// destination = destination op source with the operations of aluExecute
// (kpx/programmes.h; 0 copies the source).
BOOL wi_Calc(HKPXIMG destination, HKPXIMG source, int operation);
// Every value v becomes largest - v.
BOOL wi_NOT(HKPXIMG image);
// Values at points of the area: reading writes 0 for points outside it;
// writing skips them (and limits values to the range). The number of points
// inside.
int wi_ReadPtLong(HKPXIMG image, const POINT* points, int count, LONG* values);
int wi_WritePtLong(HKPXIMG image, const POINT* points, int count, const LONG* values);

// ---- Smoothing -------------------------------------------------------------

// Binomial smoothing in place: along each row with the binomial weights of
// order `orderX` (orderX + 1 weights, C(n, k) / 2^n, from x - n/2 on), then
// along each column with those of `orderY` (0: none; at most 64); edge
// values repeat outward; rounded halves up.
BOOL wi_Binomial(HKPXIMG image, int orderX, int orderY);
// Hysteresis smoothing at one scale, added into `sum`: each row, forwards and
// backwards, and each column, downwards and upwards, is first averaged over
// `scale` (1 to 256) consecutive values (centred; edges repeat), then
// followed by a value that stays put while the signal lies within
// `hardBand` of it and otherwise moves towards it by the excess e over the
// band (e² / (2 × softBand) while e is below `softBand`, e - softBand / 2
// beyond). The four results (each rounded, within the source's range) are
// added to `sum` (limited to its range). `mode` must be 1 and `flags` 0.
BOOL wi_Hysteresis(HKPXIMG source, HKPXIMG sum, int scale, int hardBand, int softBand, int mode, int flags);
// The sigma filter of kpx/filters.h on a work image, over the ellipse
// dx² + (dy × ratio)² ≤ radius² and the values from centre - below to
// centre + above (radius and radius / ratio at most 1000). `mode` must be
// 1 and `flags` 0.
BOOL wiSigma(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, double radius, double ratio, double below,
             double above, int mode, int flags);

// ---- Morphology -------------------------------------------------------------

enum : int {
    KPX_NEIGHBOURS_FOUR = 0,
    KPX_NEIGHBOURS_EIGHT = 1,
    KPX_NEIGHBOURS_SIX = 2,  // hexagonal, under the conversion setting
};

// Sets the hexagonal conversion (0 or 1); the previous one, or -1.
int morSetHexConversion(int setting);

// Erosion (`erode` not 0) or dilation of the source over a neighbourhood
// table into the destination, 1 + `repeat` times (repeat 0 to 1000).
// Dilation: the largest of source(p + d) + value; erosion: the smallest of
// source(p + d) - value; points beyond the area's edge repeat the edge.
// `flags` must be 0.
BOOL wiErodeDilate(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, const LONG* neighbourhood, int erode,
                   int repeat, int flags);
// The morphological gradient: dilation minus erosion over the table. `mode`
// must be 1 and `flags` 0.
BOOL wiGradient(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, const LONG* neighbourhood, int mode, int flags);
// Conditional erosion: the image is lowered by `offset` (raised for a
// negative one), kept at or above the condition image, and then eroded over
// the neighbours (KPX_NEIGHBOURS_*) while staying at or above the condition,
// `iterations` times or (0x7FFFFFFF) until nothing changes. Raised by h and
// eroded to the end over a copy of itself, an image loses every minimum
// shallower than h. `reserved` and `flags` must be 0.
BOOL wi_CondErode(HKPXIMG image, HKPXIMG condition, LONG offset, int neighbours, int reserved, int iterations,
                  int flags);
// The regional minima (plateaus of equal values, eight-connected, without a
// lower neighbour) as a blob set in raster order of their first pixels;
// free it with bobs_Free. Null for no image or no memory.
HKPXBLOBS wi_GetMin(HKPXIMG image);
// Floods `flood` from the markers (blob i's pixels get basin i + 1), lowest
// values first and, among equal values, in the order they were reached,
// over eight neighbours; a pixel reached from two basins becomes a line.
// Writes the lines into `lines` (the largest value; everything else 0).
// Pixels where `mask` (null: none) is 0 are not flooded. Markers with pixels
// outside the area are refused.
BOOL wi_WaterShed(HKPXIMG flood, HKPXIMG mask, HKPXIMG lines, HKPXBLOBS markers);

// ---- Structuring elements for image buffers ----------------------------------

typedef struct KPXSTRUCT__* HKPXSTRUCT;
enum : LONG { KPX_MOR_OUTSIDE = 32768 };
// A grey-value element of width × height (1 to 255 each) points, origin at
// (width / 2, height / 2): `values` (kind 1, valueKind 1: 32-bit values row
// by row) hold the value added at each point, KPX_MOR_OUTSIDE for a point
// that is not part of it. Null for other kinds, bad sizes, no point inside.
HKPXSTRUCT morCreateStruct(int kind, int width, int height, int valueKind, const LONG* values);
BOOL morDestroyStruct(HKPXSTRUCT element);
// Grey dilation of the source's area into the destination (made as for the
// filters, kpx/filters.h): destination(p) = the largest source(p - d) + v(d)
// over the element's points d with values v, limited to the channel's
// range; colour images channel by channel; edges repeat outward.
BOOL morDilate(WORD source, WORD destination, HKPXSTRUCT element);

}  // extern "C"
