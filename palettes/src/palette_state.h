#pragma once
// The palette manager's module-wide state (one per process, user-interface
// thread only) and the steps its functions share.
#include "palette_tables.h"

#include <zylpal/palette.h>

#include <afx/gdi.h>

#include <memory>

namespace zylpal {

struct BroadcastState {
    int depth = 0;
    int pageState = 2;
    HWND page = nullptr;
    int navigatorState = 2;
    HWND navigator = nullptr;
};

struct PaletteManager {
    std::unique_ptr<CPalette> full, tile, startup, live, system;
    CPalette* current = nullptr;
    DWORD paletteType = PAL_TYPE_FULL;
    bool realisationEnabled = true;
    bool trueColour = false;
    bool animationOn = false;
    bool partialAnimation = false;
    int previousDisplayLutMode = 0;
    CPalette* animationPalette = nullptr;
    std::unique_ptr<PALETTEENTRY[]> savedEntries, workEntries;
    int liveMode = 0;
    int colourChanges = 0;
    bool counterArmed = false;
    WORD lastImageType = 256;
    int lastDisplayLutState = 0;
    std::array<BYTE, 256> greyMap8{}, greyMap24{}, greyMap32{}, greyMap128{}, greyMap245{}, greyMap256{};
    BroadcastState broadcast;
};

PaletteManager& manager();

// The palette object of a type code (2, 4, 5, 6, 7), or null.
CPalette* paletteOfType(DWORD type);
// Makes the palette of the effective type current (live modes 6 and 7 win
// over the palette type).
void bringCurrentUpToDate();
// A new palette object of that shape; null on failure.
CPalette* newPalette(const PaletteShape& shape);
// The engine reports a single view on monitor 1.
bool singleViewport();
// The shape of the palette type for tables: FULL for type 2 and for a
// start-up palette with a single viewport, TILE for 4 and 5, LIVE for 6;
// false for other types.
bool shapeOfType(DWORD type, PaletteShape* shape);
// The grey levels of the current palette type (property 1).
int currentGreyLevels();
// Entry i (i < count) of `out` = the triple of `rgb` (of `entries`
// triples) at trunc(entries / count × i), flag 4.
void resampleIntoEntries(const BYTE* rgb, int entries, int count, PALETTEENTRY* out);
// Selects a palette into a device context, realises it and records the
// number of colours it changed.
void selectAndRealize(HDC dc, HPALETTE palette, BOOL background);

}  // namespace zylpal
