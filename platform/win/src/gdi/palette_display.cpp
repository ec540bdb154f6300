// The screen as a 256-colour palette device (win/palette_display.h).
#include "palette_display.h"

#include <windows.h>
#include <win/palette_display.h>

#include <array>

namespace gdi {

namespace {

// Keeps a table of 256 hardware colours in memory and fills it from the palettes that DCs realise.
// A foreground realisation rewrites the free entries from the first one on and records which it
// took; a background one writes only to entries the foreground does not hold. Both count the
// entries whose colour changed, and a count above zero is announced to the top-level windows. The
// functions share one device object whose table is empty until winSetPaletteDisplay resets it, so
// that call has to come before any realisation.
constexpr int kFirstFreeEntry = 10;
// One past the last free entry: 10 to 245 are free, 236 in all.
constexpr int kEndOfFreeEntries = 246;

struct PaletteDevice {
    bool on = false;
    std::vector<PALETTEENTRY> hardware;
    // The palette realised last in the foreground, compared only (it may be
    // gone), and the hardware entries it holds.
    const Palette* foreground = nullptr;
    std::array<bool, 256> heldByForeground{};

    void reset() {
        hardware = systemPalette();
        foreground = nullptr;
        heldByForeground.fill(false);
    }
};

PaletteDevice& paletteDevice() {
    static PaletteDevice device;
    return device;
}

bool sameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool isStaticColour(const PALETTEENTRY& e) {
    const auto& h = paletteDevice().hardware;
    for (int i = 0; i < 256; ++i) {
        // Jumps from 10 straight to 246, so only the twenty static entries are compared.
        if (i == kFirstFreeEntry) i = kEndOfFreeEntries;
        if (sameColour(h[i], e)) return true;
    }
    return false;
}

bool inHardware(const PALETTEENTRY& e) {
    for (const PALETTEENTRY& h : paletteDevice().hardware)
        if (sameColour(h, e)) return true;
    return false;
}

// Writes a colour into a hardware entry; whether it changed.
bool setHardware(int index, const PALETTEENTRY& e) {
    PALETTEENTRY& h = paletteDevice().hardware[index];
    bool changed = !sameColour(h, e);
    // The flags steer realisation only and are dropped here.
    h = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
    return changed;
}

UINT realizeForeground(const Palette* p) {
    PaletteDevice& d = paletteDevice();
    d.foreground = p;
    d.heldByForeground.fill(false);
    UINT changed = 0;
    int next = kFirstFreeEntry;
    for (const PALETTEENTRY& e : p->entries) {
        if (next == kEndOfFreeEntries) break;
        if (e.peFlags & PC_EXPLICIT) continue;
        // A colour the static entries already show uses up no free entry, unless the palette
        // insists with PC_NOCOLLAPSE.
        if (!(e.peFlags & PC_NOCOLLAPSE) && isStaticColour(e)) continue;
        // Marked even when the colour stays the same, or a background palette could overwrite it.
        d.heldByForeground[next] = true;
        if (setHardware(next++, e)) ++changed;
    }
    return changed;
}

UINT realizeBackground(const Palette* p) {
    PaletteDevice& d = paletteDevice();
    if (p == d.foreground) return 0;
    UINT changed = 0;
    int next = kFirstFreeEntry;
    // A local copy: entries taken in the background are not remembered, so the next background
    // palette may reuse them.
    std::array<bool, 256> taken = d.heldByForeground;
    for (const PALETTEENTRY& e : p->entries) {
        // Looks at the live table, so a colour repeated within this palette is written once.
        if ((e.peFlags & PC_EXPLICIT) || inHardware(e)) continue;
        while (next < kEndOfFreeEntries && taken[next]) ++next;
        if (next == kEndOfFreeEntries) break;
        taken[next] = true;
        if (setHardware(next++, e)) ++changed;
    }
    return changed;
}

BOOL sendPaletteChanged(HWND window, LPARAM changedBy) {
    SendMessage(window, WM_PALETTECHANGED, WPARAM(changedBy), 0);
    // TRUE keeps EnumWindows going to the next window.
    return TRUE;
}

}  // namespace

bool paletteDisplayOn() { return paletteDevice().on; }

std::optional<int> paletteDisplayCaps(int index) {
    switch (index) {
    case BITSPIXEL: return 8;
    case NUMCOLORS: return 20;
    case SIZEPALETTE: return 256;
    case NUMRESERVED: return 20;
    case COLORRES: return 18;
    case RASTERCAPS: return rasterDeviceCaps(RASTERCAPS) | RC_PALETTE;
    default: return std::nullopt;
    }
}

const std::vector<PALETTEENTRY>& hardwarePalette() { return paletteDevice().hardware; }

UINT realizeOnPaletteDisplay(DC* dc) {
    const Palette* p = dc->state.palette;
    if (p == nullptr || p->stock) return 0;
    UINT changed = dc->state.paletteBackground ? realizeBackground(p) : realizeForeground(p);
    // The messages are sent synchronously, after the table is complete, so a handler sees the new
    // colours.
    if (changed > 0) EnumWindows(sendPaletteChanged, LPARAM(dc->window));
    return changed;
}

}  // namespace gdi

BOOL winSetPaletteDisplay(BOOL on) {
    gdi::PaletteDevice& d = gdi::paletteDevice();
    BOOL previous = d.on ? TRUE : FALSE;
    d.on = on != FALSE;
    // Runs on switching off too, and when the mode stays the same: realised colours are lost each
    // time.
    d.reset();
    return previous;
}

BOOL winIsPaletteDisplay(void) { return gdi::paletteDisplayOn() ? TRUE : FALSE; }
