#pragma once
// Colour conversion and colour binarisation through three-channel
// threshold objects (RGB, or HSI with hue in degrees).
#include "imgproc/thresholds.h"

#include <kpx/images.h>

extern "C" {

// Classifies the pixels of a colour image into a grey destination: value 0
// gives all bits set inside a phase's three ranges and 0 elsewhere; another
// value gives that value inside with soft edges outside; phase -2 numbers
// the phases; phase >= 0 takes that phase alone. 0 on failure.
int ibCvtColorToGray(HKPXIMG source, HKPXIMG destination, HTHRESHOLD threshold, int phase, int value);
// The same on image buffers, with an optional mask buffer (0xFFFF none).
int bmpRGBToGray(WORD source, WORD destination, HTHRESHOLD threshold, int phase, int value, WORD mask);
// bmpRGBToGray with value 0 and no mask; the destination becomes a binary
// image where the whole of it was written.
int bmpBinarizeRGB(WORD source, WORD destination, HTHRESHOLD threshold, int phase, WORD mask);
// Writes the integer points of the cube [min, max]^dims, first coordinate
// fastest; 1 when the whole cube fitted into `count` points.
int geoSetCube(int* out, int dims, int count, int min, int max);
// Lets the user edit a colour threshold object on an RGB image in a sheet
// of an RGB and an HSI page, previewed in a copy of the image that the
// view shows (the image itself is never written). On OK (1) *thr receives
// the edited object and it is saved as the default colour threshold under
// `path`. 0 when the sheet could not be shown or *thr has one channel.
int cthrDefine(HTHRESHOLD* thr, const char* path, WORD image, HWND parent, const char* name);

}  // extern "C"
