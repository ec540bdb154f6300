// The memory codecs' round trip through a file: load, compress, decompress
// and show the result as the current destination buffer. The BMP goes to
// a private temporary file, not to a fixed path another user could plant.
#include "library.h"

#include <kpx/dib.h>
#include <kpx/kpx.h>
#include <zylbase/image_files.h>
#include <zylbase/image_buffers.h>
#include <zylutil/file_layer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zylfile {

namespace {

// Writes a packed DIB as a BMP file (14-byte header and the whole DIB); the
// error code. A failed file is deleted.
WORD writeBmp(HGLOBAL dib, int descriptor, LPCSTR path)
{
    const auto* data = static_cast<const BYTE*>(GlobalLock(dib));
    SIZE_T size = GlobalSize(dib);
    if (data == nullptr || size < 40)
        return CVT_BAD_ARGUMENT;
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    DWORD colours = h->biClrUsed != 0 ? h->biClrUsed : h->biBitCount <= 8 ? 1u << h->biBitCount : 0;
    BYTE header[14] = {'B', 'M'};
    DWORD fileSize = DWORD(size + 14), offset = 54 + 4 * colours;
    std::memcpy(header + 2, &fileSize, 4);
    std::memcpy(header + 10, &offset, 4);
    bool ok = write(descriptor, header, 14) == 14 && write(descriptor, data, size) == ssize_t(size);
    GlobalUnlock(dib);
    if (!ok) {
        std::remove(path);
        return CVT_WRITE_ERROR;
    }
    return CVT_OK;
}

}  // namespace

}  // namespace zylfile

using namespace zylfile;

extern "C" BOOL cvtTestFunc(LPCSTR path, int quality, DWORD flags)
{
    WORD temporary = imgAlloc(128, 128, 1);
    if (temporary == KPX_NO_BUFFER)
        return FALSE;
    if (!imgLoad(temporary, path)) {
        fileOpenError(path != nullptr ? path : "");
        imgFree(temporary);
        return FALSE;
    }
    HGLOBAL dib = bmpToDIB(temporary);
    imgFree(temporary);
    HGLOBAL block = dib != nullptr ? cvtCompressDIBtoMemory(dib, quality, flags & ~DWORD(CVT_MEM_OWNS_SOURCE)) : nullptr;
    if (dib != nullptr)
        GlobalFree(dib);
    HGLOBAL decoded = block != nullptr ? cvtDecompressToDIB(block) : nullptr;
    if (block != nullptr)
        GlobalFree(block);
    if (decoded == nullptr)
        return FALSE;
    char folder[MAX_PATH] = {};
    GetTempPath(sizeof folder, folder);
    std::string name = std::string(folder) + "cvttestXXXXXX.bmp";
    int descriptor = mkstemps(name.data(), 4);
    WORD written = descriptor >= 0 ? writeBmp(decoded, descriptor, name.c_str()) : WORD(CVT_CANNOT_OPEN);
    if (descriptor >= 0)
        close(descriptor);
    GlobalFree(decoded);
    BOOL loaded = written == CVT_OK && imgLoad(opGetDest(), name.c_str());
    std::remove(name.c_str());
    return loaded;
}
