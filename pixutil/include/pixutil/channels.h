#pragma once
// Colour channels, underlays and the imaging kit's filters on image buffers.
//
// Image buffer references: the low 8 bits are the buffer number (255 none,
// 0xFFFF none as a whole), bits 8 to 15 a region-of-interest register of
// that buffer; operations read the reference's area. Every call returns 1
// on success and 0 on failure (bad input changes nothing).
#include <imgkit/imgkit.h>
#include <win/types.h>

extern "C" {

// Separation and merge modes, and the letters of the channel images:
// 0 "RGB" (3), 1 "CMYK" (4), 2 "HSV" (3), 3 and any other code "HLS" (3),
// 4 "CMY" (3).
#define BMPX_SEPARATE_RGB 0
#define BMPX_SEPARATE_CMYK 1
#define BMPX_SEPARATE_HSV 2
#define BMPX_SEPARATE_HLS 3
#define BMPX_SEPARATE_CMY 4

// One step of a filter sequence: the filter `id` (1 to 18, below) with its
// values, which the kit receives truncated toward zero. Kept in filter
// sequence files as these 20 bytes.
#pragma pack(push, 4)
struct BMPX_FILTER_RECORD {
    double value1;
    double value2;
    DWORD id;
};
#pragma pack(pop)
static_assert(sizeof(BMPX_FILTER_RECORD) == 20, "filter sequence files hold 20-byte steps");

// Filter ids.
#define BMPX_FILTER_HUE 1                // change hue: value 1
#define BMPX_FILTER_SATURATION 2         // change saturation: value 1
#define BMPX_FILTER_INTENSITY 3          // change intensity: value 1
#define BMPX_FILTER_CONTRAST 4           // change contrast: value 1
#define BMPX_FILTER_GAMMA 5              // gamma correction: value 1
#define BMPX_FILTER_SHARPEN 6            // sharpen: value 1
#define BMPX_FILTER_SOLARIZE 7           // solarize: value 1
#define BMPX_FILTER_OILIFY 8             // oilify: value 1
#define BMPX_FILTER_POSTERIZE 9          // posterize: value 1
#define BMPX_FILTER_MOSAIC 10            // mosaic: value 1
#define BMPX_FILTER_REMOVE_NOISE 11      // median: value 1
#define BMPX_FILTER_AVERAGE 12           // average: value 1
#define BMPX_FILTER_HISTO_CONTRAST 13    // histogram contrast: value 1
#define BMPX_FILTER_EMBOSS 14            // emboss: direction value 2, depth value 1
#define BMPX_FILTER_NOISIFY 15           // add noise: depth value 1, channel value 2
#define BMPX_FILTER_HISTO_EQUALIZE 16    // histogram equalisation
#define BMPX_FILTER_STRETCH_INTENSITY 17 // intensity stretch
#define BMPX_FILTER_INVERT 18            // invert

// Splits the source's area into 3 or 4 channel images (as the mode needs)
// in `destinations`, each named after the source with " [letter]" (a
// trailing bracketed part of the source's name dropped) and with the
// source's properties; the first becomes the displayed image. 0 when the
// separation failed or a channel could not be written (the others are
// still written).
BOOL bmpxColorSeparateBitmap(DWORD source, const WORD* destinations, DWORD mode);
// Joins the areas of 3 or 4 channel images into the destination, with the
// first source's properties and its name without a trailing bracketed part;
// the destination becomes the displayed image.
BOOL bmpxColorMergeBitmap(const WORD* sources, DWORD destination, DWORD mode);
// Puts the second image's area under the first's as paper under ink, tiled
// from the top left for mode 0, else stretched to the first's size, and
// writes the result into the destination with the first buffer's
// properties.
BOOL bmpxUnderlayBitmap(DWORD first, DWORD second, DWORD destination, DWORD mode);

// Runs the filter of the record on the kit bitmap in place. 0 for an
// unknown id (the bitmap untouched) or when the kit fails.
BOOL bmpxExecuteFilter(KITBITMAP* bitmap, const BMPX_FILTER_RECORD* record);

// Operation codes of bmpxDispatchFilter; p0 to p3 are the four parameters.
#define BMPX_DISPATCH_COLOR_RES 1         // p0 bits, p1 flags, 2^p0 colours (p0 <= 8)
#define BMPX_DISPATCH_COLOR_RES_COUNT 2   // p0 bits, p1 flags, p3 colours
#define BMPX_DISPATCH_GRAY 3              // 8-bit grey
#define BMPX_DISPATCH_SHARPEN 4           // p0
#define BMPX_DISPATCH_EMBOSS 5            // direction p0, depth p1
#define BMPX_DISPATCH_MOSAIC 6            // p0
#define BMPX_DISPATCH_NOISE 7             // depth p0, channel p1
#define BMPX_DISPATCH_MINIMUM 8           // the least value of the p0 x p0 square
#define BMPX_DISPATCH_GAMMA 9             // p0
#define BMPX_DISPATCH_STRETCH 10
#define BMPX_DISPATCH_INVERT 11
#define BMPX_DISPATCH_EQUALIZE 12
#define BMPX_DISPATCH_HISTO_CONTRAST 13   // p0
#define BMPX_DISPATCH_HUE 14              // p0
#define BMPX_DISPATCH_INTENSITY 15        // p0
#define BMPX_DISPATCH_SATURATION 16       // p0
#define BMPX_DISPATCH_CONTRAST 17         // p0
#define BMPX_DISPATCH_POSTERIZE 18        // p0
#define BMPX_DISPATCH_HALFTONE 19         // black and white by an ordered matrix; per channel when p0 != 0
#define BMPX_DISPATCH_ROTATE 20           // angle p0 (1/100 degree), flags p1, fill p2
#define BMPX_DISPATCH_MEDIAN 21           // p0
#define BMPX_DISPATCH_AVERAGE 22          // p0
#define BMPX_DISPATCH_SHEAR_RESIZE 23     // angle p0, along x when p1 != 0, fill p2; widened
#define BMPX_DISPATCH_SHEAR 24            // angle p0, along x when p1 != 0, fill 0
#define BMPX_DISPATCH_FLIP 25             // top row to bottom
#define BMPX_DISPATCH_REVERSE 26          // left column to right
#define BMPX_DISPATCH_RESIZE 27           // width p0, height p1, flags p2
#define BMPX_DISPATCH_RESIZE_BILINEAR 28  // width p0, height p1
#define BMPX_DISPATCH_COLOR_DEPTH 29      // method p0, dithering p1, colours p2

// Runs one operation on the source's area and writes the result into the
// destination with the source's properties. After resizing the
// destination's pixel sizes follow the new size; after a shear, and after a
// rotation of a source whose X and Y pixel sizes differ, the destination is
// uncalibrated. The palette argument of the colour resolution cannot pass
// through a 32-bit parameter: codes 1 and 2 use none.
BOOL bmpxDispatchFilter(DWORD source, DWORD destination, DWORD code, const LONG* parameters);

// 1 when the buffer has one byte a pixel and the grey ramp as its table.
BOOL bmpIsLinearGray(DWORD buffer);
// Sets table entry `index` (0 to 255; -1 none) to the colour (red in bits 0
// to 7, green 8 to 15, blue 16 to 23), then makes the buffer mono when its
// table is the grey ramp and palette otherwise, and redraws it.
BOOL bmpUpdateColorEntry(DWORD buffer, int index, COLORREF colour);

}  // extern "C"
