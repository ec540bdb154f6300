// zylfile's entry, last error, texts, extensions and kit results.
#include "library.h"

#include <kpx/kpx.h>
#include <wem_paths.h>
#include <zylbase/application.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace zylfile {

namespace {

// Keeps the state that a load or save shares while it runs, with the small conversions around it.
// The last error and the current buffer are plain globals, one of each for the whole library, and
// stampFileTime takes its buffer from there, so setCurrentBuffer must run first. libraryEntry
// stores the module handle that text needs to find its strings. bitmapOfBuffer works in the
// direction opposite to loading: it turns a buffer into a kit bitmap with palette, resolution and
// pixel rows.
WORD gLastError = 0;
WORD gCurrentBuffer = KPX_NO_BUFFER;
std::string gSavePath;
HINSTANCE gInstance = nullptr;

BOOL libraryEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gInstance = instance;
    return TRUE;
}

DLL_ENTRY_POINT(libraryEntry)

// The language offset of a string id: German 10000, French 12000,
// Japanese 13000, Chinese 14000, any other language (English) 11000.
UINT languageOffset()
{
    switch (appGetLanguage() & 0xFFFF) {
    case 0: return 10000;
    case 2: return 12000;
    case 4: return 13000;
    case 5: return 14000;
    default: return 11000;
    }
}

}  // namespace

WORD lastError() { return gLastError; }
// Hands the code back so that a caller can record and return it in one statement.
WORD setLastError(WORD code) { return gLastError = code; }
void setCurrentBuffer(WORD buffer) { gCurrentBuffer = buffer; }
WORD currentBuffer() { return gCurrentBuffer; }
void setSavePath(LPCSTR path) { gSavePath = path != nullptr ? path : ""; }

std::string text(UINT id)
{
    // Text is cut to 499 characters. An id found in neither block gives an empty string: in
    // German, id 112 is looked up as 10112 and then as 11112.
    char buffer[500] = {};
    // The English block stands in for languages whose texts are not built in.
    if (LoadString(gInstance, languageOffset() + id, buffer, sizeof buffer) <= 0)
        LoadString(gInstance, 11000 + id, buffer, sizeof buffer);
    return buffer;
}

std::string extensionOf(LPCSTR path)
{
    if (path == nullptr)
        return "";
    const char* slash = std::max(std::strrchr(path, '/'), std::strrchr(path, '\\'));
    const char* dot = std::strrchr(path, '.');
    // A dot before the last separator belongs to a folder, so "a.b/file" has no extension.
    if (dot == nullptr || (slash != nullptr && dot < slash))
        return "";
    std::string extension(dot + 1);
    // The cast matters for characters above 127, which may be negative as char and are then
    // outside tolower's domain.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "tiff")
        return "tif";
    if (extension == "jpeg" || extension == "jpe")
        return "jpg";
    return extension;
}

std::string baseNameOf(LPCSTR path)
{
    char name[MAX_PATH] = {};
    if (!WEM_SplitPath(path, nullptr, name, nullptr))
        return "";
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

WORD mapKitResult(int result)
{
    switch (result) {
    case KIT_SUCCESS: return CVT_OK;
    case KIT_NOT_LOADED: return CVT_NOT_LOADED;
    case KIT_ERR_OPEN: return CVT_CANNOT_OPEN;
    case KIT_ERR_BAD_DATA: case KIT_ERR_UNKNOWN_FORMAT: return CVT_FORMAT_ERROR;
    case KIT_ERR_WRITE: return CVT_WRITE_ERROR;
    case KIT_ERR_TOO_LARGE: case KIT_ERR_NOMEM: return CVT_NO_MEMORY;
    default: return CVT_FAILURE;
    }
}

int qualityFactor(int quality)
{
    // A higher quality gives a smaller factor: 100 gives 2, 75 gives 65 (from 65.25) and 0 gives
    // 255.
    return int((100 - quality) * 0.01 * 253 + 2);
}

void stampFileTime(LPCSTR path)
{
    struct stat status {};
    if (path == nullptr || stat(path, &status) != 0)
        return;
    imgSetTime(gCurrentBuffer, LONGLONG(status.st_mtime));
}

bool lockMemoryImage(HGLOBAL memory, const BYTE*& image, DWORD& size)
{
    image = nullptr;
    // No memory image counts as success with a null pointer, which tells the caller to use the
    // path. After success with a block, the caller has to unlock it.
    if (memory == nullptr)
        return true;
    image = static_cast<const BYTE*>(GlobalLock(memory));
    size = DWORD(std::min<SIZE_T>(size, GlobalSize(memory)));
    return image != nullptr;
}

WaitCursor::WaitCursor()
{
    baseDoWaitCursor(1);
}

WaitCursor::~WaitCursor()
{
    baseDoWaitCursor(-1);
}

WORD bitmapOfBuffer(WORD buffer, KitBitmap& out)
{
    WORD width = 0, height = 0;
    int dimension = bmpGetDimension(buffer, &width, &height);
    if (dimension != 1 && dimension != 3)
        return CVT_BAD_DIMENSION;
    int type = bmpGetType(buffer);
    RGBQUAD palette[256];
    // Only these one-byte types take their colours from the buffer; the other one-byte types get a
    // plain grey ramp, and three-byte buffers get no palette.
    bool withPalette = dimension == 1 && (type == KPX_TYPE_MONO || type == KPX_TYPE_PALETTE);
    if (withPalette) {
        BYTE rgb[768];
        if (bmpReadLUT(buffer, 0, 256, rgb) != 256)
            return CVT_NO_MEMORY;
        // The lookup table is stored red, green, blue, while RGBQUAD begins with blue.
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
    } else if (dimension == 1) {
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    // From here on the bitmap belongs to out, whose destructor frees it even when a later step
    // fails.
    if (kitCreateBitmap(&out.bitmap, KIT_MEMORY_CONVENTIONAL, width, height, dimension * 8, KIT_ORDER_BGR,
                        dimension == 1 ? palette : nullptr, KIT_TOP_LEFT) != KIT_SUCCESS)
        return CVT_NO_MEMORY;
    // Resolution: from the calibration when the profile's "system",
    // "BmpCal" has bit 4, else by the larger side.
    int dpi = std::max(width, height) <= 768 ? 72 : std::max(width, height) <= 1536 ? 150 : 300;
    out.bitmap.xResolution = out.bitmap.yResolution = dpi;
    if (appGetProfileInt("system", "BmpCal", 0, 3) & 0x10) {
        // Properties 10, 6 and 7: the unit's exponent in metres, the pixel sizes.
        double scale = std::pow(10.0, imgGetPropLong(buffer, 10));
        double sx = imgGetPropDouble(buffer, 6), sy = imgGetPropDouble(buffer, 7);
        if (sx > 0 && sy > 0) {
            // An inch is 0.0254 m. With exponent -3 and a pixel size of 0.3, the result is 0.0254
            // / 0.0003 = 84.67, cut to 84. Sizes of zero or less keep the estimate above.
            out.bitmap.xResolution = int(0.0254 / (sx * scale));
            out.bitmap.yResolution = int(0.0254 / (sy * scale));
        }
    }
    // Rows are placed by bytesPerLine, which may exceed the pixel bytes. A row that comes back
    // short ends the copy with an error.
    for (int y = 0; y < height; ++y)
        if (bmpReadRow(buffer, 0, y, width, out.bitmap.data + size_t(y) * size_t(out.bitmap.bytesPerLine), 0) != width)
            return CVT_NO_MEMORY;
    return CVT_OK;
}

}  // namespace zylfile
