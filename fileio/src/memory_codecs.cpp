// Compressed memory blocks of DIBs (thumbnails and page images of the
// report and image database modules) and their decoding.
#include "library.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zylfile {

namespace {

// Encodes a kit bitmap by the memory codec flags into a new block.
HGLOBAL encodeBitmap(KITBITMAP& bitmap, int quality, DWORD flags)
{
    // A palette counts as grey only if it is the even ramp in rising order: 0 and 255 at 1 bit,
    // multiples of 17 at 4 bits. An inverted ramp fails and is saved as 24-bit, since an 8-bit
    // grey save would lose the palette's meaning.
    bool grey = true;
    if (bitmap.bitsPerPixel <= 8)
        for (int i = 0; i < (1 << bitmap.bitsPerPixel); ++i) {
            int v = i * 255 / ((1 << bitmap.bitsPerPixel) - 1);
            const RGBQUAD& c = bitmap.palette[i];
            grey = grey && c.rgbRed == v && c.rgbGreen == v && c.rgbBlue == v;
        }
    int bits = (flags & CVT_MEM_FORCE24) || bitmap.bitsPerPixel > 8 || !grey ? 24 : 8;
    int format = KIT_FMT_JPEG, factor = qualityFactor(quality);
    // The format flags are tried in this order, so CVT_MEM_FORMAT5 beats CVT_MEM_J2K when both are
    // set.
    if (flags & CVT_MEM_FORMAT5) {
        format = KIT_FMT_JFIF_MEMORY;
    } else if (flags & CVT_MEM_J2K) {
        format = KIT_FMT_J2K;
        KITJ2KOPTIONS options{};
        // The defaults must come first, or they would overwrite the fields set below. The options
        // reach the kit by their own call, which therefore has to precede kitSaveMemory.
        kitGetDefaultJ2KOptions(&options);
        options.colorTransform = FALSE;
        options.compressionControl = KIT_J2K_QUALITY_FACTOR;
        options.passes = 5;
        options.progressionOrder = 1;
        kitSetJ2KOptions(&options);
    } else if (flags & CVT_MEM_JFIF_DEFAULT) {
        factor = 0;
    }
    HGLOBAL block = nullptr;
    SIZE_T size = 0;
    if (kitSaveMemory(&block, &bitmap, format, bits, factor, &size, nullptr) != KIT_SUCCESS)
        return nullptr;
    return block;
}

// Takes either a DIB handle or a header with separate bits; when dib is set, the info and bits
// arguments are ignored.
HGLOBAL compress(HGLOBAL dib, const BITMAPINFO* info, SIZE_T infoSize, const void* bits, SIZE_T bitsSize, int quality,
                 DWORD flags)
{
    std::unique_ptr<WaitCursor> wait(flags & CVT_MEM_WAIT_CURSOR ? new WaitCursor : nullptr);
    KitBitmap bitmap;
    int result = dib != nullptr ? kitChangeFromDIB(&bitmap.bitmap, dib)
                                : kitConvertFromBitmapInfo(&bitmap.bitmap, info, infoSize, bits, bitsSize);
    if (result != KIT_SUCCESS) {
        // Only malformed input sets an error code here; other kit failures just return null.
        if (result == KIT_ERR_BAD_DATA)
            setLastError(CVT_BAD_ARGUMENT);
        return nullptr;
    }
    return encodeBitmap(bitmap.bitmap, quality, flags);
}

// The header and colour table of a BITMAPINFO: 40 bytes and biClrUsed
// entries (2^bits when 0 and the image is not 24-bit), bounded by 256.
SIZE_T infoSizeOf(const BITMAPINFO* info)
{
    // An 8-bit image with biClrUsed 0 gives 40 + 256 * 4 = 1064 bytes; a 24-bit one gives 40, or
    // 52 with the three colour masks of compression 3.
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD colours = h.biClrUsed != 0 ? h.biClrUsed : h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
    return 40 + SIZE_T(std::min<DWORD>(colours, 256)) * 4 + (h.biCompression == 3 ? 12 : 0);
}

}  // namespace

}  // namespace zylfile

using namespace zylfile;

