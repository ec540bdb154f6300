// Setting up the palettes, and the palette objects, handles and entry
// arrays handed out.
#include "outside_calls.h"
#include "palette_state.h"

#include <afx/wnd.h>
#include <afx/winapp.h>

#include <cstdlib>
#include <cstring>

namespace zylpal {

namespace {

CPalette* makeSystemPaletteCopy() {
    // Zeroed, so entries the system does not supply stay black; the copy has 256 entries either
    // way.
    PALETTEENTRY entries[kEntries]{};
    HDC screen = GetDC(nullptr);
    GetSystemPaletteEntries(screen, 0, kEntries, entries);
    ReleaseDC(nullptr, screen);
    HPALETTE handle = makePaletteHandle(entries, kEntries);
    if (handle == nullptr) return nullptr;
    auto* palette = new CPalette;
    // The palette object now owns the handle and deletes it with itself.
    palette->Attach(handle);
    return palette;
}

PALETTEENTRY* newEntryArray(const PaletteShape& shape) {
    // Allocated with malloc because callers release the array with free(). It holds 256 entries
    // whatever the shape.
    auto* out = static_cast<PALETTEENTRY*>(std::malloc(sizeof(PALETTEENTRY) * kEntries));
    if (out == nullptr) return nullptr;
    PaletteEntries entries = paletteEntries(shape);
    std::memcpy(out, entries.data(), sizeof(PALETTEENTRY) * kEntries);
    return out;
}

HPALETTE newPaletteHandle(const PaletteShape& shape) {
    PaletteEntries entries = paletteEntries(shape);
    return makePaletteHandle(entries.data(), kEntries);
}

// The number of colour-table entries of a DIB: the colours used, or all
// that its depth holds when 0; 0 for depths without a table of 16 or 256.
// A count above what the depth can index is cut to it: the header may come
// from a file, and the table behind it is no longer than that.
int dibColourCount(const BITMAPINFO* info) {
    // For example, 8 bits with 0 colours used gives 256, 8 bits with 16 gives 16, and 4 bits with
    // 200 is cut to 16.
    if (info == nullptr) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int depthEntries = h.biBitCount == 4 ? 16 : h.biBitCount == 8 ? 256 : 0;
    // An all-ones count is refused outright; this must come before the next test, which would cut
    // it to the full table.
    if (depthEntries == 0 || h.biClrUsed == 0xFFFFFFFF) return 0;
    if (h.biClrUsed == 0 || h.biClrUsed > DWORD(depthEntries)) return depthEntries;
    return int(h.biClrUsed);
}

HPALETTE paletteOfColourTable(const BITMAPINFO* info, BYTE flags) {
    int count = dibColourCount(info);
    if (count == 0) return nullptr;
    // Not initialised: only the first count entries are filled, and only those are passed on.
    PALETTEENTRY entries[kEntries];
    for (int i = 0; i < count; ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        // Colours are copied by member because RGBQUAD stores blue first and PALETTEENTRY red
        // first.
        entries[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, flags};
    }
    return makePaletteHandle(entries, count);
}

}  // namespace

}  // namespace zylpal

BOOL palInitPalette() {
    zylpal::PaletteManager& m = zylpal::manager();
    // Starts from a fresh state, so a repeated call drops the palettes and modes of the one
    // before. It must precede all the lines below, which fill that state.
    m = zylpal::PaletteManager{};
    m.system.reset(zylpal::makeSystemPaletteCopy());
    m.live.reset(zylpal::newPalette(zylpal::kShapeLIVE));
    m.tile.reset(zylpal::newPalette(zylpal::kShapeTILE));
    m.full.reset(zylpal::newPalette(zylpal::kShapeFULL));
    // A borrowed pointer: full owns the object, so current must be moved whenever its owner lets
    // go.
    m.current = m.full.get();
    m.paletteType = PAL_TYPE_FULL;
    m.greyMap8 = zylpal::greyMap(8);
    m.greyMap24 = zylpal::greyMap(24);
    m.greyMap32 = zylpal::greyMap(32);
    m.greyMap128 = zylpal::greyMap(128);
    m.greyMap245 = zylpal::greyMap(245);
    m.greyMap256 = zylpal::greyMap(256);
    m.savedEntries.reset(new PALETTEENTRY[zylpal::kEntries]{});
    m.workEntries.reset(new PALETTEENTRY[zylpal::kEntries]{});
    // Comes after the reset above, which would otherwise wipe the flag it sets.
    palCheckDisplayBitsPerPixel();
    // A missing LIVE or system copy does not count as failure.
    return m.tile && m.full;
}

