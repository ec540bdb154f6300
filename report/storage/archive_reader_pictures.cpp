// Pictures of the archive record reader, made by the imaging engine and by
// the image file library (bound by name, from the program's folder only).
#include "archive_reader_pictures.h"

#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <kpx/lut.h>

#include <algorithm>

namespace rep_reader_pictures {

constexpr int kReducedWidth = 256;
constexpr int kReducedHeight = 192;

using DecompressProc = HGLOBAL (*)(HGLOBAL);

// Bound on first use; a library that is missing is looked for again on
// the next call.
DecompressProc decompressor() {
    static DecompressProc proc = nullptr;
    if (!proc) {
        if (HMODULE library = LoadLibrary("zylfile.dll")) {
            proc = reinterpret_cast<DecompressProc>(GetProcAddress(library, "cvtDecompressToDIB"));
            if (!proc) FreeLibrary(library);
        }
    }
    return proc;
}

}  // namespace rep_reader_pictures

HGLOBAL repReaderPictureOfBuffer(WORD buffer, bool reduced) {
    namespace rp = rep_reader_pictures;
    WORD width = 0, height = 0;
    const int bytesPerPixel = bmpGetDimension(buffer, &width, &height);
    if (!bytesPerPixel) return nullptr;
    if (!reduced || (width <= rp::kReducedWidth && height <= rp::kReducedHeight)) return bmpToDIBHandleRaw(buffer, 0);
    // The largest size of the image's proportions that fits, at least a pixel.
    const double scale = std::min(double(rp::kReducedWidth) / width, double(rp::kReducedHeight) / height);
    const int fittedWidth = std::max(1, int(width * scale + 0.5));
    const int fittedHeight = std::max(1, int(height * scale + 0.5));
    const WORD reducedBuffer = imgAlloc(fittedWidth, fittedHeight, bytesPerPixel);
    if (reducedBuffer == 0xFFFF) return nullptr;
    HGLOBAL picture = nullptr;
    if (bmpSetType(reducedBuffer, bmpGetType(buffer)) || bmpGetType(reducedBuffer) == bmpGetType(buffer)) {
        bmpCopyLUT(buffer, reducedBuffer);
        WORD low = 0, high = 0;
        if (bmpGetDisplayMap(buffer, &low, &high)) bmpSetDisplayMap(reducedBuffer, low, high, 0);
        if (bmpZoom(buffer, reducedBuffer)) picture = bmpToDIBHandleRaw(reducedBuffer, 0);
    }
    imgFree(reducedBuffer);
    return picture;
}

HGLOBAL repReaderDecompressThumbnail(HGLOBAL data) {
    const rep_reader_pictures::DecompressProc proc = rep_reader_pictures::decompressor();
    return data && proc ? proc(data) : nullptr;
}
