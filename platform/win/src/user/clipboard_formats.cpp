// Clipboard formats made from one another and the metafile picture's
// metafile, which goes with its block.
#include "clipboard_formats.h"

#include <cstring>

namespace orv_user {
namespace {

// A packed DIB (header and bottom-up 24-bit rows) of a bitmap.
HANDLE dibFromBitmap(HBITMAP bitmap) {
    BITMAP info{};
    // An empty bitmap is refused, so the sizes computed below are positive.
    if (!GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 24;
    header.bmiHeader.biCompression = BI_RGB;
    // Rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
    const SIZE_T stride = (SIZE_T(info.bmWidth) * 3 + 3) & ~SIZE_T(3);
    header.bmiHeader.biSizeImage = DWORD(stride * SIZE_T(info.bmHeight));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + header.bmiHeader.biSizeImage);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, &header.bmiHeader, sizeof(BITMAPINFOHEADER));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), bytes + sizeof(BITMAPINFOHEADER), &header,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(block);
    // GetDIBits returns the rows it copied; with any missing, the block is freed instead of handed
    // out half filled.
    if (rows != info.bmHeight) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// Finds the bits behind the header and colour table and creates a bitmap from them. The block
// stays the caller's and is needed only during the call.
HANDLE bitmapFromDib(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes) return nullptr;
    HBITMAP bitmap = nullptr;
    if (size >= sizeof(BITMAPINFOHEADER)) {
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
        // Entries of four bytes between header and bits: 8 bits per pixel with biClrUsed 0 gives
        // 256, so after a 40-byte header the bits start at 1064. Above 8 bits, compression 3 gives
        // three entries and a start at 52.
        const SIZE_T colors = header->biBitCount <= 8 ? (header->biClrUsed ? header->biClrUsed : 1u << header->biBitCount)
                                                      : (header->biCompression == 3 ? 3 : 0);
        const SIZE_T offset = header->biSize + colors * 4;
        // A header that is too small, or a table that leaves no room for bits, yields null.
        if (header->biSize >= sizeof(BITMAPINFOHEADER) && offset < size) {
            HDC screen = GetDC(nullptr);
            bitmap = CreateDIBitmap(screen, header, CBM_INIT, bytes + offset, reinterpret_cast<const BITMAPINFO*>(bytes),
                                    DIB_RGB_COLORS);
            ReleaseDC(nullptr, screen);
        }
    }
    GlobalUnlock(block);
    return bitmap;
}

}  // namespace

// The relation runs both ways and says nothing about what is held; the caller must check that the
// source is there.
UINT clipboardSourceFormat(UINT format) {
    switch (format) {
        case CF_DIB: return CF_BITMAP;
        case CF_BITMAP: return CF_DIB;
        default: return 0;
    }
}

// The type of the source handle depends on the target: a bitmap for CF_DIB, a global memory block
// for CF_BITMAP.
HANDLE clipboardConvert(UINT format, HANDLE source) {
    if (!source) return nullptr;
    switch (format) {
        case CF_DIB: return dibFromBitmap(static_cast<HBITMAP>(source));
        case CF_BITMAP: return bitmapFromDib(source);
        default: return nullptr;
    }
}

void clipboardReleaseMetafilePict(HANDLE block) {
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(block));
    if (!picture) return;
    // The handle is read only if the block is large enough to contain the whole record.
    if (GlobalSize(block) >= sizeof(METAFILEPICT)) DeleteMetaFile(picture->hMF);
    GlobalUnlock(block);
}

}  // namespace orv_user
