#pragma once
// How the palettes and their tables are laid out: g greys, then a colour
// cube of R × G × B levels, then black up to entry 235, entries 236 to 255
// the fill value 48. Pure functions of the construction.
#include <windows.h>

#include <array>

namespace zylpal {

struct PaletteShape {
    int greys;
    int red;
    int green;
    int blue;  // all three 0: no cube

    int cubeEntries() const { return red * green * blue; }
};

inline constexpr PaletteShape kShapeFULL{128, 5, 5, 4};
inline constexpr PaletteShape kShapeTILE{32, 6, 6, 5};
inline constexpr PaletteShape kShapeLIVE{245, 0, 0, 0};
inline constexpr PaletteShape kShapeGreysOnly{256, 0, 0, 0};

inline constexpr BYTE kFillByte = 48;
inline constexpr int kLastBlackEntry = 235;
inline constexpr int kEntries = 256;
inline constexpr int kLutBytes = 3 * kEntries;

using PaletteEntries = std::array<PALETTEENTRY, kEntries>;

// The 256 entries of a palette of that shape (flags 4, the fill 48).
PaletteEntries paletteEntries(const PaletteShape& shape);
// The grey value of grey entry i: trunc(i × 256.0 / g).
BYTE greyValue(int i, int greys);
// Writes the cube and then black up to entry 235 into an RGB table, from
// entry `first` on; never past entry 255.
void writeCubeAndBlack(BYTE* rgb, int first, const PaletteShape& shape);
// A LOGPALETTE block of entries (version 0x300) made into a palette.
HPALETTE makePaletteHandle(const PALETTEENTRY* entries, int count);
// Byte i = trunc(i × n / 256.0).
std::array<BYTE, 256> greyMap(int levels);

}  // namespace zylpal
