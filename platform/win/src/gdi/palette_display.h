#pragma once
// The palette device of win/palette_display.h, as the drawing code sees it.
#include "dc.h"

#include <optional>

namespace gdi {

bool paletteDisplayOn();
// A device capability of the screen while it is a palette device.
std::optional<int> paletteDisplayCaps(int index);
// Realises the palette selected into `dc`; the hardware entries changed.
UINT realizeOnPaletteDisplay(DC* dc);
// The hardware palette (256 entries).
const std::vector<PALETTEENTRY>& hardwarePalette();

}  // namespace gdi
