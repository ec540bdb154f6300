// A kit bitmap's region from a binary image buffer.
#include "pixutil/bridge.h"

#include "bridge_internal.h"

#include <imgkit/region.h>
#include <kpx/buffers.h>

extern "C" DWORD bmpxSetBitmapRegion(KITBITMAP* bitmap, WORD mask) {
    const WORD reference = WORD(mask & 0x7FFF);
    if (bitmap == nullptr || bmpGetType(kpxBufferOf(reference)) != KPX_TYPE_BINARY) return 0;
    KITBITMAP bits{};
    // Binary pixels are 0 or 255: black and white as the palette maps them to 0 and 1.
    const RGBQUAD blackAndWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const bool made = bridge::bitmapOfArea(reference, &bits) &&
                      kitColorResBitmap(&bits, &bits, 1, bridge::kUserPalette, blackAndWhite, 2) == KIT_SUCCESS &&
                      kitSetBitmapRgnBitmap(bitmap, nullptr, &bits, (mask & 0x8000) ? KIT_RGN_SETNOT : KIT_RGN_SET) ==
                          KIT_SUCCESS;
    kitFreeBitmap(&bits);
    return made ? 1 : 0;
}
