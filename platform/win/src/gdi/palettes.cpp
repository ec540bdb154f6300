// Logical palettes. The display is true colour: palettes give colours to
// PALETTEINDEX values and DIB_PAL_COLORS tables but map nothing in hardware.
#include "dc.h"
#include "palette_display.h"

#include <algorithm>
#include <climits>

namespace gdi {
namespace {

// Creates, selects, edits and searches the colour lists behind palette handles, and supplies the
// fixed 256-entry system table. Selecting only swaps the DC's palette pointer and moves the
// selection counts; colours go further when RealizePalette hands the DC on, which it does only
// while the palette display is on. The default palette is marked stock, and SetPaletteEntries and
// ResizePalette refuse it. Ranges that run past the end of a palette are cut short rather than
// rejected.
const PALETTEENTRY kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

// 0-9 and 246-255 the static colours, a 6x6x6 cube and a grey ramp between.
const std::vector<PALETTEENTRY>& systemPalette() {
    static const std::vector<PALETTEENTRY> entries = [] {
        std::vector<PALETTEENTRY> e(256);
        for (int i = 0; i < 10; ++i) {
            e[i] = kStatic[i];
            e[246 + i] = kStatic[10 + i];
        }
        // The cube has 216 colours and fills entries 10 to 225, in steps of 51 so that level 5
        // reaches 255.
        int k = 10;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    e[k++] = {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0};
        // The 20 entries left, 226 to 245, become greys from 8 up to 8 + 19 * 12 = 236.
        for (int i = 0; k < 246; ++i, ++k) {
            auto v = static_cast<BYTE>(8 + i * 12);
            e[k] = {v, v, v, 0};
        }
        return e;
    }();
    return entries;
}

Palette* defaultPalette() {
    // Built on first use and kept for the whole run, so callers may hold the pointer.
    static Palette* p = [] {
        Palette* d = make<Palette>();
        d->stock = true;
        d->entries.assign(kStatic, kStatic + 20);
        return d;
    }();
    return p;
}

}  // namespace gdi

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
    Palette* p = make<Palette>();
    // The entries run on behind the structure's declared array; the caller must have supplied
    // palNumEntries of them.
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return handleOf<HPALETTE__>(p);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
    DC* dc = dcOf(hdc);
    Palette* p = paletteOf(palette);
    if (!dc || !p) return nullptr;
    Palette* old = dc->state.palette;
    // Relies on the DC already having a palette selected. Selecting the same one again leaves its
    // count unchanged.
    old->selections--;
    p->selections++;
    dc->state.palette = p;
    // Read at realisation, where it decides between the background and the foreground way.
    dc->state.paletteBackground = forceBackground != FALSE;
    return handleOf<HPALETTE__>(old);
}

UINT RealizePalette(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return GDI_ERROR;
    return paletteDisplayOn() ? realizeOnPaletteDisplay(dc) : 0;
}

BOOL UpdateColors(HDC hdc) { return dcOf(hdc) ? TRUE : FALSE; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY out) {
    Palette* p = paletteOf(palette);
    if (!p) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    // Without a buffer this is a size query, and start and count are ignored.
    if (!out) return size;
    if (start >= size) return 0;
    // The check above keeps the subtraction from wrapping: with 20 entries, start 18 and count 5,
    // two are copied.
    UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, out);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* in) {
    Palette* p = paletteOf(palette);
    if (!p || !in || p->stock) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(in, n, p->entries.begin() + start);
    return n;
}

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* in) {
    Palette* p = paletteOf(palette);
    if (!p || !in) return FALSE;
    // Only entries marked PC_RESERVED may change.
    UINT size = static_cast<UINT>(p->entries.size());
    // A skipped entry still uses up its place in the input, so in[i] always belongs to start + i.
    // The flags are replaced as well: an entry written without PC_RESERVED cannot be animated
    // again.
    for (UINT i = 0; i < count && start + i < size; ++i)
        if (p->entries[start + i].peFlags & PC_RESERVED) p->entries[start + i] = in[i];
    return TRUE;
}

BOOL ResizePalette(HPALETTE palette, UINT entries) {
    Palette* p = paletteOf(palette);
    if (!p || p->stock || entries == 0 || entries > 1024) return FALSE;
    // Growing appends black entries; shrinking drops the tail and keeps the rest.
    p->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    Palette* p = paletteOf(palette);
    if (!p) return CLR_INVALID;
    int best = INT_MAX;
    UINT index = 0;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
        // Squared distance, at most 3 * 255 * 255 = 195075, which fits an int. For (250, 0, 0) in
        // the default palette, entry 13 (255, 0, 0) wins with 25.
        int d = dr * dr + dg * dg + db * db;
        // The strict comparison gives a tie to the lowest index.
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY out) {
    if (!dcOf(hdc)) return 0;
    // Both tables have 256 entries, which the fixed limits below depend on.
    const auto& sys = paletteDisplayOn() ? hardwarePalette() : systemPalette();
    if (!out) return 256;
    if (start >= 256) return 0;
    UINT n = std::min(count, 256 - start);
    std::copy_n(sys.begin() + start, n, out);
    return n;
}
