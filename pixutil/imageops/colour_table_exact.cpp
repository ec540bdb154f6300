// Exact palettes: 24-bit kit bitmaps of 256 colours or fewer as 8-bit
// palette bitmaps without loss.
#include "pixutil/colour_tables.h"

#include "pixutil/frame.h"
#include "resource.h"

#include <imgkit/colour.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <memory>
#include <new>

namespace colour_table_exact {

// Status text for the time of a mapping.
struct Applying {
    Applying() { statusSetText(bmpxLoadString(IDS_PIX_APPLYING_PALETTE)); }
    ~Applying() { statusSetText(""); }
};

// Returns the lowest matching index, so of two equal palette entries the second is never used; -1
// means that the colour is not there.
int findColour(const RGBQUAD* palette, int colors, BYTE blue, BYTE green, BYTE red) {
    for (int i = 0; i < colors; ++i)
        if (palette[i].rgbBlue == blue && palette[i].rgbRed == red && palette[i].rgbGreen == green) return i;
    return -1;
}

// Looks at the first count entries only, so the black filling behind them plays no part.
bool allGray(const RGBQUAD* palette, DWORD count) {
    return std::all_of(palette, palette + count,
                       [](const RGBQUAD& c) { return c.rgbRed == c.rgbGreen && c.rgbRed == c.rgbBlue; });
}

}  // namespace colour_table_exact

// The row source that bmpxCvtRGBtoPaletteExact gives to bmpxGetColorEntries, with the bitmap
// travelling as the context pointer.
extern "C" DWORD bmpxGetRowProc(BYTE* row, int rowIndex, int pixelsPerRow, void* bitmap, LPARAM /*user*/) {
    const auto* source = static_cast<const KITBITMAP*>(bitmap);
    // The receiving buffer holds 4 bytes per pixel, and a longer line would run past it. The
    // product is formed in 64 bits so that a large width cannot overflow.
    if (row == nullptr || source == nullptr || pixelsPerRow <= 0 ||
        source->bytesPerLine > int64_t(pixelsPerRow) * 4)
        return 0;
    return kitGetBitmapRow(source, row, rowIndex, source->bytesPerLine) == source->bytesPerLine ? 1 : 0;
}

// Writes each 24-bit pixel as the index of its colour in the palette. Source and destination must
// differ, because the destination is freed before the first source row is read.
extern "C" DWORD bmpxMapBitmapExact(const KITBITMAP* source, KITBITMAP* destination, const RGBQUAD* palette,
                                    int colors) {
    using namespace colour_table_exact;
    if (source == nullptr || destination == nullptr || source == destination || palette == nullptr ||
        !(source->flags & KIT_ALLOCATED) || source->bitsPerPixel != 24)
        return 0;
    colors = std::clamp(colors, 0, 256);
    // The bitmap is created with a full table of 256 entries, so a shorter palette is filled up
    // with black.
    RGBQUAD full[256] = {};
    std::copy(palette, palette + colors, full);
    kitFreeBitmap(destination);
    const int width = source->width;
    if (kitCreateBitmap(destination, KIT_MEMORY_CONVENTIONAL, width, source->height, 8, source->order, full,
                        source->viewPerspective) != KIT_SUCCESS)
        return 0;
    // One block serves both rows: the input line comes first and the output row follows it. For a
    // width of 5 and a line of 16 bytes, the output takes bytes 16 to 20 of 40.
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size_t(width) * 8]());
    if (!block) {
        kitFreeBitmap(destination);
        OutOfMemoryError();
        return 0;
    }
    BYTE* in = block.get();
    BYTE* out = in + source->bytesPerLine;
    const bool blueFirst = source->order == KIT_ORDER_BGR;
    Applying applying;
    for (int y = 0; y < source->height; ++y) {
        kitGetBitmapRow(source, in, y, source->bytesPerLine);
        int previous = -1;  // the index of the pixel before, -1 when its colour was not found
        for (int x = 0; x < width; ++x) {
            const BYTE* p = in + 3 * x;
            // Neighbouring pixels often share a colour, so the palette is searched only when the
            // colour changes. The first pixel of a row has no neighbour to compare with.
            if (x == 0 || p[0] != p[-3] || p[1] != p[-2] || p[2] != p[-1]) {
                const BYTE blue = blueFirst ? p[0] : p[2], green = p[1], red = blueFirst ? p[2] : p[0];
                previous = findColour(full, colors, blue, green, red);
            }
            if (previous >= 0) out[x] = BYTE(previous);
        }
        kitPutBitmapRow(destination, out, y, width);
    }
    return 1;
}

// Counts the colours, makes a palette of them and maps the pixels to it. Only allocated 24-bit
// bitmaps are accepted, and more than 256 colours give 0. sortOrder decides the order of the
// palette: a positive value puts the most frequent colour at index 0.
extern "C" DWORD bmpxCvtRGBtoPaletteExact(KITBITMAP* source, KITBITMAP* destination, int sortOrder) {
    if (source == nullptr || destination == nullptr || !(source->flags & KIT_ALLOCATED) ||
        source->bitsPerPixel != 24)
        return 0;
    DWORD count = 0;
    BMPX_COLOR_ENTRY* table = bmpxGetColorEntries(source->width, source->height, source->order == KIT_ORDER_BGR,
                                                  sortOrder, 256, &count, bmpxGetRowProc, source, 0);
    if (table == nullptr) return 0;
    RGBQUAD palette[256];
    bmpxCvtColorEntriesToRGBQUAD(table, count, 256, palette);
    bmpxFreeColorEntries(table);
    KITBITMAP mapped{};
    if (!bmpxMapBitmapExact(source, &mapped, palette, int(count))) return 0;
    // A palette of greys only is turned into a grey bitmap as well; if that fails, the mapped copy
    // is released and the destination keeps its contents.
    if (colour_table_exact::allGray(palette, count) && kitGrayScaleBitmap(&mapped, 8) != KIT_SUCCESS) {
        kitFreeBitmap(&mapped);
        return 0;
    }
    // The old destination is freed only once the new bitmap is complete, which lets source and
    // destination be the same bitmap. The structure copy then passes ownership of the pixels on,
    // so mapped must not be freed.
    kitFreeBitmap(destination);
    *destination = mapped;
    return 1;
}
