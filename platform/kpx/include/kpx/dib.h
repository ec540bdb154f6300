#pragma once
// KPX and device-independent bitmaps (DIBs): packed DIBs in global memory
// (a BITMAPINFOHEADER, the colour table, then the rows, each padded to 4
// bytes, bottom-up unless the height is negative).
#include "kpx/types.h"

#include <win/gdi.h>

extern "C" {

// A packed bottom-up DIB of the reference's area (current frame): one-byte
// images as 8 bits per pixel with their lookup table as the 256-entry colour
// table; two-byte images the same through their display map; RGB images as
// 24 bits; HSI images converted to RGB (current model); four-byte FFT
// images as 8 bits through a map of their smallest to their largest value,
// with the grey table. Null when the buffer holds no image or memory runs
// out. The caller frees it (GlobalFree).
HGLOBAL bmpToDIB(WORD buffer);
// The same of the whole image, whatever the reference's high byte;
// `flags` is accepted for the callers' sake.
HGLOBAL bmpToDIBHandleRaw(WORD buffer, int flags);
// Makes `buffer` the image of a packed DIB (1, 4, 8, 16, 24 or 32 bits,
// uncompressed or with bit fields, top-down or bottom-up): 1-bit DIBs whose
// colours are black and white become binary images (0 and 255), 8-bit and
// smaller DIBs whose colours are greys in ramp order mono images, other
// palette DIBs palette images with the colours as lookup table, deeper DIBs
// RGB images. FALSE (and the buffer unchanged) for a DIB that is not valid
// or does not fit its memory block. `flags` is accepted for the callers'
// sake.
BOOL bmpFromDIB(WORD buffer, HGLOBAL dib, int flags);

// TRUE when the header describes a DIB the engine reads (as bmpFromDIB).
BOOL dibIsValid(const BITMAPINFOHEADER* header);
// TRUE for an 8-bit DIB whose 256 colours are the grey ramp.
BOOL dibIsGray256(const BITMAPINFOHEADER* header);
// Copies the colour table of one DIB of at most 8 bits into another of the
// same depth.
BOOL dibCopyPalette(BITMAPINFOHEADER* destination, const BITMAPINFOHEADER* source);
// Pointers to the rows of a DIB in memory (its header, colour table and
// rows in one block), the top row first. Release with dibFreeRowPointers.
LPBYTE* dibAllocRowPointers(BITMAPINFOHEADER* header);
BOOL dibFreeRowPointers(LPBYTE* rows);
// A new zero-filled bottom-up DIB; a depth of at most 8 bits takes `count`
// colours (the rest of its table black). Null for a bad size or depth.
HGLOBAL dibAlloc(int width, int height, int bits, const RGBQUAD* colours, int count);
// The colour table of a DIB of at most 8 bits as R, G, B triples (3 × 256
// bytes, unused entries black): the number of colours, 0 when it has none.
DWORD dibGetLUT(HGLOBAL dib, BYTE* rgb);
// A logical palette of the DIB's colours; null when it has none.
HPALETTE dibCreatePalette(const BITMAPINFOHEADER* header);
// A copy of the whole memory block of a DIB.
HGLOBAL dibCopyHandle(HGLOBAL dib);
// A new DIB with the DIB's pixels as 24-bit colours (`bits` 24; the other
// arguments are accepted for the callers' sake).
HGLOBAL dibConvertColorSpace(HGLOBAL dib, int bits, int flags, int reserved1, int reserved2);
// A new 8-bit grey DIB of the channel mean of each pixel's colour.
HGLOBAL dibConvertToGrayScale(HGLOBAL dib);
// TRUE when the `count` colours (2 to 256) are a grey ramp from black to
// white: entry i has red = green = blue = i * 255 / (count - 1), rounded to
// the nearest. Palettes that are not need a conversion to grey.
BOOL leadIsGrayLUT(const RGBQUAD* colours, int count);

}  // extern "C"
