#pragma once
// The bridge between image buffers and the imaging kit's bitmaps, and the
// small kit-bitmap utilities of the adjustment and transform dialogs.
//
// Image buffer references: the low 8 bits are the buffer number (255 none),
// bits 8 to 15, when not zero, a region-of-interest register of that buffer.
//
// Forms of the kit bitmaps the bridge makes from a buffer:
//   mono, binary or FFT (1 or 2 bytes a pixel)  8-bit grey (KIT_ORDER_GRAY)
//   palette (1 or 2 bytes a pixel)              8 bits, KIT_ORDER_BGR, the
//                                               buffer's lookup table
//   colour (3 bytes a pixel)                    24 bits, KIT_ORDER_BGR
// Two-byte pixels pass through the buffer's display map (low, high):
//   to 8 bits   trunc((clamp(v, low, high) − low) × 255 / (high − low) + 0.5)
//   to 16 bits  trunc(b / 255 × (high − low) + low + 0.5)
// A map whose high does not lie above its low counts as (0, 65535).
//
// Results: 1 on success, 0 on failure (bmpxColorResBitmap: 1 or 2). Memory
// that runs out is reported with the utility library's out-of-memory
// message. Callers own the kit bitmaps they pass and free them with
// kitFreeBitmap; the normalising calls change them in place.
#include <imgkit/imgkit.h>
#include <win/types.h>

extern "C" {

// ---- buffers to and from kit bitmaps -------------------------------------

// The reference's area as a new bitmap in `bitmap` (cleared first). 0 for a
// buffer without an image or of 4 bytes a pixel, an area outside the image,
// or when the user stops at the region warning.
DWORD bmpxConvertToBitmapHandle(DWORD buffer, KITBITMAP* bitmap);

// Normalises the bitmap (grey: 8-bit grey, a binary buffer when it had two
// palette colours, else mono; up to 8 bits: an 8-bit palette; else 24 bits)
// and writes it into the buffer (low 8 bits), re-creating the buffer's image
// when its kind, pixel size or size differ. The bitmap may stay normalised
// when the buffer cannot be written.
DWORD bmpxCreateFromBitmapHandle(DWORD buffer, KITBITMAP* bitmap);

// Writes the bitmap into the reference's area, resized (bilinear) to the
// area's size when it differs. A grey bitmap goes into a mono or binary
// buffer as it is; any other bitmap needs a colour buffer, so another kind
// of buffer is first turned into a colour image as a whole (its pixels
// outside the area stay as shown; its overlay is dropped).
DWORD bmpxCombineWithBitmapHandle(DWORD buffer, KITBITMAP* bitmap);

// The way back from the kit: with region bits, and an image in the
// destination, the bitmap goes into that area and the destination keeps its
// properties and overlay; otherwise the destination is made from the bitmap
// and takes the properties (and, for another buffer of the same size, the
// overlay) of `source` (0xFFFF none). A result gets the instance counter of
// the buffer it came from + 1.
DWORD bmpxConvertFromBitmapHandle(DWORD destination, KITBITMAP* bitmap, DWORD source);

// ---- normalising kit bitmaps ---------------------------------------------

// 1 when the bitmap has at most 8 bits a pixel and a palette whose every
// entry is grey (red = green = blue).
DWORD bmpxIsGray(const KITBITMAP* bitmap);
// A grey bitmap made 8-bit with the grey ramp as palette (kept when it is
// one already); 0 for a bitmap that is not grey.
DWORD bmpxCvtToGrayBitmap(KITBITMAP* bitmap);
// The bitmap made 8 bits with a palette: fewer bits widened with the same
// colours, 24 bits reduced by bmpxColorResBitmap with an optimised palette.
DWORD bmpxCvtToPaletteBitmap(KITBITMAP* bitmap);
// The bitmap made 24 bits, KIT_ORDER_BGR.
DWORD bmpxCvtToRGBBitmap(KITBITMAP* bitmap);
// `destination` becomes a copy of the source's pixels and palette.
DWORD bmpxCopyBitsAndPalette(KITBITMAP* destination, const KITBITMAP* source);
// The kit's colour resolution (imgkit.h), except that a 24-bit source
// reduced to 8 bits with an optimised palette (KIT_CRF_OPTIMIZEDPALETTE,
// no error diffusion) that shows 256 colours or fewer is mapped exactly,
// its palette ordered by decreasing pixel count (bmpxCvtRGBtoPaletteExact).
// 1 on success, 2 on failure.
DWORD bmpxColorResBitmap(KITBITMAP* source, KITBITMAP* destination, int bitsPerPixel, DWORD flags,
                         const RGBQUAD* palette, int colors);
// Sets the bitmap's region (imgkit/region.h) from the area of a binary
// buffer: `mask` bits 0 to 14 are the buffer reference; with bit 15 the
// region is where the buffer is 0, else where it is not. The area must have
// the bitmap's size.
DWORD bmpxSetBitmapRegion(KITBITMAP* bitmap, WORD mask);

// ---- utilities -----------------------------------------------------------

// Histograms of a 24-bit bitmap (intensity (b0 + b1 + b2) div 3) and of an
// 8-bit bitmap through its palette (index: the pixel values). Each array
// holds 256 counters or is null; counters are incremented, never cleared.
// 0 for a bitmap of other bits.
DWORD bmpxCalcHisto24(const KITBITMAP* bitmap, DWORD* red, DWORD* green, DWORD* blue, DWORD* intensity);
DWORD bmpxCalcHisto8(const KITBITMAP* bitmap, DWORD* red, DWORD* green, DWORD* blue, DWORD* index);

// Source (the whole bitmap) and destination (the bitmap fitted into the
// window's client area at the top left, keeping its aspect ratio)
// rectangles; either output may be null. Always 0.
DWORD bmpxCalcDisplayRect(HWND window, const KITBITMAP* bitmap, RECT* source, RECT* destination);
// Paints the bitmap on `dc` (copying the source rectangle onto the
// destination; null ones as bmpxCalcDisplayRect gives them), with `palette`
// selected and realised first when given. 1 when the kit painted it.
DWORD bmpxDisplayBitmap(HWND window, HDC dc, HPALETTE palette, const KITBITMAP* bitmap, const RECT* source,
                        const RECT* destination);
// The kit's paint palette for the bitmap on `dc`; the caller deletes it.
HPALETTE bmpxGetPalette(HDC dc, const KITBITMAP* bitmap);

// Two-byte rows to bytes and back through the map (low, high) above.
// 0 for a null pointer.
DWORD bmpxScaleRow16To8(BYTE* destination, const WORD* source, int count, WORD low, WORD high);
DWORD bmpxScaleRow8To16(WORD* destination, const BYTE* source, int count, WORD low, WORD high);

}  // extern "C"
