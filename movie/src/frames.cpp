// Frames into the stream: from DIBs and image buffers, blended between two
// buffers, and buffers resized to the movie's size.
#include "amv_library.h"

#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/dib.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <pixutil/blend.h>
#include <windows.h>
#include <zylutil/keys.h>
#include <zylutil/progress_man.h>

#include <string>

namespace avimaker {
namespace {

// Turns image buffers and DIBs into frames of an AVI stream. Blending mixes two buffers into a
// temporary one and hands each mixture to the buffer writer, which makes a DIB of it and passes
// that to the DIB writer, where the stream is written. The caller's frame counter runs through all
// three: at 0 the stream also receives its format, and it moves on only after a successful write.
// The zoom and the dimension check work on buffers alone.
constexpr UINT kProgressBar = 1016;
constexpr UINT kProgressText = 1028;

// The bytes of a DIB's colour table: biClrUsed entries, or the whole table
// of its depth when that is 0.
size_t colourTableBytes(const BITMAPINFOHEADER& h) {
    // Above 8 bits there is no required palette: BI_BITFIELDS puts three 4-byte colour masks here,
    // and otherwise biClrUsed counts optional entries.
    if (h.biBitCount > 8) return h.biCompression == BI_BITFIELDS ? 12 : size_t(h.biClrUsed) * sizeof(RGBQUAD);
    // A count of 0 or one above the depth's limit is read as the full table, so an 8-bit DIB then
    // has 256 entries of 4 bytes, 1024 in all.
    const size_t full = size_t(1) << h.biBitCount;
    return (h.biClrUsed == 0 || h.biClrUsed > full ? full : h.biClrUsed) * sizeof(RGBQUAD);
}

size_t imageBytes(const BITMAPINFOHEADER& h) {
    // Rows are padded to 4 bytes. A width of 5 at 24 bits gives (120 + 31) / 32 = 4 units, so 16
    // bytes for 15 bytes of pixels.
    const size_t row = ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // A negative height marks a DIB stored top-down; its size is the same.
    return row * size_t(h.biHeight < 0 ? -h.biHeight : h.biHeight);
}

// Waits for the wait cursor's end with the operation.
struct WaitCursorScope {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ~WaitCursorScope() { SetCursor(previous); }
};

}  // namespace
}  // namespace avimaker

extern "C" DWORD amvDIBIntoStream(PAVISTREAM stream, HGLOBAL dib, int* frame, int totalFrames,
                                  CZylProgressMan* progress) {
    using namespace avimaker;
    if (!stream || !frame) return AMV_ERR_ARGUMENTS;
    if (!dib) return AMV_ERR_DIB;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header) return AMV_ERR_DIB;
    const SIZE_T blockSize = GlobalSize(dib);
    const size_t tableBytes = colourTableBytes(*header);
    // biSizeImage may be 0 for uncompressed DIBs, so the size is then worked out from the
    // dimensions.
    const size_t bitsBytes = header->biSizeImage ? header->biSizeImage : imageBytes(*header);
    // The frame must lie within its memory block.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize + tableBytes + bitsBytes > blockSize) {
        GlobalUnlock(dib);
        return AMV_ERR_DIB;
    }
    if (progress) {
        progress->SetPos(kProgressBar, *frame + 1);
        const std::string line = text(708) + std::to_string(*frame + 1) + text(709) + std::to_string(totalFrames);
        progress->SetText(kProgressText, line.c_str());
        const bool cancelled = progress->CheckCancel();
        // The check comes before the write, so a cancelled frame is not in the stream and the
        // counter still names it.
        if (cancelled || utlKeyPressed(VK_ESCAPE)) {
            GlobalUnlock(dib);
            return AMV_CANCELLED;
        }
    }
    DWORD result = AMV_OK;
    if (*frame == 0) {
        // The first frame gives the stream its format: the header with the
        // whole colour table.
        std::string format(reinterpret_cast<const char*>(header), sizeof(BITMAPINFOHEADER));
        // The colour table starts after biSize bytes, which may be more than the plain header's.
        // The format keeps only the plain header, so its biSize is reset below to match.
        format.append(reinterpret_cast<const char*>(header) + header->biSize, tableBytes);
        auto* formatHeader = reinterpret_cast<BITMAPINFOHEADER*>(format.data());
        formatHeader->biSize = sizeof(BITMAPINFOHEADER);
        // The source may say 0 for a full table; the copy states the count outright, for example
        // 1024 / 4 = 256, so that it agrees with the bytes appended.
        if (header->biBitCount <= 8) formatHeader->biClrUsed = DWORD(tableBytes / sizeof(RGBQUAD));
        if (AVIStreamSetFormat(stream, 0, format.data(), LONG(format.size())) != AVIERR_OK) result = AMV_ERR_FORMAT;
    }
    if (result == AMV_OK) {
        BYTE* bits = reinterpret_cast<BYTE*>(header) + header->biSize + tableBytes;
        if (AVIStreamWrite(stream, *frame, 1, bits, LONG(bitsBytes), AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK)
            result = AMV_ERR_WRITE_STREAM;
        else
            ++*frame;
    }
    GlobalUnlock(dib);
    return result;
}

