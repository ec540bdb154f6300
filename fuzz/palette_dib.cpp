// DIB headers (from files, the clipboard, other programs) made into
// palettes: the colour table read must stay within what the bit depth can
// index, which the block here holds in full.
#include <windows.h>
#include <zylpal/palette.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The header and the largest table a 4- or 8-bit header may claim.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    std::memcpy(block.data(), data, std::min(size, block.size()));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
    if (HPALETTE palette = palCreatePaletteFromDIB(info))
        DeleteObject(palette);
    return 0;
}
