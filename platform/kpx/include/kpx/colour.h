#pragma once
// KPX colour: conversions between kinds and the HSI colour model.
//
// HSI values: hue 0 to 767 on the colour hexagon (red 0, yellow 128, green
// 256, cyan 384, blue 512, magenta 640), saturation 0 to 255 and intensity
// 0 to 255; greys have saturation 0 and hue 0. Two models give saturation
// and intensity (hsiSetModel):
//   1 (the default): intensity = max(R, G, B),
//     saturation = 255 × (max - min) / max;
//   2: intensity = (R + G + B) / 3, saturation = 255 × (1 - min / intensity).
// Hue is the same in both: within the sixth of the hexagon that the largest
// and smallest channel give, 128 × (middle - min) / (max - min) steps from
// the sixth's start. Values are rounded to the nearest integer; converting
// back gives each channel within 1 (model 1) or 2 (model 2) of the original.
//
// Conversions of buffers read the source reference's area and make the
// destination an image of that size and the target kind unless it is one
// already (its properties stay). Source and destination may be the same
// buffer. A colour source for a grey target, or a grey target of two bytes,
// is refused where the comment does not say otherwise.
#include "kpx/types.h"

extern "C" {

// To RGB (three bytes): one-byte images through their lookup table, two-byte
// images through their display map and table, RGB copied, HSI converted
// back under the current model, four-byte FFT images through a map of their
// smallest to their largest value.
BOOL bmpCvtToRGB(WORD source, WORD destination);
// To one-byte mono from an RGB image: `mode` 1 gives (R + G + B) / divisor,
// rounded and limited to 255 (divisor 3.0 gives the channel mean; a divisor
// of 0 or less counts as 3.0). Other modes are refused.
BOOL bmpColorToGray(WORD source, WORD destination, int mode, int reserved1, int reserved2, double divisor);
// A two-byte mono, palette or FFT image to one byte through its display map,
// keeping its kind (and table). One-byte images are copied.
BOOL imgCvtTo8Bit(WORD source, WORD destination);
// An RGB image to HSI under the current model.
BOOL bmpRGBtoHSI(WORD source, WORD destination);
// Selects the HSI model (1 or 2); returns the previous one, or 0 (and
// nothing changes) for another value.
int hsiSetModel(int model);

// Converts `count` samples: 8-bit R, G, B read `rgbStride` bytes apart into
// 32-bit H, S, I written `hStride`, `sStride`, `iStride` bytes apart (and
// back). A stride of 0 repeats one value. Input and output may be the same
// memory (in place): each sample is read before it is written. Hue input
// is taken modulo 768, saturation and intensity are limited to 0 to 255.
// FALSE for a null pointer or a negative count.
BOOL bufCvtRGBtoHSI(const void* r, const void* g, const void* b, int rgbStride, void* h, void* s, void* i,
                    int hStride, int sStride, int iStride, int count);
BOOL bufCvtHSItoRGB(const void* h, const void* s, const void* i, int hStride, int sStride, int iStride,
                    void* r, void* g, void* b, int rgbStride, int count);

}  // extern "C"