extern "C" HGLOBAL cvtCompressDIBtoMemory(HGLOBAL dib, int quality, DWORD flags)
{
    if (dib == nullptr)
        return nullptr;
    // Ownership passes with the call, so the caller must not use the handle afterwards. Without
    // this flag the DIB is only read and stays the caller's.
    if (flags & CVT_MEM_OWNS_SOURCE)
        return compress(dib, nullptr, 0, nullptr, 0, quality, flags);  // the kit frees the DIB
    const auto* data = static_cast<const BYTE*>(GlobalLock(dib));
    if (data == nullptr)
        return nullptr;
    SIZE_T size = GlobalSize(dib);
    HGLOBAL block = nullptr;
    // infoSizeOf reads the 40-byte header, so a shorter block must be turned away first.
    if (size < 40) {
        setLastError(CVT_BAD_ARGUMENT);
    } else {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(data);
        // The clamp keeps size - infoSize from wrapping: a 500-byte block whose header implies
        // 1064 bytes leaves 0 bytes of bits.
        SIZE_T infoSize = std::min(infoSizeOf(info), size);
        block = compress(nullptr, info, infoSize, data + infoSize, size - infoSize, quality, flags);
    }
    // The header and bits point into the locked block, so it is unlocked only after compress is
    // done.
    GlobalUnlock(dib);
    return block;
}

extern "C" HGLOBAL cvtCompressBitmapToMemory(const BITMAPINFO* info, void* bits, int quality, DWORD flags)
{
    if (info == nullptr || bits == nullptr)
        return nullptr;
    // The bits come as a global memory pointer: its block bounds what is read.
    HGLOBAL bitsBlock = GlobalHandle(bits);
    SIZE_T bitsSize = bitsBlock != nullptr ? GlobalSize(bitsBlock) : 0;
    HGLOBAL block = compress(nullptr, info, infoSizeOf(info), bits, bitsSize, quality, flags);
    // The bits are released whether or not the compression succeeded.
    if ((flags & CVT_MEM_OWNS_SOURCE) && bitsBlock != nullptr) {
        GlobalUnlock(bitsBlock);
        GlobalFree(bitsBlock);
    }
    return block;
}

extern "C" HGLOBAL cvtCompressFromDIB(HGLOBAL dib, BOOL flag, int quality)
{
    // Both variants force 24 bits and omit CVT_MEM_OWNS_SOURCE, so the caller keeps the DIB.
    return cvtCompressDIBtoMemory(dib, quality, flag ? CVT_MEM_FORMAT5 | CVT_MEM_FORCE24 : CVT_MEM_FORCE24);
}

extern "C" HGLOBAL cvtDecompressToDIB(HGLOBAL block)
{
    if (block == nullptr)
        return nullptr;
    WaitCursor wait;
    SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (data == nullptr)
        return nullptr;
    KitBitmap bitmap;
    int result = kitLoadMemory(data, size, &bitmap.bitmap, 0, KIT_ORDER_BGR, nullptr, nullptr);
    // Unlocked before the result is looked at, so that success and failure both leave the caller's
    // block unlocked.
    GlobalUnlock(block);
    return result == KIT_SUCCESS ? kitConvertToDIB(&bitmap.bitmap) : nullptr;
}

extern "C" BOOL cvtDecompressBitmapFromMemory(const void* data, DWORD size, void* output, DWORD outputSize,
                                              DWORD* total, DWORD flags)
{
    KITFILEINFO info{};
    if (data == nullptr || output == nullptr || kitFileInfoMemory(data, size, &info, 0, nullptr) != KIT_SUCCESS)
        return FALSE;
    int bits = info.bitsPerPixel > 8 ? 24 : 8;
    // Computed in 64 bits so that large dimensions can't wrap and pass the size check. With flag
    // 1, a row of 101 pixels at 24 bits grows from 303 to 304 bytes.
    uint64_t rowLength = uint64_t(info.width) * uint64_t(bits) / 8;
    if (flags & 1)
        rowLength = (rowLength + 3) & ~uint64_t(3);
    // Checked from the header alone, before decoding, so a too small output is left untouched.
    if (rowLength * uint64_t(info.height) > outputSize)
        return FALSE;
    KitBitmap bitmap;
    if (kitLoadMemory(data, size, &bitmap.bitmap, bits, KIT_ORDER_BGR, nullptr, nullptr) != KIT_SUCCESS)
        return FALSE;
    // Output runs top-down, or bottom-up with flag 2. A bottom-left bitmap with flag 2 is already
    // in the wanted order, so the two conditions cancel out.
    bool flip = ((flags & 2) != 0) != (bitmap.bitmap.viewPerspective == KIT_BOTTOM_LEFT);
    auto* out = static_cast<BYTE*>(output);
    for (int i = 0; i < bitmap.bitmap.height; ++i) {
        int row = flip ? bitmap.bitmap.height - 1 - i : i;
        kitGetBitmapRow(&bitmap.bitmap, out + uint64_t(row) * rowLength, i, int(rowLength));
    }
    // Added to the caller's count, not stored, so it can run over several images and must be
    // initialised by the caller.
    if (total != nullptr)
        *total += DWORD(rowLength * uint64_t(info.height));
    return TRUE;
}
