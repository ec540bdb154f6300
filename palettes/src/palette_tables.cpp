// The palettes' layout: greys, colour cube, black, fill.
#include "palette_tables.h"

#include <vector>

namespace zylpal {

// Computes the palettes' colour tables and turns them into GDI palettes. paletteEntries presets an
// RGB table with the fill byte, lays greys, cube and black over it and converts the result, which
// makePaletteHandle then wraps for CreatePalette. For FULL, greys take entries 0 to 127, the cube
// 128 to 227, black 228 to 235 and the fill the rest.
BYTE greyValue(int i, int greys) { return BYTE(int(i * (256.0 / greys))); }

// Level counts must be 0 or at least 2, since the steps divide by the count minus 1.
void writeCubeAndBlack(BYTE* rgb, int first, const PaletteShape& shape) {
    int entry = first;
    auto put = [&](int r, int g, int b) {
        if (entry >= kEntries) return;
        rgb[3 * entry] = BYTE(r);
        rgb[3 * entry + 1] = BYTE(g);
        rgb[3 * entry + 2] = BYTE(b);
        ++entry;
    };
    // Green is the outermost level, blue the innermost.
    for (int j = 0; j < shape.green; ++j)
        for (int k = 0; k < shape.red; ++k)
            for (int l = 0; l < shape.blue; ++l)
                put(k * 255 / (shape.red - 1), j * 255 / (shape.green - 1), l * 255 / (shape.blue - 1));
    while (entry <= kLastBlackEntry) put(0, 0, 0);
}

PaletteEntries paletteEntries(const PaletteShape& shape) {
    BYTE rgb[kLutBytes];
    for (int i = 0; i < kLutBytes; ++i) rgb[i] = kFillByte;
    for (int i = 0; i < shape.greys && i < kEntries; ++i) {
        BYTE v = greyValue(i, shape.greys);
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = v;
    }
    writeCubeAndBlack(rgb, shape.greys, shape);
    int used = shape.greys + shape.cubeEntries();
    // FULL's 228 rises to 236 to take in the black; LIVE's 245 greys already reach past it and
    // stay.
    if (used <= kLastBlackEntry) used = kLastBlackEntry + 1;
    PaletteEntries out;
    for (int i = 0; i < kEntries; ++i) {
        if (i < used)
            out[i] = PALETTEENTRY{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], PC_NOCOLLAPSE};
        else
            out[i] = PALETTEENTRY{kFillByte, kFillByte, kFillByte, kFillByte};
    }
    return out;
}

HPALETTE makePaletteHandle(const PALETTEENTRY* entries, int count) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) lp->palPalEntry[i] = entries[i];
    // CreatePalette copies the entries, so the block may go on return.
    return CreatePalette(lp);
}

std::array<BYTE, 256> greyMap(int levels) {
    std::array<BYTE, 256> map{};
    // With 8 levels, 255 gives 7.97 and so 7, the highest grey entry.
    for (int i = 0; i < 256; ++i) map[i] = BYTE(int(i * (levels / 256.0)));
    return map;
}

}  // namespace zylpal
