// A buffer as one JPEG 2000 strip for the workbench's TIFF files, and back.
#include "library.h"

#include <imgkit/tiff_memory.h>
#include <kpx/kpx.h>
#include <zylbase/file_settings.h>
#include <zylutil/file_layer.h>

#include <tiffio.h>

#include <cstring>
#include <vector>

using namespace zylfile;

// Turns an image buffer into a bare JPEG 2000 strip for embedding in a TIFF file, and decodes such
// a strip into a buffer. To compress, the kit writes a complete TIFF into memory, libtiff locates
// its single strip, and the strip is moved to the front of the block, which is then cut to size
// and returned for the caller to free. Decoding creates no buffer: the target must already exist
// and accept rows of the image's width.
extern "C" HGLOBAL cvtCompressForTiffJ2K(WORD buffer, DWORD, DWORD* length, WORD* compression)
{
    setLastError(CVT_OK);
    setCurrentBuffer(buffer);
    WaitCursor wait;
    int dimension = bmpGetDimension(buffer, nullptr, nullptr);
    if (dimension != 1 && dimension != 3)
        return nullptr;
    KitBitmap bitmap;
    WORD code = bitmapOfBuffer(buffer, bitmap);
    if (code != CVT_OK) {
        setLastError(code);
        return nullptr;
    }
    // Uses the TIFF settings, which are separate from those for jp2 and j2k files.
    KITJ2KOPTIONS options = jpeg2000Options(tifGetEnableJ2kColorTransform(), tifGetJ2kCompressionControl(),
                                            tifGetJ2kCompressionControlValue(), tifGetJ2kProgressControl(),
                                            tifGetJ2kPasses());
    kitSetJ2KOptions(&options);
    // A palette image is expanded to 24 bits, as the strip carries no colour table.
    int colourBits = dimension == 3 || bmpGetType(buffer) == KPX_TYPE_PALETTE ? 24 : 8;
    HGLOBAL block = nullptr;
    SIZE_T size = 0;
    if (kitSaveMemory(&block, &bitmap.bitmap, KIT_FMT_TIFF_J2K, colourBits, options.qualityFactor, &size, nullptr) !=
        KIT_SUCCESS) {
        setLastError(CVT_WRITE_ERROR);
        return nullptr;
    }
    // Read the TIFF back: one strip holding the whole image is the result.
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    // libtiff works on the locked memory, so the block must stay locked until the TIFF is closed.
    TIFF* tiff = imgkit::tiffOpenMemory(data, size);
    uint64_t *offsets = nullptr, *counts = nullptr;
    uint32_t rowsPerStrip = 0, height = 0;
    uint16_t scheme = 0;
    // The order matters: the arrays are only looked into once their tags have been found. Rows per
    // strip may exceed the height, hence >= and not ==.
    bool single = tiff != nullptr && TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) &&
                  TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) &&
                  TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) &&
                  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) && TIFFGetField(tiff, TIFFTAG_COMPRESSION, &scheme) &&
                  TIFFNumberOfStrips(tiff) == 1 && rowsPerStrip >= height && offsets[0] + counts[0] <= size;
    // The arrays belong to libtiff and go away with the handle, so the two numbers are copied out
    // before closing.
    uint64_t offset = single ? offsets[0] : 0, count = single ? counts[0] : 0;
    imgkit::tiffCloseMemory(tiff);
    if (!single) {
        GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }
    // Source and target overlap when the strip is longer than its offset, for example 5000 bytes
    // at offset 200, which rules out memcpy.
    std::memmove(data, data + offset, size_t(count));
    // A locked block can't be moved, so the lock is dropped before resizing.
    GlobalUnlock(block);
    HGLOBAL shrunk = GlobalReAlloc(block, SIZE_T(count), GMEM_MOVEABLE);
    // A failed GlobalReAlloc leaves the old block allocated, so it has to be freed here.
    if (shrunk == nullptr) {
        GlobalFree(block);
        fileNoMemoryError();
        return nullptr;
    }
    if (length != nullptr)
        *length = DWORD(count);
    // The compression tag the kit wrote, so that the caller can label the strip to match. Both
    // outputs are set only on success.
    if (compression != nullptr)
        *compression = scheme;
    return shrunk;
}

extern "C" WORD cvtDecompressForTiffJ2K(WORD buffer, const void* strip, DWORD size)
{
    setLastError(CVT_OK);
    setCurrentBuffer(buffer);
    KITFILEINFO info{};
    if (strip == nullptr || kitFileInfoMemory(strip, size, &info, 0, nullptr) != KIT_SUCCESS)
        return setLastError(CVT_UNSUITABLE_TARGET);
    KitBitmap bitmap;
    int result = kitLoadMemory(strip, size, &bitmap.bitmap, info.bitsPerPixel > 8 ? 24 : 8, KIT_ORDER_BGR, nullptr,
                               nullptr);
    if (result != KIT_SUCCESS)
        return setLastError(mapKitResult(result));
    // Four bytes per pixel and 16 spare leave room for padded 24-bit rows: 101 pixels need 303
    // bytes and get 420.
    std::vector<BYTE> row(size_t(bitmap.bitmap.width) * 4 + 16);
    for (int i = 0; i < bitmap.bitmap.height; ++i) {
        kitGetBitmapRow(&bitmap.bitmap, row.data(), i, int(row.size()));
        // Rows of a bottom-left bitmap are turned over: of 100 rows, row 0 goes to row 99.
        int y = bitmap.bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.bitmap.height - 1 - i : i;
        // The final 0 takes pixels as B, G, R, matching KIT_ORDER_BGR above. A short write ends
        // the decoding, and rows already written stay in the buffer.
        if (bmpWriteRow(buffer, 0, y, bitmap.bitmap.width, row.data(), 0) != bitmap.bitmap.width)
            return setLastError(CVT_NO_MEMORY);
    }
    return setLastError(CVT_OK);
}
