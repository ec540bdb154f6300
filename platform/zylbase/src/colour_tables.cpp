// Colour-table files and writing a table of RGB quads into a buffer.
#include "zylbase/image_files.h"

#include <kpx/kpx.h>

#include <cstdio>

namespace zylbase_colour_tables {

// Reads a colour table from a file of exactly 768 bytes, and writes a table of 256 quads to a
// buffer as RGB triples.
constexpr long kFileSize = 768;

}  // namespace zylbase_colour_tables

extern "C" BOOL imgLoadRGBQuad(LPCSTR path, RGBQUAD* table)
{
    using zylbase_colour_tables::kFileSize;
    if (path == nullptr || table == nullptr)
        return FALSE;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return FALSE;
    // The spare byte exposes longer files: they read 769 bytes and fail the size test, as shorter
    // ones do.
    BYTE planes[kFileSize + 1];
    const size_t read = std::fread(planes, 1, sizeof planes, file);
    std::fclose(file);
    if (read != size_t(kFileSize))
        return FALSE;
    // The file holds all reds, then greens, then blues, while RGBQUAD starts with blue: entry 5
    // takes bytes 517, 261 and 5.
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{planes[512 + i], planes[256 + i], planes[i], 0};
    return TRUE;
}

extern "C" BOOL imgWriteRGBQuad(WORD buffer, const RGBQUAD* table)
{
    if (table == nullptr || bmpGetType(buffer) == 0)
        return FALSE;
    BYTE rgb[768];
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = table[i].rgbRed;
        rgb[3 * i + 1] = table[i].rgbGreen;
        rgb[3 * i + 2] = table[i].rgbBlue;
    }
    return bmpWriteLUT(buffer, 0, 256, rgb) ? TRUE : FALSE;
}
