// Colour tables: sorted arrays of colours and pixel counts in storage
// blocks, filled row by row.
#include "pixutil/colour_tables.h"

#include "pixutil/frame.h"
#include "resource.h"

#include <zylbase/application.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace colour_table {

// Counts the distinct colours of an image into a table kept in ascending colour order, one entry
// with a pixel count per colour. bmpxGetColorEntries fetches rows through a callback, collects
// each in a small row table with bmpxAddColorEntry and merges that into the total. The total can
// then be sorted by count; it is handed to the caller, who releases it with bmpxFreeColorEntries.
// The add calls share lastHit, so it is cleared where a table is emptied, merged or given up.
constexpr DWORD kInitialBytes = 1024;
constexpr DWORD kAnyFlags = 0xFFFF0000;

// The entry found or inserted last: counting a row meets the same colour
// again and again, and this saves the search. Kept with its table and
// position, so that a call on another table or after the table moved never
// follows it.
struct LastHit {
    const WEM_STORAGE* table = nullptr;
    DWORD index = 0;
};
LastHit lastHit;

void forgetLastHit() { lastHit = LastHit{}; }

BMPX_COLOR_ENTRY* entries(const WEM_STORAGE* table) { return reinterpret_cast<BMPX_COLOR_ENTRY*>(table->data); }
// The storage block counts in bytes, so setting used to 0 empties a table and keeps its memory.
DWORD entryCount(const WEM_STORAGE* table) { return table->used / sizeof(BMPX_COLOR_ENTRY); }

// The table's storage blocks, released at the end of a count unless the
// total is handed out.
struct Tables {
    WEM_STORAGE total{};
    WEM_STORAGE row{};
    ~Tables() {
        WEM_FreeStorage(&total);
        WEM_FreeStorage(&row);
    }
};

// Wait cursor and status text for the time of a count.
struct Busy {
    Busy() {
        baseDoWaitCursor(1);
        statusSetText(bmpxLoadString(IDS_PIX_CONSTRUCTING_PALETTE));
    }
    // The counted tables are locals of bmpxGetColorEntries. A later count could place its table at
    // the same address, so the remembered hit must not outlive this one.
    ~Busy() {
        forgetLastHit();
        statusSetText("");
        baseDoWaitCursor(-1);
    }
};

// Gives one number for a colour whatever the byte order, with red in the low byte as in COLORREF.
// Bytes 10 20 30 (hex) with blue first and 30 20 10 with red first both become 0x102030.
DWORD colourOf(const BYTE* p, BOOL blueFirst) {
    return blueFirst ? DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2] : DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
}

// A positive order puts the most frequent colour first, a negative one the rarest. Equal counts
// fall back to the colour value, which makes the result repeatable. Afterwards the table is no
// longer in colour order and must not go back to bmpxAddColorEntry, which searches by colour.
void sortByCount(BMPX_COLOR_ENTRY* first, DWORD count, int sortOrder) {
    std::sort(first, first + count, [sortOrder](const BMPX_COLOR_ENTRY& a, const BMPX_COLOR_ENTRY& b) {
        if (a.count != b.count) return sortOrder > 0 ? a.count > b.count : a.count < b.count;
        return a.color < b.color;
    });
}

}  // namespace colour_table

// Adds the entry's count to an existing colour, or inserts the entry where the colour order wants
// it. The table must already be sorted by colour. The return value tells found, added and no room
// apart.
extern "C" DWORD bmpxAddColorEntry(WEM_STORAGE* table, DWORD entrySize, const BMPX_COLOR_ENTRY* entry,
                                   DWORD* index) {
    using namespace colour_table;
    if (table == nullptr || entry == nullptr || entrySize != sizeof(BMPX_COLOR_ENTRY)) return BMPX_COLOR_NO_ROOM;
    DWORD position = 0;
    const DWORD count = entryCount(table);
    if (count == 0) {
        forgetLastHit();
    } else {
        // Table, position and colour must all match before the remembered hit is used, so a stale
        // one only costs a search.
        if (lastHit.table == table && lastHit.index < count && entries(table)[lastHit.index].color == entry->color) {
            entries(table)[lastHit.index].count += entry->count;
            if (index != nullptr) *index = lastHit.index;
            return BMPX_COLOR_FOUND;
        }
        DWORD nearest = 0;
        if (WEM_LocalizeDwordItem(table, entrySize, entry->color, &nearest) == WEM_FOUND) {
            entries(table)[nearest].count += entry->count;
            lastHit = LastHit{table, nearest};
            if (index != nullptr) *index = nearest;
            return BMPX_COLOR_FOUND;
        }
        // After a failed search, nearest is a neighbour on either side. Adding 20 to a table of 10
        // and 30 gives position 1 both ways: nearest 0 holds 10, so one is added; nearest 1 holds
        // 30, so it stays.
        position = entry->color >= entries(table)[nearest].color ? nearest + 1 : nearest;
    }
    if (index != nullptr) *index = position;
    DWORD error = 0;
    if (WEM_GetSpace(table, entrySize, 1, &error) == nullptr || error != WEM_OK) return BMPX_COLOR_NO_ROOM;
    // The address is taken only after WEM_GetSpace, which may move the block; the position stays
    // valid as an index.
    BMPX_COLOR_ENTRY* at = entries(table) + position;
    // count is still the number before the insertion. Position 1 in a table of two moves one entry
    // up; at the end of the table nothing moves.
    std::memmove(at + 1, at, size_t(count - position) * sizeof(BMPX_COLOR_ENTRY));
    *at = *entry;
    lastHit = LastHit{table, position};
    return BMPX_COLOR_ADDED;
}

