// The palette manager's state and the steps its functions share.
#include "palette_state.h"

#include "outside_calls.h"

#include <kpx/monitors.h>

#include <algorithm>

namespace zylpal {

// Holds the single PaletteManager and the steps shared by queries and realisation: finding the
// palette or shape of a type, building a palette, resampling colours and realising. The manager's
// unique_ptrs own the palettes while `current` merely points at one, so bringCurrentUpToDate must
// run after the type or live mode changes or a palette is replaced.
PaletteManager& manager() {
    static PaletteManager state;
    return state;
}

CPalette* paletteOfType(DWORD type) {
    PaletteManager& m = manager();
    switch (type) {
    case PAL_TYPE_FULL: return m.full.get();
    case PAL_TYPE_TILE: return m.tile.get();
    case PAL_TYPE_STARTUP: return m.startup.get();
    case PAL_TYPE_LIVE: return m.live.get();
    case PAL_TYPE_SYSTEM: return m.system.get();
    default: return nullptr;
    }
}

void bringCurrentUpToDate() {
    PaletteManager& m = manager();
    DWORD type = m.paletteType;
    if (m.liveMode == 6 || m.liveMode == 7) type = DWORD(m.liveMode);
    switch (type) {
    case PAL_TYPE_FULL:
    case PAL_TYPE_TILE:
    case PAL_TYPE_STARTUP:
    case PAL_TYPE_LIVE:
    case PAL_TYPE_SYSTEM: m.current = paletteOfType(type); break;
    // Other codes leave `current` alone, whereas a known type whose palette does not exist makes
    // it null.
    default: break;
    }
}

CPalette* newPalette(const PaletteShape& shape) {
    PaletteEntries entries = paletteEntries(shape);
    HPALETTE handle = makePaletteHandle(entries.data(), kEntries);
    if (handle == nullptr) return nullptr;
    auto* palette = new CPalette;
    // The object takes over the handle, and the caller owns the object.
    palette->Attach(handle);
    return palette;
}

bool singleViewport() {
    // If the engine writes no grid, the zeros make the answer false.
    int columns = 0;
    int rows = 0;
    monGetGrid(1, &columns, &rows);
    return columns == 1 && rows == 1;
}

bool shapeOfType(DWORD type, PaletteShape* shape) {
    switch (type) {
    case PAL_TYPE_FULL: *shape = kShapeFULL; return true;
    case PAL_TYPE_STARTUP: *shape = singleViewport() ? kShapeFULL : kShapeTILE; return true;
    case PAL_TYPE_TILE: *shape = kShapeTILE; return true;
    case PAL_TYPE_LIVE: *shape = kShapeLIVE; return true;
    default: return false;
    }
}

int currentGreyLevels() { return palGetProperty(PAL_TYPE_CURRENT, PAL_PROP_GREYS); }

void resampleIntoEntries(const BYTE* rgb, int entries, int count, PALETTEENTRY* out) {
    // 256 triples into 128 entries give step 2.0, so entry 5 takes triple 10. The count must be
    // above 0.
    double step = double(entries) / count;
    for (int i = 0; i < count; ++i) {
        const BYTE* c = rgb + 3 * std::min(int(step * i), entries - 1);
        out[i] = PALETTEENTRY{c[0], c[1], c[2], PC_NOCOLLAPSE};
    }
}

void selectAndRealize(HDC dc, HPALETTE palette, BOOL background) {
    if (dc == nullptr || palette == nullptr) return;
    SelectPalette(dc, palette, background);
    UINT changed = RealizePalette(dc);
    // A failed realisation counts as 0, which leaves an armed counter armed.
    palSetNumColorChanged(changed == GDI_ERROR ? 0 : int(changed));
}

}  // namespace zylpal
