#pragma once
// KPX, the imaging engine: numbered image buffers.
//
// A buffer reference is 16 bits; its low byte is the buffer number (0 to 254;
// 255 and 0xFFFF mean none) and its high byte is kept for region registers.
// Pixels lie top-down in contiguous rows; RGB pixels are three bytes B, G, R,
// 16- and 32-bit pixels are native unsigned integers.

#include <win/types.h>

extern "C" {

// Image types.
enum : int {
    KPX_TYPE_EMPTY = 0,
    KPX_TYPE_GRAY = 256,      // 8-bit grey
    KPX_TYPE_RGB = 512,       // 24-bit colour, B, G, R
    KPX_TYPE_GRAY16 = 1024,   // 16-bit grey
    KPX_TYPE_BINARY = 1280,   // one byte a pixel, 0 or 255
    KPX_TYPE_PALETTE = 1536,  // 8-bit palette index
    KPX_TYPE_GRAY32 = 2048,   // 32-bit
};

inline constexpr WORD KPX_NO_BUFFER = 0xFFFF;

// Allocates a free buffer number (1 to 254) and creates an image of the given
// size and bytes per pixel (1 grey, 2 16-bit, 3 RGB, 4 32-bit), zero-filled.
// Returns the number, or 0xFFFF when no number is free or the size or depth
// is refused.
WORD imgAlloc(int width, int height, int bytesPerPixel);

// Releases the buffer and its number. FALSE when it was not allocated.
BOOL imgFree(WORD buffer);

// Creates (or re-creates) the image of buffer `buffer` with one zero-filled
// frame; `bitsPerPixel` must match the type. Width and height 1 to 65535.
BOOL bmpCreate(WORD buffer, int width, int height, int bitsPerPixel, int type);

// The image type, 0 when the buffer holds no image.
int bmpGetType(WORD buffer);

// Bytes per pixel (0 when empty); width and height go to the outputs (either
// may be null).
int bmpGetDimension(WORD buffer, WORD* width, WORD* height);

// The pixel at (x, y) of the current frame as an unsigned number: the grey
// value, the palette index, or for RGB B | G << 8 | R << 16. `mode` 1 is the
// only mode. 0 outside the image.
DWORD bmpReadPixel(WORD buffer, int x, int y, int mode);

// Copy `count` pixels of row y from column x into `data` (or from `data` into
// the row), in the buffer's own pixel layout. The count is cut at the row's
// end. Returns the number of pixels copied, 0 when the buffer is empty or the
// position lies outside the image. `flag` is accepted for the callers' sake.
int bmpReadRow(WORD buffer, int x, int y, int count, void* data, int flag);
int bmpWriteRow(WORD buffer, int x, int y, int count, const void* data, int flag);

// Column by column mean over `rows` rows centred on `row` (rows row-(rows-1)/2
// to row+rows/2, cut at the image's edges): one value per column into
// `values` (width values). RGB pixels count as the mean of their channels.
// Returns the number of values, or -1 on failure.
int bmpGetRowAverage(WORD buffer, int row, int rows, double* values);
// The same along a column: one value per row (height values).
int bmpGetColAverage(WORD buffer, int column, int columns, double* values);

// Profile along the digital line from (x0, y0) to (x1, y1), both inside the
// image: one sample per pixel step, max(|dx|, |dy|) + 1 samples. Each sample
// is the mean over `lines` parallel lines centred on the line (offset across
// its main direction; pixels outside the image are left out). `mode` bit 1:
// write the values; bit 2: write each sample's pixel position. Returns the
// number of samples, 0 on failure.
int bmpGetLinesAverage(WORD buffer, int x0, int y0, int x1, int y1, int lines, int mode,
                       double* values, POINT* positions);

}  // extern "C"
