// Lookup tables, display maps and the display's 16-bit map.
#include "buffer.h"
#include "display_state.h"
#include "kpx/lut.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kpx {

namespace {

// Keeps the colour tables of buffers and the maps that reduce 16-bit values to display bytes.
// Table reads and writes share one range check: from entry 250 at most 6 entries are accepted, and
// a count of 0 is valid. A buffer's display map is just a low and a high value; setting it does
// not rebuild the display's 65536-entry table, which bmpUpdateDisplayMap does. A preview table can
// be installed over that one and taken off again without losing it.
bool validLutRange(int start, int count)
{
    return start >= 0 && count >= 0 && start <= 256 && count <= 256 - start;
}

// The display's 16-bit maps: the one bmpUpdateDisplayMap made and a preview
// table installed over it.
struct MapLut16 {
    // Empty until first needed, then 65536 entries.
    std::vector<uint8_t> fromBuffer;
    std::vector<uint8_t> installed;
};

MapLut16& mapLut16()
{
    static MapLut16 maps;
    return maps;
}

void fillMapTable(std::vector<uint8_t>& table, WORD low, WORD high)
{
    // After the first fill the size no longer changes, so a pointer given out by dspSetMapLut16
    // stays valid and shows the refilled values.
    table.resize(65536);
    for (size_t v = 0; v < table.size(); ++v)
        table[v] = kpxMapValue(WORD(v), low, high);
}

}  // namespace

// Null means no preview is installed; the table made from a buffer is not returned here.
const uint8_t* installedMap16()
{
    const MapLut16& maps = mapLut16();
    return maps.installed.empty() ? nullptr : maps.installed.data();
}

}  // namespace kpx

extern "C" BYTE kpxMapValue(WORD value, WORD low, WORD high)
{
    // An empty or reversed window stands for the full range, which also keeps the divisor below
    // from being 0.
    if (high <= low) {
        low = 0;
        high = 65535;
    }
    WORD v = std::clamp(value, low, high);
    // Adding 0.5 rounds to nearest: value 2000 in a window of 1000 to 3000 gives 127.5, stored as
    // 128.
    return BYTE(double(v - low) * 255.0 / double(high - low) + 0.5);
}

extern "C" int bmpReadLUT(WORD reference, int start, int count, BYTE* rgb)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || rgb == nullptr || !kpx::validLutRange(start, count))
        return 0;
    for (int i = 0; i < count; ++i) {
        const kpx::Rgb& e = buffer->lut[size_t(start + i)];
        rgb[3 * i] = e.red;
        rgb[3 * i + 1] = e.green;
        rgb[3 * i + 2] = e.blue;
    }
    return count;
}

extern "C" int bmpWriteLUT(WORD reference, int start, int count, const BYTE* rgb)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || rgb == nullptr || !kpx::validLutRange(start, count))
        return 0;
    for (int i = 0; i < count; ++i)
        buffer->lut[size_t(start + i)] = kpx::Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    return count;
}

extern "C" BOOL bmpCopyLUT(WORD source, WORD destination)
{
    kpx::Buffer* from = kpx::find(source);
    kpx::Buffer* to = kpx::find(destination);
    if (from == nullptr || to == nullptr)
        return FALSE;
    to->lut = from->lut;
    return TRUE;
}

extern "C" BOOL lutIsGray(const BYTE* rgb)
{
    if (rgb == nullptr)
        return FALSE;
    // The table must supply all 768 bytes, and only the exact ramp passes: entry i has to be i in
    // all three channels.
    for (int i = 0; i < 256; ++i)
        if (rgb[3 * i] != i || rgb[3 * i + 1] != i || rgb[3 * i + 2] != i)
            return FALSE;
    return TRUE;
}

extern "C" int bmpReadDisplayLUTEx(WORD reference, BYTE* quads, int* count)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || quads == nullptr)
        return 0;
    // While the display's table is active, images shown through a table are
    // shown through it.
    const kpx::DisplayState& display = kpx::displayState();
    // RGB and HSI buffers get their own table even while the display's is active.
    bool indexed = buffer->type != KPX_TYPE_RGB && buffer->type != KPX_TYPE_HSI;
    const kpx::Lut& lut = display.lutActive && indexed ? display.lut : buffer->lut;
    for (size_t i = 0; i < 256; ++i) {
        const kpx::Rgb& e = lut[i];
        // Quads run blue, green, red, zero, the reverse of the three-byte order used by
        // bmpReadLUT.
        quads[4 * i] = e.blue;
        quads[4 * i + 1] = e.green;
        quads[4 * i + 2] = e.red;
        quads[4 * i + 3] = 0;
    }
    if (count != nullptr)
        *count = 256;
    return 256;
}

extern "C" int bmpReadDisplayLUT(WORD reference, BYTE* quads)
{
    return bmpReadDisplayLUTEx(reference, quads, nullptr);
}

extern "C" BOOL bmpGetDisplayMap(WORD reference, WORD* low, WORD* high)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || buffer->bytesPerPixel != 2)
        return FALSE;
    if (low != nullptr)
        *low = buffer->displayMap.low;
    if (high != nullptr)
        *high = buffer->displayMap.high;
    return TRUE;
}

extern "C" BOOL bmpSetDisplayMap(WORD reference, WORD low, WORD high, int /*flags*/)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || buffer->bytesPerPixel != 2)
        return FALSE;
    // Stored as given, even with low above high; kpxMapValue then treats it as the full range.
    buffer->displayMap = kpx::DisplayMap{low, high};
    return TRUE;
}

extern "C" BOOL bmpUpdateDisplayMap(WORD reference, int /*flags*/)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || buffer->bytesPerPixel != 2)
        return FALSE;
    // The display has a single such table, so the last buffer updated decides its contents.
    kpx::fillMapTable(kpx::mapLut16().fromBuffer, buffer->displayMap.low, buffer->displayMap.high);
    return TRUE;
}

extern "C" const BYTE* dspSetMapLut16(const BYTE* map, int size)
{
    kpx::MapLut16& maps = kpx::mapLut16();
    if (map == nullptr) {
        // A null map takes the preview off and falls back to the buffer's table, built for the
        // full range if bmpUpdateDisplayMap has not run yet.
        maps.installed.clear();
        if (maps.fromBuffer.empty())
            kpx::fillMapTable(maps.fromBuffer, 0, 65535);
        return maps.fromBuffer.data();
    }
    // A wrong size is refused with the present maps unchanged.
    if (size != 65536)
        return nullptr;
    // The map is copied, so the caller may free its own afterwards.
    maps.installed.assign(map, map + 65536);
    return maps.installed.data();
}
