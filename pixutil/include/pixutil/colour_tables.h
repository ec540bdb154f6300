#pragma once
// Colour tables: the distinct colours of an image with their pixel counts,
// and the exact mapping of images of 256 colours or fewer onto an 8-bit
// palette.
#include <imgkit/imgkit.h>
#include <wem_storage.h>
#include <win/types.h>

extern "C" {

// A colour (red in bits 0 to 7, green 8 to 15, blue 16 to 23) and the
// number of pixels that show it.
struct BMPX_COLOR_ENTRY {
    DWORD color;
    DWORD count;
};

// Answers of bmpxAddColorEntry.
#define BMPX_COLOR_ADDED 0     // inserted at its place
#define BMPX_COLOR_NO_ROOM 3   // the table could not grow
#define BMPX_COLOR_FOUND 14    // already there; its count grew

// Fills `row` (4 × pixelsPerRow bytes) with the row `rowIndex` of
// pixelsPerRow pixels of three bytes; 0 to stop reading rows.
typedef DWORD (*BMPX_ROW_PROC)(BYTE* row, int rowIndex, int pixelsPerRow, void* context, LPARAM user);

// Adds an entry (of `entrySize` 8 bytes) to a table kept sorted by
// ascending colour. *index (when given) receives the entry's position.
DWORD bmpxAddColorEntry(WEM_STORAGE* table, DWORD entrySize, const BMPX_COLOR_ENTRY* entry, DWORD* index);
// Adds every entry of `source` to `target`: 1, or 0 after the out-of-memory
// message.
DWORD bmpxMergeColorEntries(WEM_STORAGE* target, const WEM_STORAGE* source);

// The distinct colours of the rows the callback gives (until it stops),
// with their counts: sorted by ascending colour (`sortOrder` 0), by
// descending count (positive) or by ascending count (negative), equal
// counts by ascending colour. Pixels are blue, green, red when `blueFirst`
// is set, else red, green, blue. *count (when given) receives the number of
// entries. Null for more than `maxColors` colours (without a message), when
// memory runs out (with the out-of-memory message) or for a zero-width
// row or no callback. Free the table with bmpxFreeColorEntries.
BMPX_COLOR_ENTRY* bmpxGetColorEntries(int pixelsPerRow, int rows, BOOL blueFirst, int sortOrder, DWORD maxColors,
                                      DWORD* count, BMPX_ROW_PROC rowProc, void* context, LPARAM user);
// 1; frees a table of bmpxGetColorEntries (null: 0).
DWORD bmpxFreeColorEntries(BMPX_COLOR_ENTRY* table);

// A palette of `paletteSize` quads (blue, green, red, 0) or a lookup table
// of `size` triples (red, green, blue): entry i holds colour i of the
// table's first `count`, the rest 0. 0 for a null table or output.
DWORD bmpxCvtColorEntriesToRGBQUAD(const BMPX_COLOR_ENTRY* table, DWORD count, DWORD paletteSize, RGBQUAD* palette);
DWORD bmpxCvtColorEntriesToRGBLUT(const BMPX_COLOR_ENTRY* table, DWORD count, DWORD size, BYTE* lut);

// The row callback for a kit bitmap (`context`): 1 when the kit gave the
// whole stored row `rowIndex`.
DWORD bmpxGetRowProc(BYTE* row, int rowIndex, int pixelsPerRow, void* bitmap, LPARAM user);

// `destination` (freed first; it must not be the source) becomes an 8-bit
// bitmap of the 24-bit source's size, colour order and view perspective
// with `palette` (`colors` entries): each pixel the first entry of exactly
// its colour. A pixel whose colour the palette lacks keeps the byte the
// working row held (0 in the first row, the previous row's index at that
// column after it). 1, or 0 (after the out-of-memory message when memory
// ran out).
DWORD bmpxMapBitmapExact(const KITBITMAP* source, KITBITMAP* destination, const RGBQUAD* palette, int colors);
// `destination` (which may be the source) becomes the 24-bit source as an
// 8-bit palette bitmap without loss: its palette the source's colours in
// bmpxGetColorEntries' `sortOrder`, or the grey ramp (KIT_ORDER_GRAY) when
// every colour is grey. 0 (destination untouched) for more than 256
// colours, another depth or no memory.
DWORD bmpxCvtRGBtoPaletteExact(KITBITMAP* source, KITBITMAP* destination, int sortOrder);

}  // extern "C"
