#pragma once
// What the parts of zylfile share: the last error, the current image
// buffer, the language-relative texts, extensions and the kit's results.
#include "zylfile.h"

#include <imgkit/imgkit.h>

#include <string>

namespace zylfile {

// The last error code and the buffer of the load or save in progress.
WORD lastError();
WORD setLastError(WORD code);
void setCurrentBuffer(WORD buffer);
WORD currentBuffer();
// The path of the last save.
void setSavePath(LPCSTR path);

// Text `id` of the library's string table in the application's language.
std::string text(UINT id);

// The extension of a path after its last dot (not in a folder name), in
// lower case, with the long spellings ("tiff", "jpeg", "jpe") read as
// their three-letter forms; "" when there is none.
std::string extensionOf(LPCSTR path);
// The file's base name without folder and extension, its first character
// in upper case.
std::string baseNameOf(LPCSTR path);

// The error code of a kit result: 1 gives 0; 0 gives 16; -14 gives 2; -7
// and -4 give 3; -5 gives 11; -3 and -1 give 1; anything else 4.
WORD mapKitResult(int result);

// The quality factor of a quality percentage: trunc((100 - q) × 0.01 × 253 + 2).
int qualityFactor(int quality);

// Stamps the current buffer with a file's modification time (local time).
void stampFileTime(LPCSTR path);

// Locks a memory image (null for none) and cuts its size to the block's;
// false when the block does not lock.
bool lockMemoryImage(HGLOBAL memory, const BYTE*& image, DWORD& size);

// The wait cursor for the length of an operation.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A kit bitmap freed at the end of a scope.
struct KitBitmap {
    KITBITMAP bitmap{};
    KitBitmap() = default;
    KitBitmap(const KitBitmap&) = delete;
    KitBitmap& operator=(const KitBitmap&) = delete;
    ~KitBitmap() { kitFreeBitmap(&bitmap); }
};

// Builds a kit bitmap of the buffer's current frame: dimension × 8 bits,
// the buffer's lookup table as palette for image types 256 and 1536 (one
// byte a pixel), the resolution of the save rules. The error code.
WORD bitmapOfBuffer(WORD buffer, KitBitmap& out);

}  // namespace zylfile

namespace zylfile {

// The kit's JPEG 2000 options from settings: colour transform, compression
// control word and value, progress control word and passes.
KITJ2KOPTIONS jpeg2000Options(BOOL transform, DWORD control, double value, DWORD progress, int passes);
// Those of JPEG 2000 files (and the memory codec).
KITJ2KOPTIONS fileJpeg2000Options();

}  // namespace zylfile
