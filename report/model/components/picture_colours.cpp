// Colour tables of pictures and the 8-bit copies that palette displays
// draw.
#include "picture_blocks.h"
#include "picture_layout.h"

#include <kpx/display.h>

// Depths of 1, 4 and 8 bits count their full table whatever biClrUsed says; a 24-bit header with 0
// there has no table.
WORD repDIBColorCount(const BITMAPINFOHEADER* header)
{
    switch (header->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return WORD(header->biClrUsed & 0xFFFF);
    }
}

DWORD repDIBColorTableSize(const BITMAPINFOHEADER* header)
{
    return DWORD(repDIBColorCount(header)) * sizeof(RGBQUAD);
}

HGLOBAL repDIBTo8Bit(HGLOBAL block, int width, int height, BOOL zoom, BOOL* isNew)
{
    *isNew = FALSE;
    LockedPicture source(block);
    // A block that cannot be read also comes back as it is, so a caller frees the result only when
    // *isNew is 1.
    if (!source.valid() || source.layout().bits != 24)
        return block;
    if (width <= 0 || height <= 0)
        return nullptr;
    // One byte a pixel, rounded up to a multiple of 4: a width of 101 gives rows of 104 bytes.
    const size_t rowBytes = (size_t(width) + 3) / 4 * 4;
    const size_t imageBytes = rowBytes * size_t(height);
    // Header, 256 colours and 4 bytes more ahead of the rows.
    HGLOBAL converted = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, imageBytes + 1068);
    if (converted == nullptr)
        return nullptr;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(converted));
    *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 8, BI_RGB, DWORD(imageBytes), 0, 0, 256,
                               256};
    const BOOL done = zoom ? SnglZoom(source.layout().header, header) : SnglDither(source.layout().header, header);
    GlobalUnlock(converted);
    // *isNew is still 0 here, so the caller has nothing to free.
    if (!done) {
        GlobalFree(converted);
        return nullptr;
    }
    *isNew = TRUE;
    return converted;
}
