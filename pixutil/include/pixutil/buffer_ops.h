#pragma once
// Operations straight on the rows of image buffers: grey conversion,
// luminance, filter masks, the bounding box of the content, crop, copy and
// smoothing.
//
// Image buffer references: the low 8 bits are the buffer number (255 none),
// bits 8 to 15, when not zero, a region-of-interest register of that buffer.
// Results: 1 on success, 0 on refusal (nothing changed) or failure.
#include <win/types.h>

extern "C" {

// Rules of bmpxConvertTo8BitGray; in each group the first flag set decides.
#define BMPX_GRAY_KEEP_BYTES 0x0200  // one byte a pixel of any kind: copied
#define BMPX_GRAY_RED 0x0001         // colour: red
#define BMPX_GRAY_GREEN 0x0002       //         green
#define BMPX_GRAY_BLUE 0x0004        //         blue
#define BMPX_GRAY_MAX 0x0010         //         the largest of the three
#define BMPX_GRAY_MIN 0x0020         //         the smallest (none: the mean, truncated)
#define BMPX_GRAY_OWN_RANGE 0x0040   // two bytes: through the image's own range
#define BMPX_GRAY_DISPLAY_MAP 0x0080 //           through the display map (none: 0 to 65535)
#define BMPX_GRAY_LUT_RED 0x0400     // palette or FFT byte: red of its table entry
#define BMPX_GRAY_LUT_GREEN 0x0800   //   green
#define BMPX_GRAY_LUT_BLUE 0x1000    //   blue
#define BMPX_GRAY_LUT_MAX 0x4000     //   the largest of the three
#define BMPX_GRAY_LUT_MIN 0x8000     //   the smallest (none: the mean, truncated)

// The whole source as an 8-bit mono image in the destination (which may be
// the source), with the source's properties and its instance counter + 1.
// One-byte mono and binary images are copied as they are. Two-byte values
// scale as trunc((clamp(v, low, high) − low) × 255 / (high − low) + 0.5); a
// range whose high does not lie above its low counts as (0, 65535). 0 for an
// empty source, a busy destination or 4 bytes a pixel.
DWORD bmpxConvertTo8BitGray(DWORD source, DWORD destination, DWORD flags);

// The destination becomes an 8-bit mono image of the colour source's size:
// trunc(0.3086 red + 0.6094 green + 0.0820 blue). No properties are copied.
// 0 for the same buffer, a busy destination, or a source that is not a
// colour image of 3 bytes a pixel.
DWORD bmpxConvertToLuminance(DWORD source, DWORD destination);

// `mask` becomes a binary image of the source's size, 255 inside the
// source's area and 0 outside it; with a mask source (not 0xFFFF, an image
// of one byte a pixel) the area's pixels are 255 only where the mask
// source's are not 0 (with `inverted`, where they are 0), and 0 where the
// area leaves the mask source. 0 when the mask is the source, the source
// holds no image or its area lies outside it.
DWORD bmpxAdjustMask(DWORD source, DWORD mask, DWORD maskSource, BOOL inverted);

// The bounding box (inclusive) of the rows and columns that are not one
// value throughout: 1 with `rect` (when given) set; 0 (nothing stored) for
// an empty buffer or an image without such a row or column.
DWORD bmpxAutoROI(DWORD buffer, RECT* rect);

// A new buffer holding the reference's area, with the buffer's properties
// and instance counter; 0xFFFF for a reference without region bits or
// whose area cannot be had.
WORD bmpxCropROI(DWORD reference);

// Copies the source's area into the destination: into its area (as much as
// fits) when the destination has region bits and an image of the same pixel
// size, else into a new image of the area's size, kind and pixel size with
// the source's properties. 0 for the same buffer or a busy destination.
DWORD bmpxCopy(DWORD source, DWORD destination);

// Smooths a mono image (1 or 2 bytes a pixel) into the destination, rows
// first, then columns: each row or column that is not constant goes through
// three passes of the mean envelope of `envelopeWidth` (0: none) and a
// quadratic Savitzky-Golay filter over 2 × `smoothingWidth` + 1 samples
// (zylmath), rounded and clamped to the pixel's range. 0 for the same
// buffer, a busy destination, another kind or pixel size, a smoothing width
// of 0 or a negative envelope width.
DWORD bmpxSmoothImage(DWORD source, DWORD destination, int envelopeWidth, int smoothingWidth);

}  // extern "C"
