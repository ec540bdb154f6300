#pragma once
// KPX buffers: allocation, creation, kinds, sizes, pixels, rows, row
// pointers, clearing, copies, swaps, flips and resampling.
//
// A buffer number is taken by imgAlloc, bmpAlloc or bmpCreate and given back
// by imgFree. An image is created with its pixels zero-filled, a grey-ramp
// lookup table and the full display map (0 to 65535); its properties
// (kpx/properties.h) survive re-creation and bmpFree, not imgFree. An image
// whose bytes (width × height × pixel size × frames) exceed the limit of
// kpxGetBufferLimit is refused. Width and height are 1 to 65535.
#include "kpx/types.h"

extern "C" {

// The largest image buffer, in bytes: the user profile's "Imaging",
// "MaxBufferMB" (megabytes, default 2048), read at each creation.
ULONGLONG kpxGetBufferLimit(void);

// Takes a free number (1 to 254) and creates a zero-filled image of the
// given size and pixel size: 1 and 2 mono, 3 RGB, 4 FFT. The number, or
// 0xFFFF when none is free or the image is refused.
WORD imgAlloc(int width, int height, int bytesPerPixel);
// Gives the number back and drops everything the buffer held. FALSE when it
// was not taken.
BOOL imgFree(WORD buffer);
// A new buffer holding the reference's area: with `bytesPerPixel` and `type`
// 0 (or equal to the source's) a copy of its pixels, lookup table and
// display map; with another pixel size or kind (a valid pair) an image of
// that kind and the area's size, zero-filled, with the source's table and
// map. Properties are not copied. The new number, or 0xFFFF.
WORD imgDuplicate(WORD source, int reserved1, int reserved2, int bytesPerPixel, int type);
// Copies the whole image of `source` (every frame, the current frame, kind,
// table, display map and stack values) into `destination`, whose own image
// it replaces; the destination's properties stay. Takes the destination's
// number. FALSE when the source holds no image or the copy is refused (size
// limit, memory).
BOOL kpxCopyImage(WORD source, WORD destination);
// Moves the image and the properties of `source` into `destination` (whose
// own are dropped); the source keeps its number and is left empty. FALSE
// when the source holds no image or both are the same buffer.
BOOL imgMove(WORD source, WORD destination, int flags);

// Takes the number of `buffer` so that imgAlloc does not hand it out.
BOOL bmpAlloc(WORD buffer);
// (Re)creates the image of a buffer with one frame; `bitsPerPixel` is 8 ×
// the pixel size and must form a valid pair with `type`. Takes the number.
// FALSE (and the buffer unchanged) otherwise.
BOOL bmpCreate(WORD buffer, int width, int height, int bitsPerPixel, int type);
// The same with `frames` frames (at least 1), the first one current.
BOOL bmpCreateStack(WORD buffer, int width, int height, int frames, int bitsPerPixel, int type);
// Drops the image (pixels, frames, table, map); the number and the
// properties stay. FALSE when the buffer holds no image.
BOOL bmpFree(WORD buffer);

// The kind; 0 when the buffer holds no image (also for bad numbers).
int bmpGetType(WORD buffer);
// Gives the image another kind that fits its pixel size (1280 only for one
// byte, 1024 only for four ...). The previous kind, or 0 when refused.
int bmpSetType(WORD buffer, int type);
// The pixel size in bytes (0 when empty); width and height go to the
// outputs (either may be null; 0 when empty).
int bmpGetDimension(WORD buffer, WORD* width, WORD* height);
// The same with the size as one record (cx width, cy height).
int bmpGetSize(WORD buffer, SIZE* size, int reserved);

// The pixel at (x, y) of the current frame as an unsigned number: its bytes
// as a little-endian integer (RGB: B | G << 8 | R << 16; HSI: hue |
// saturation << 16 | intensity << 24). 0 outside the image. `mode` is 1.
DWORD bmpReadPixel(WORD buffer, int x, int y, int mode);
// Writes such a number (its low pixel-size bytes). FALSE outside the image.
BOOL bmpWritePixel(WORD buffer, int x, int y, DWORD value, int mode);

// Rows, columns and lines of the current frame, `count` pixels from (x, y)
// (cut at the image's edge), to or from `data` in the buffer's pixel
// layout. `flag` bit 0 set exchanges colour pixels (3 or 4 bytes) in the
// order R, G, B (the engine swaps them to and from its B, G, R); clear, in
// the engine's own order. The number of pixels moved; 0 when the buffer is
// empty, the start lies outside the image or `data` is null.
int bmpReadRow(WORD buffer, int x, int y, int count, void* data, int flag);
int bmpWriteRow(WORD buffer, int x, int y, int count, const void* data, int flag);
int bmpReadCol(WORD buffer, int x, int y, int count, void* data, int flag);
// The pixels along the digital line from (x1, y1) to (x2, y2), both inside
// the image: max(|dx|, |dy|) + 1 pixels, positions rounded to the nearest
// pixel (halves away from the start). The number of pixels.
int bmpReadLine(WORD buffer, int x1, int y1, int x2, int y2, void* data, int flag);

// A table of height pointers to the rows of the current frame (top row
// first), into the buffer's own pixels: valid until the image is re-created,
// freed or swapped, or another frame is selected. Null when empty. Release
// with bmpFreeRowPointers.
LPBYTE* bmpAllocRowPointers(WORD buffer);
BOOL bmpFreeRowPointers(LPBYTE* rows);
// One such table per frame (frame 0 first), with the same validity.
LPBYTE** bmpAllocFramePointers(WORD buffer);
BOOL bmpFreeFramePointers(LPBYTE** frames);

// Sets every pixel of the reference's area to `value` (in bmpReadPixel's
// form; 0xFFFFFFFF sets every bit). With a mask buffer (not 0xFFFF) of the
// image's size only pixels whose mask value is not 0 change.
BOOL bmpClear(WORD buffer, DWORD value, WORD mask);
// Copies the pixels of the source's area into the destination's area, from
// their top-left corners, as many columns and rows as both have. Both need
// the same pixel size. FALSE otherwise.
BOOL bmpCopy(WORD source, WORD destination);
// Exchanges the images (pixels, frames, kind, table, map, stack values) of
// two buffers; their numbers, properties and states stay.
BOOL bmpSwap(WORD first, WORD second);
// Writes the source's area into the destination turned by `code`:
//   1 unchanged, 2 mirrored left to right, 3 mirrored top to bottom,
//   4 turned by 180 degrees, 5 mirrored about the top-left to bottom-right
//   diagonal, 6 turned 90 degrees to the left, 7 turned 90 degrees to the
//   right, 8 mirrored about the bottom-left to top-right diagonal.
// The destination is made an image of the result's size and the source's
// kind unless it is one already. With a mask buffer of the result's size
// only pixels whose mask value is not 0 are written. `mode` is 1. Source and
// destination may be the same buffer.
BOOL bmpFlip(WORD source, WORD destination, int mode, int code, WORD mask);
// Resamples the source's area into the whole destination image (which keeps
// its size and is given the source's kind when the pixel sizes agree):
// reduced by the mean of the covered pixels, enlarged by repeating them;
// palette, binary and HSI images take the nearest pixel.
BOOL bmpZoom(WORD source, WORD destination);

}  // extern "C"
