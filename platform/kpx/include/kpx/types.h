#pragma once
// KPX, the imaging engine: what every family of its interface shares.
//
// Buffer references. An image buffer is named by a 16-bit reference whose
// low byte is the buffer number (0 to 254; 255, and 0xFFFF as a whole, mean
// none). A high byte other than 0 selects a region register (kpx/regions.h):
// functions that work on "the reference's area" then see only the part of
// the image inside that register's rectangle; with a high byte of 0 they see
// the whole image. Functions that name a single pixel or row take image
// coordinates and ignore the high byte.
//
// Kinds and pixel sizes. The kind (bmpGetType) says what the pixels mean,
// the pixel size (bytes per pixel, bmpGetDimension) how many bytes each
// takes; they are kept apart. The pairs an image can have:
//   256  mono     1 byte (8-bit grey) or 2 bytes (16-bit grey)
//   512  RGB      3 bytes B, G, R (as in a 24-bit DIB), or 4 bytes B, G, R, 0
//   1024 HSI      4 bytes: hue (u16, 0 to 767: red 0, green 256, blue 512),
//                 saturation (u8, 0 to 255; 0 for greys), intensity (u8)
//   1280 binary   1 byte, 0 or 255
//   1536 palette  1 byte, or 2 bytes shown through the display map, each
//                 value shown in the colour of its lookup-table entry
//   2048 FFT      1, 2 or 4 bytes (unsigned integers)
// Multi-byte values are little-endian unsigned integers. Pixels lie top-down
// in contiguous rows (no padding).
//
// Every function is extern "C" and reports failure through its result, as
// its comment says; none throws.

#include <win/types.h>

extern "C" {

// Image kinds (bmpGetType).
enum : int {
    KPX_TYPE_EMPTY = 0,
    KPX_TYPE_MONO = 256,
    KPX_TYPE_RGB = 512,
    KPX_TYPE_HSI = 1024,
    KPX_TYPE_BINARY = 1280,
    KPX_TYPE_PALETTE = 1536,
    KPX_TYPE_FFT = 2048,
};

inline constexpr WORD KPX_NO_BUFFER = 0xFFFF;

// The buffer number of a reference, and its region selector (the high byte
// as a selector value: register << 8).
inline constexpr WORD kpxBufferOf(WORD reference) { return WORD(reference & 0x00FF); }
inline constexpr WORD kpxRegionOf(WORD reference) { return WORD(reference & 0xFF00); }

// A unit as the utility library keeps it (12 bytes): a kind, a decimal
// exponent and a form (1 a length, 2 an area, ...). A length in metres with
// exponent -6 is a micrometre.
struct KPXUNIT {
    LONG kind;
    LONG exponent;
    LONG form;
};
enum : LONG {
    KPX_UNIT_NONE = 0,
    KPX_UNIT_METRE = 1,
    KPX_UNIT_PIXEL = 2,  // uncalibrated
};

}  // extern "C"