void palExitPalette() {
    zylpal::PaletteManager& m = zylpal::manager();
    // The borrowed pointers go first, so that none is left pointing at a palette deleted below.
    m.current = nullptr;
    m.animationPalette = nullptr;
    m.system.reset();
    m.live.reset();
    m.tile.reset();
    m.full.reset();
    m.startup.reset();
    m.savedEntries.reset();
    m.workEntries.reset();
}

CPalette* palCreatePaletteFULL() { return zylpal::newPalette(zylpal::kShapeFULL); }
CPalette* palCreatePaletteTILE() { return zylpal::newPalette(zylpal::kShapeTILE); }
CPalette* palCreatePaletteLIVE() { return zylpal::newPalette(zylpal::kShapeLIVE); }

// Replaces any earlier start-up palette. When the DIB has no usable table the earlier one is
// dropped as well, and current falls back to FULL if it pointed there.
CPalette* palCreateStartupPalette(const BITMAPINFO* info) {
    zylpal::PaletteManager& m = zylpal::manager();
    // PC_NOCOLLAPSE asks for each colour to get its own system palette slot instead of being
    // matched to one already there.
    HPALETTE handle = zylpal::paletteOfColourTable(info, PC_NOCOLLAPSE);
    if (handle == nullptr) {
        if (m.current == m.startup.get()) m.current = m.full.get();
        m.startup.reset();
        return nullptr;
    }
    m.startup.reset(new CPalette);
    m.startup->Attach(handle);
    m.paletteType = PAL_TYPE_STARTUP;
    m.current = m.startup.get();
    return m.current;
}

// Moves the display to FULL for a single viewport, else to TILE, before the start-up palette is
// deleted.
void palDestroyStartupPalette() {
    zylpal::PaletteManager& m = zylpal::manager();
    m.paletteType = zylpal::outsideCalls().viewportSingleMode() ? PAL_TYPE_FULL : PAL_TYPE_TILE;
    CWinApp* app = AfxGetApp();
    // Done while the start-up palette still exists, since it may be the one in use until the
    // replacement is realised.
    palRealizePaletteEx(app ? app->m_pMainWnd : nullptr, m.paletteType, FALSE);
    // If realising left current on the start-up palette, it is moved here; the reset below would
    // leave it dangling.
    if (m.current == m.startup.get()) m.current = zylpal::paletteOfType(m.paletteType);
    m.startup.reset();
}

extern "C" HPALETTE palCreatePaletteHandleFULL(void) { return zylpal::newPaletteHandle(zylpal::kShapeFULL); }
extern "C" HPALETTE palCreatePaletteHandleTILE(void) { return zylpal::newPaletteHandle(zylpal::kShapeTILE); }
extern "C" HPALETTE palCreatePaletteHandleLIVE(void) { return zylpal::newPaletteHandle(zylpal::kShapeLIVE); }
extern "C" PALETTEENTRY* palCreatePalEntryFULL(void) { return zylpal::newEntryArray(zylpal::kShapeFULL); }
extern "C" PALETTEENTRY* palCreatePalEntryTILE(void) { return zylpal::newEntryArray(zylpal::kShapeTILE); }
extern "C" PALETTEENTRY* palCreatePalEntryLIVE(void) { return zylpal::newEntryArray(zylpal::kShapeLIVE); }

// Unlike palCreateStartupPalette, this leaves the manager untouched and sets no entry flags; the
// handle belongs to the caller.
extern "C" HPALETTE palCreatePaletteFromDIB(const BITMAPINFO* info) { return zylpal::paletteOfColourTable(info, 0); }