// Adds the source's counts to the target's: 5 pixels of a colour merged onto 7 give 12. If room
// runs out, the entries merged so far stay in the target, the shortage is reported here, and 0 is
// returned.
extern "C" DWORD bmpxMergeColorEntries(WEM_STORAGE* target, const WEM_STORAGE* source) {
    using namespace colour_table;
    if (target == nullptr || source == nullptr) return 0;
    forgetLastHit();
    DWORD merged = 1;
    for (DWORD i = 0; i < entryCount(source) && merged; ++i)
        if (bmpxAddColorEntry(target, sizeof(BMPX_COLOR_ENTRY), entries(source) + i, nullptr) == BMPX_COLOR_NO_ROOM)
            merged = 0;
    forgetLastHit();
    if (!merged) OutOfMemoryError();
    return merged;
}

extern "C" BMPX_COLOR_ENTRY* bmpxGetColorEntries(int pixelsPerRow, int rows, BOOL blueFirst, int sortOrder,
                                                 DWORD maxColors, DWORD* count, BMPX_ROW_PROC rowProc,
                                                 void* context, LPARAM user) {
    using namespace colour_table;
    if (pixelsPerRow <= 0 || rowProc == nullptr) return nullptr;
    Busy busy;
    Tables tables;
    // Pixels are read in steps of 3 bytes, but 4 are reserved for each so that padded rows fit: 5
    // pixels take 15 bytes, 16 when padded, out of 20.
    std::unique_ptr<BYTE[]> row(new (std::nothrow) BYTE[size_t(pixelsPerRow) * 4]());
    if (WEM_GetStorage(&tables.total, kInitialBytes, 1, kAnyFlags) != WEM_OK ||
        WEM_GetStorage(&tables.row, kInitialBytes, 1, kAnyFlags) != WEM_OK || !row) {
        OutOfMemoryError();
        return nullptr;
    }
    for (int y = 0; y < rows; ++y) {
        forgetLastHit();
        tables.row.used = 0;
        // A zero from rowProc ends the count; the colours found up to then still make up the
        // result.
        if (!rowProc(row.get(), y, pixelsPerRow, context, user)) break;
        for (int x = 0; x < pixelsPerRow; ++x) {
            const BMPX_COLOR_ENTRY pixel{colourOf(row.get() + 3 * x, blueFirst), 1};
            if (bmpxAddColorEntry(&tables.row, sizeof pixel, &pixel, nullptr) == BMPX_COLOR_NO_ROOM) {
                OutOfMemoryError();
                return nullptr;
            }
        }
        if (!bmpxMergeColorEntries(&tables.total, &tables.row)) return nullptr;
        // Checked after each complete row, so an image with too many colours is given up early.
        // With a limit of 256, the row that brings the 257th colour is the last one read.
        if (entryCount(&tables.total) > maxColors) return nullptr;
    }
    const DWORD found = entryCount(&tables.total);
    // Order 0 leaves the table in ascending colour order.
    if (sortOrder != 0) sortByCount(entries(&tables.total), found, sortOrder);
    if (count != nullptr) *count = found;
    BMPX_COLOR_ENTRY* table = entries(&tables.total);
    tables.total = WEM_STORAGE{};  // handed out: freed by bmpxFreeColorEntries
    return table;
}

extern "C" DWORD bmpxFreeColorEntries(BMPX_COLOR_ENTRY* table) {
    if (table == nullptr) return 0;
    // The table pointer is the start of a global memory block, and GlobalHandle finds the handle
    // to free. Only the pointer handed out may be passed, not one into the table.
    GlobalFree(GlobalHandle(table));
    return 1;
}

extern "C" DWORD bmpxCvtColorEntriesToRGBQUAD(const BMPX_COLOR_ENTRY* table, DWORD count, DWORD paletteSize,
                                              RGBQUAD* palette) {
    if (table == nullptr || palette == nullptr) return 0;
    std::fill(palette, palette + paletteSize, RGBQUAD{});
    // Surplus entries are dropped, and palette places without a colour stay black from the fill
    // above.
    for (DWORD i = 0; i < std::min(count, paletteSize); ++i) {
        const DWORD c = table[i].color;
        // Blue sits in the high byte of the colour: 0x102030 gives blue 0x10, green 0x20 and red
        // 0x30.
        palette[i] = RGBQUAD{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
    }
    return 1;
}

// Writes the same colours as bytes in red, green, blue order, so 0x102030 becomes 30 20 10 (hex).
// The caller's array must hold 3 * size bytes, as all of it is cleared first.
extern "C" DWORD bmpxCvtColorEntriesToRGBLUT(const BMPX_COLOR_ENTRY* table, DWORD count, DWORD size, BYTE* lut) {
    if (table == nullptr || lut == nullptr) return 0;
    std::fill(lut, lut + size_t(size) * 3, BYTE(0));
    for (DWORD i = 0; i < std::min(count, size); ++i) {
        const DWORD c = table[i].color;
        lut[3 * i] = BYTE(c);
        lut[3 * i + 1] = BYTE(c >> 8);
        lut[3 * i + 2] = BYTE(c >> 16);
    }
    return 1;
}
