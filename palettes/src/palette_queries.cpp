// What the palette manager answers about its palettes, grey maps and modes.
#include "palette_state.h"

#include <kpx/monitors.h>

namespace zylpal {

namespace {

// Answers callers from the one PaletteManager: the palette object or handle of a type, its grey
// and cube levels, and the grey map that fits a buffer. Several queries also write state: fetching
// a palette or a grey map can re-point `current`, and the display check sets `trueColour`, which
// then decides the property and buffer map answers. Grey maps are returned as pointers into the
// manager's own arrays, so a caller must not free them, and a write through one changes the map
// for later callers.
BYTE* mapOfLevels(int levels) {
    PaletteManager& m = manager();
    switch (levels) {
    case 8: return m.greyMap8.data();
    case 24: return m.greyMap24.data();
    case 32: return m.greyMap32.data();
    case 128: return m.greyMap128.data();
    case 245: return m.greyMap245.data();
    case 256: return m.greyMap256.data();
    default: return nullptr;
    }
}

// The table of palette properties on a palette display. LIVE answers the
// TILE cube its callers expect, although LIVE itself holds no cube: no
// table is ever built from these values (the tables use the shapes).
int propertyOfShape(int greys, int red, int green, int blue, int property) {
    switch (property) {
    case PAL_PROP_GREYS: return greys;
    case PAL_PROP_RED_LEVELS: return red;
    case PAL_PROP_GREEN_LEVELS: return green;
    case PAL_PROP_BLUE_LEVELS: return blue;
    case PAL_PROP_CUBE_ENTRIES: return red * green * blue;
    default: return -1;
    }
}

}  // namespace

}  // namespace zylpal

// Refreshes `current` even when a specific type is asked for, so each call can re-point it.
extern "C" CPalette* palGetPalette(DWORD type) {
    zylpal::bringCurrentUpToDate();
    if (type == PAL_TYPE_CURRENT) return zylpal::manager().current;
    return zylpal::paletteOfType(type);
}

extern "C" HPALETTE palGetPaletteHandle(DWORD type) {
    CPalette* palette = palGetPalette(type);
    return palette ? HPALETTE(*palette) : nullptr;
}

// Live modes 6 and 7 win over the stored type, as in bringCurrentUpToDate: with type 2 stored and
// live mode 7 the answer is 7.
extern "C" DWORD palGetActivPaletteType(void) {
    const zylpal::PaletteManager& m = zylpal::manager();
    if (m.liveMode == 6 || m.liveMode == 7) return DWORD(m.liveMode);
    return m.paletteType;
}

extern "C" int palGetProperty(DWORD type, int property) {
    const zylpal::PaletteManager& m = zylpal::manager();
    if (type == PAL_TYPE_CURRENT) type = m.paletteType;
    bool knownType = type == PAL_TYPE_FULL || type == PAL_TYPE_TILE || type == PAL_TYPE_STARTUP ||
                     type == PAL_TYPE_LIVE;
    // Checked before the display, so an unknown type answers -1 on a true-colour display too.
    if (!knownType || property < PAL_PROP_GREYS || property > PAL_PROP_CUBE_ENTRIES) return -1;
    if (m.trueColour) return 256;
    // STARTUP has no levels of its own: one viewport makes it FULL, several let it fall through to
    // the TILE values.
    bool full = type == PAL_TYPE_FULL || (type == PAL_TYPE_STARTUP && zylpal::singleViewport());
    if (full) return zylpal::propertyOfShape(128, 5, 5, 4, property);
    if (type == PAL_TYPE_LIVE) return zylpal::propertyOfShape(245, 6, 6, 5, property);
    return zylpal::propertyOfShape(32, 6, 6, 5, property);
}

extern "C" BYTE* palGetGrayMapType(int kind, int flag) {
    zylpal::PaletteManager& m = zylpal::manager();
    switch (kind) {
    case 2: return zylpal::mapOfLevels(128);
    case 4: return zylpal::mapOfLevels(32);
    case 8: return zylpal::mapOfLevels(256);
    case 16: return zylpal::mapOfLevels(8);
    case 32: return zylpal::mapOfLevels(24);
    case 1:
        zylpal::bringCurrentUpToDate();
        // Without the null test a missing `current` would equal a missing FULL palette and pass
        // for it.
        if (m.current != nullptr && m.current == m.full.get()) return zylpal::mapOfLevels(flag ? 128 : 8);
        if (m.current != nullptr && m.current == m.tile.get()) return zylpal::mapOfLevels(flag ? 32 : 24);
        return nullptr;
    default: return nullptr;
    }
}

extern "C" BYTE* palGetGrayMapFB(WORD buffer, BOOL flag) {
    zylpal::PaletteManager& m = zylpal::manager();
    if (m.trueColour || (bmpGetType(buffer) == KPX_TYPE_PALETTE && !m.animationOn))
        return zylpal::mapOfLevels(256);
    // With FULL, flag and partial animation give the 256 map, flag alone the 128 map, no flag the
    // 8 map.
    bool whole = flag && m.partialAnimation;
    switch (m.paletteType) {
    case PAL_TYPE_FULL:
        m.current = m.full.get();
        return zylpal::mapOfLevels(whole ? 256 : flag ? 128 : 8);
    case PAL_TYPE_TILE:
        m.current = m.tile.get();
        return zylpal::mapOfLevels(whole ? 256 : flag ? 32 : 24);
    // Unlike the other palette types, STARTUP leaves `current` as it is.
    case PAL_TYPE_STARTUP: return zylpal::mapOfLevels(zylpal::singleViewport() ? 128 : 32);
    case PAL_TYPE_LIVE:
        m.current = m.live.get();
        return zylpal::mapOfLevels(245);
    default: return nullptr;
    }
}

BOOL palCheckDisplayBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    // NUMCOLORS is -1 for devices with more than 8 bits per pixel.
    zylpal::manager().trueColour = GetDeviceCaps(screen, NUMCOLORS) == -1;
    ReleaseDC(nullptr, screen);
    return zylpal::manager().trueColour ? TRUE : FALSE;
}

extern "C" int palGetLiveMode(void) { return monGetFocus() == 1 ? zylpal::manager().liveMode : 0; }