extern "C" DWORD amvFBIntoStream(WORD buffer, PAVISTREAM stream, int* frame, DWORD flags, int totalFrames,
                                 CZylProgressMan* progress) {
    if (!frame || !stream || buffer == 0xFFFF) return AMV_ERR_ARGUMENTS;
    if (dynsIsVisible()) dynsToOverlay(buffer);
    HGLOBAL dib = nullptr;
    // The conversion goes into a temporary buffer with 3 bytes per pixel, so the caller's palette
    // image stays as it is. The temporary is freed on failure and as soon as the DIB has been
    // made.
    if (bmpGetType(buffer) == 1536 && (flags & AMV_PALETTE_TO_RGB)) {
        WORD width = 0, height = 0;
        bmpGetDimension(buffer, &width, &height);
        const WORD colour = imgAlloc(width, height, 3);
        if (colour == 0xFFFF) return AMV_ERR_FRAME_BUFFER;
        if (!bmpCvtToRGB(buffer, colour)) {
            imgFree(colour);
            return AMV_ERR_PALETTE_TO_RGB;
        }
        dib = bmpToDIB(colour);
        imgFree(colour);
    } else {
        dib = bmpToDIB(buffer);
    }
    if (!dib) return AMV_ERR_TO_DIB;
    // The DIB writer only locks and unlocks the block; it still belongs to this function, which
    // frees it whatever the result.
    const DWORD result = amvDIBIntoStream(stream, dib, frame, totalFrames, progress);
    GlobalFree(dib);
    return result;
}

extern "C" DWORD amvWriteBlendedFBs(WORD previous, WORD next, PAVISTREAM stream, DWORD blendingFrames, int* frame,
                                    DWORD flags, int totalFrames, CZylProgressMan* progress) {
    // Declared first so that each return below restores the cursor.
    avimaker::WaitCursorScope wait;
    if (!stream || !frame || previous == 0xFFFF || next == 0xFFFF) return AMV_ERR_ARGUMENTS;
    WORD pw = 0, ph = 0, nw = 0, nh = 0;
    const int pb = bmpGetDimension(previous, &pw, &ph);
    const int nb = bmpGetDimension(next, &nw, &nh);
    if (pw != nw || ph != nh) return AMV_ERR_SIZE_DIFFERS;
    if (bmpGetType(previous) != bmpGetType(next)) return AMV_ERR_TYPE_DIFFERS;
    if (pb != nb) return AMV_ERR_DEPTH_DIFFERS;
    // Tested after the comparisons, so two images that do not match are reported even when no
    // blending is wanted.
    if (blendingFrames == 0) return AMV_OK;
    // One buffer serves all the mixtures. Errors leave the loop rather than the function, so that
    // it is freed below.
    const WORD blended = imgAlloc(pw, ph, pb);
    if (blended == 0xFFFF) return AMV_ERR_FRAME_BUFFER;
    DWORD result = AMV_OK;
    for (DWORD i = 1; i <= blendingFrames && result == AMV_OK; ++i) {
        // The weight in percent, rounded down: 3 blending frames give 25, 50 and 75. Dividing by
        // one more than the count keeps it below 100, and the 64-bit product cannot overflow.
        const DWORD weight = DWORD(i * 100ull / (blendingFrames + 1));
        if (!bmpxBlendImages(next, previous, blended, weight)) {
            result = AMV_ERR_BLENDING;
            break;
        }
        if (pb == 2) {
            // The display range of the mixture: the mean of the two images'.
            WORD pl = 0, phigh = 0, nl = 0, nhigh = 0;
            bmpGetDisplayMap(previous, &pl, &phigh);
            bmpGetDisplayMap(next, &nl, &nhigh);
            // The sums are formed as int, so two WORDs cannot overflow, and the half is cut off:
            // lows of 100 and 201 give 150.
            bmpSetDisplayMap(blended, WORD((pl + nl) * 0.5), WORD((phigh + nhigh) * 0.5), 0);
        }
        result = amvFBIntoStream(blended, stream, frame, flags, totalFrames, progress);
    }
    imgFree(blended);
    return result;
}

extern "C" DWORD amvZoomImage(int* buffer, tagBMPX_ZOOMINFO* zoom) {
    if (!buffer || !zoom) return AMV_ERR_ARGUMENTS;
    const WORD source = WORD(*buffer);
    const int bytes = bmpGetDimension(source, nullptr, nullptr);
    const DWORD width = zoom->destinationWidth, height = zoom->destinationHeight;
    const WORD resized = imgAlloc(int(width), int(height), bytes);
    if (resized == 0xFFFF) return AMV_ERR_FRAME_BUFFER;
    // Every frame takes the movie's size exactly: the ratio was kept (or
    // not) when that size was chosen.
    tagBMPX_ZOOMINFO exact = *zoom;
    exact.keepRatio = 0;
    const DWORD zoomed = bmpxZoomImage(source, resized, &exact);
    // The source size left in the copy goes back to the caller even when the zoom failed, while
    // the cleared keepRatio stays in the copy.
    zoom->sourceWidth = exact.sourceWidth;
    zoom->sourceHeight = exact.sourceHeight;
    if (zoomed != 1) {
        imgFree(resized);
        return AMV_ERR_ZOOM;
    }
    // The old buffer is freed only once the new one is complete. On success the caller's number is
    // replaced and the old one must not be used again; on failure the caller keeps the original.
    imgFree(source);
    *buffer = resized;
    return AMV_OK;
}

extern "C" DWORD amvCheckDimension(WORD buffer, DWORD width, DWORD height, DWORD bytesPerPixel) {
    WORD w = 0, h = 0;
    const int bytes = bmpGetDimension(buffer, &w, &h);
    // A difference in size is reported ahead of one in depth when both are present.
    if (w != width || h != height) return AMV_ERR_SIZE_DIFFERS;
    if (DWORD(bytes) != bytesPerPixel) return AMV_ERR_DEPTH_DIFFERS;
    return AMV_OK;
}
