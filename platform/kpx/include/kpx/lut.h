#pragma once
// KPX lookup tables and display maps.
//
// Every image has a lookup table of 256 colours (red, green, blue bytes):
// the colour each one-byte value is shown in (a grey ramp when the image is
// created). Images of two bytes per pixel also have a display map, the pair
// (low, high) of the values shown as black and white: a value v is shown as
// the table entry
//     trunc((clamp(v, low, high) - low) × 255 / (high - low) + 0.5)
// and a map whose high does not lie above its low counts as (0, 65535).
#include "kpx/types.h"

extern "C" {

// Reads `count` entries from `start` as R, G, B triples (3 × count bytes).
// The number of entries, 0 when the buffer holds no image or the range
// leaves 0 to 255.
int bmpReadLUT(WORD buffer, int start, int count, BYTE* rgb);
int bmpWriteLUT(WORD buffer, int start, int count, const BYTE* rgb);
BOOL bmpCopyLUT(WORD source, WORD destination);
// TRUE when the 256 triples are the grey ramp (entry i = i, i, i).
BOOL lutIsGray(const BYTE* rgb);
// The buffer's colours as shown, as 256 entries of B, G, R, 0 (1024 bytes):
// its table for every kind (RGB and HSI images, which are shown as their
// own colours, give the grey ramp), or the display's table while that is
// active (kpx/display.h) for images shown through a table. 256, or 0 on
// failure.
int bmpReadDisplayLUT(WORD buffer, BYTE* quads);
// The same with the number of entries also written to `count`.
int bmpReadDisplayLUTEx(WORD buffer, BYTE* quads, int* count);

// The display map of a two-byte image. FALSE for other images.
BOOL bmpGetDisplayMap(WORD buffer, WORD* low, WORD* high);
BOOL bmpSetDisplayMap(WORD buffer, WORD low, WORD high, int flags);
// Makes the buffer's map the display's 16-bit map: a table of the 65536
// shown values (dspSetMapLut16). FALSE for other than two-byte images.
BOOL bmpUpdateDisplayMap(WORD buffer, int flags);
// With a table of 65536 shown values (size 65536): installs a copy of it as
// the display's 16-bit map in place of the buffer's (a preview), and returns
// it. With none (null): removes an installed table and returns the map that
// bmpUpdateDisplayMap made last (the full map before the first call). Null
// for a table of another size.
const BYTE* dspSetMapLut16(const BYTE* map, int size);
// The shown value (0 to 255) of a 16-bit value under a map.
BYTE kpxMapValue(WORD value, WORD low, WORD high);

}  // extern "C"
