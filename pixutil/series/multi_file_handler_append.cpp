// Appending images to a sequence: the viewport resize and the blended
// in-between frames, for image buffers and for DIBs. Writing each frame is
// in multi_file_handler_write.cpp.
#include "multi_file_handler.h"

#include "mfh_writer.h"

#include <afx/winapp.h>
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <pixutil/frame.h>
#include <pixutil/zoom.h>
#include <zylbase/colour_conversions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>

#include <algorithm>

namespace {

// The hourglass while an image is appended.
class WaitCursor {
public:
    // Counts the hourglass up for the lifetime of the object, so that each early return of an
    // append counts it down again.
    WaitCursor() {
        if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
    }
    ~WaitCursor() {
        if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
    }
    // A copy would count down a second time in its destructor.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The blend class of a DIB: 512 for 24 bits, 256 for the 8-bit grey ramp,
// 1536 for other palette DIBs; 0 for depths that cannot blend.
DWORD dibClass(HGLOBAL dib, LONG* width, LONG* height) {
    // Returns 0 also when the memory cannot be locked; width and height are then not set, so
    // callers start them at 0.
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (header == nullptr) return 0;
    *width = header->biWidth;
    *height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    DWORD kind = 0;
    // The grey ramp is tested before the general palette case, because it has 8 bits as well and
    // would be taken for 1536. A depth such as 32 bits matches none and stays 0.
    if (header->biBitCount == 24)
        kind = 512;
    else if (dibIsGray256(header))
        kind = 256;
    else if (header->biBitCount <= 8)
        kind = 1536;
    GlobalUnlock(dib);
    return kind;
}

// destination = (1 - t) × previous + t × next over DIBs of one size and
// layout.
bool blendDIBs(HGLOBAL previous, HGLOBAL next, HGLOBAL destination, int elementKind, double t) {
    // Size and row count are read from `previous` alone and used for all three, so the caller must
    // have matched them before.
    auto* a = static_cast<BITMAPINFOHEADER*>(GlobalLock(previous));
    auto* b = static_cast<BITMAPINFOHEADER*>(GlobalLock(next));
    auto* c = static_cast<BITMAPINFOHEADER*>(GlobalLock(destination));
    LPBYTE* rowsA = a ? dibAllocRowPointers(a) : nullptr;
    LPBYTE* rowsB = b ? dibAllocRowPointers(b) : nullptr;
    LPBYTE* rowsC = c ? dibAllocRowPointers(c) : nullptr;
    bool blended = false;
    if (rowsA && rowsB && rowsC) {
        const uint32_t height = uint32_t(a->biHeight < 0 ? -a->biHeight : a->biHeight);
        // The weight passed is the share of the first array, the previous image: t = 0.25 passes
        // 0.75.
        blended = matBlendArrays2v(reinterpret_cast<void**>(rowsA), reinterpret_cast<void**>(rowsB),
                                   reinterpret_cast<void**>(rowsC), elementKind, uint32_t(a->biWidth), height, 1.0 - t,
                                   0) != 0;
    }
    // The row pointers lead into the locked memory, so they are freed before it is unlocked, also
    // when just some of them could be made.
    for (LPBYTE* rows : {rowsA, rowsB, rowsC})
        if (rows) dibFreeRowPointers(rows);
    for (HGLOBAL dib : {previous, next, destination})
        GlobalUnlock(dib);
    return blended;
}

// The next share of the new image, limited to 1.
double nextShare(double t, double step) {
    // With alpha 30 the shares run 0.3, 0.6, 0.9 and then 1 instead of 1.2, so the last step is
    // the whole new image.
    return std::min(t + step, 1.0);
}

// Above this share the new image itself follows instead of a blend.
constexpr double kWholeImage = 0.9999999;

} // namespace

// ---- image buffers ---------------------------------------------------------

BOOL CBmpxMultiFileHandler::AppendFB(WORD buffer, BOOL owns) {
    // Checks for an earlier error, resizes, then either writes the image directly, starts the
    // blending with it, or blends from the previous image to it. With `owns` set the buffer is
    // given up on each path, so the caller must not touch it after the call, whatever the result.
    WaitCursor wait;
    if (m_error) {
        Release(buffer, owns);
        return FALSE;
    }
    // On failure the buffer has already been released inside, so it must not be released here
    // again.
    if (!ResizeToViewport(&buffer, &owns)) return FALSE;
    if (BlendAlpha() == 100) return WriteFrameFB(buffer, owns);
    if (m_previousFrame == 0xFFFF && m_previousDIB == nullptr) return BeginBlendFB(buffer, owns);
    // A blended save stays with the form of its first image; buffers cannot follow DIBs.
    if (m_previousDIB != nullptr) {
        SetError(MFH_ERROR_ARGUMENT);
        Release(buffer, owns);
        return FALSE;
    }
    // Matching may swap in a converted buffer and set `owns`. BlendFB takes nothing over, so one
    // release covers success and failure alike.
    if (MatchPreviousFB(&buffer, &owns)) BlendFB(buffer);
    Release(buffer, owns);
    return m_error == MFH_ERROR_NONE;
}

// Returns TRUE with the buffer untouched when there is nothing to resize. Otherwise the caller
// gets a new buffer that it owns, even if it did not own the source, and the source is released in
// success and failure.
BOOL CBmpxMultiFileHandler::ResizeToViewport(WORD* buffer, BOOL* owns) {
    if (!(m_flags & MFH_VIEWPORT_ENABLED) || m_writer == nullptr || !m_writer->IsZoomEnabled()) return TRUE;
    const WORD resized = bmpxAdjustFBtoViewport(*buffer, m_writer->GetZoomSize(), m_writer->GetZoomInterpolation());
    Release(*buffer, *owns);
    if (resized == 0xFFFF) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    *buffer = resized;
    *owns = TRUE;
    return TRUE;
}

// Sets up the two frames that blending needs: the previous image as starting point and a target
// for the mixes. The first image itself is written unblended.
BOOL CBmpxMultiFileHandler::BeginBlendFB(WORD buffer, BOOL owns) {
    // Small placeholders, to be filled by the copy or conversion below. If one allocation fails,
    // the other is freed later by FreeWorkingFrames.
    m_previousFrame = imgAlloc(16, 16, 1);
    m_blendFrame = imgAlloc(16, 16, 1);
    if (m_previousFrame == 0xFFFF || m_blendFrame == 0xFFFF) {
        SetError(MFH_ERROR_MEMORY);
        Release(buffer, owns);
        return FALSE;
    }
    // Grey and three-byte RGB frames blend as they are; every other kind
    // becomes 24-bit RGB first.
    const int type = bmpGetType(buffer);
    const int bytes = bmpGetDimension(buffer, nullptr, nullptr);
    const BOOL copied = type == 256 || (type == 512 && bytes == 3)
                            ? imgCopy(buffer, m_previousFrame)
                            : bmpxConvertColorSpace(buffer, m_previousFrame, 24, 4, 0);
    Release(buffer, owns);
    if (!copied) {
        SetError(MFH_ERROR_UNSPECIFIED);
        return FALSE;
    }
    // The copy gives the target the size and layout of the first image. Both frames remain with
    // the handler, hence FALSE for the ownership.
    if (WriteFrameFB(m_previousFrame, FALSE) && !imgCopy(m_previousFrame, m_blendFrame)) SetError(MFH_ERROR_MEMORY);
    return m_error == MFH_ERROR_NONE;
}

// Brings a new image into the layout of the previous one, since blending works element by element.
// The first image decides for the whole save. On failure `*buffer` is unchanged and still the
// caller's to release.
BOOL CBmpxMultiFileHandler::MatchPreviousFB(WORD* buffer, BOOL* owns) {
    WORD previousWidth = 0, previousHeight = 0, width = 0, height = 0;
    const int previousBytes = bmpGetDimension(m_previousFrame, &previousWidth, &previousHeight);
    const int bytes = bmpGetDimension(*buffer, &width, &height);
    // Sizes are compared, not adapted: a 640 × 480 image after one of 800 × 600 ends in an error.
    if (width != previousWidth || height != previousHeight) {
        SetError(MFH_ERROR_BLEND);
        return FALSE;
    }
    bool toRGB = false, toGray = false;
    // Three bytes per pixel: a new image of another depth becomes 24-bit RGB. Two bytes: no
    // conversion is tried, the depths must agree. Otherwise the previous frame must be type 256,
    // and the new image becomes grey unless it already is.
    if (previousBytes == 3) {
        toRGB = bytes != 3;
    } else if (previousBytes == 2) {
        if (bytes != 2) {
            SetError(MFH_ERROR_BLEND);
            return FALSE;
        }
    } else {
        if (bmpGetType(m_previousFrame) != 256) {
            SetError(MFH_ERROR_BLEND);
            return FALSE;
        }
        toGray = !(bytes == 1 && bmpGetType(*buffer) == 256);
    }
    if (!toRGB && !toGray) return TRUE;
    const WORD converted = imgAlloc(16, 16, 1);
    const BOOL done = converted != 0xFFFF && (toRGB ? bmpxConvertColorSpace(*buffer, converted, 24, 4, 0)
                                                    : bmpxConvertToGrayScale(*buffer, converted));
    if (!done) {
        if (converted != 0xFFFF) imgFree(converted);
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    // The source is given up after the conversion has succeeded; before that the caller could not
    // release it on failure.
    Release(*buffer, *owns);
    *buffer = converted;
    *owns = TRUE;
    return TRUE;
}

// Writes the mixes between the previous and the new image, then the new image itself. Each mix
// starts from the unchanged previous frame, not from the last mix, so the shares grow evenly.
BOOL CBmpxMultiFileHandler::BlendFB(WORD buffer) {
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(m_previousFrame, &width, &height);
    const int elementKind = bytes == 3 ? 9 : bytes == 2 ? 4 : 2;
    const double step = BlendAlpha() * 0.01;
    imgCopyProps(m_previousFrame, m_blendFrame);
    bool newProperties = false;
    // Alpha 25 gives mixes at 0.25, 0.5 and 0.75 and the whole image at 1: four frames. An error
    // recorded while a frame is written ends the loop through its condition.
    for (double t = step; m_error == MFH_ERROR_NONE; t = nextShare(t, step)) {
        // Mixes carry the properties of the image that dominates: the previous one below one half,
        // the new one from there on. The flag limits the copy to once.
        if (t >= 0.5 && !newProperties) {
            imgCopyProps(buffer, m_blendFrame);
            newProperties = true;
        }
        // Compared with a little less than 1 because of rounding: ten steps of 0.1 add up to
        // 0.9999999999999999, which would otherwise give one more mix before the image.
        if (t > kWholeImage) {
            // Copied, not taken over, because AppendFB still releases `buffer`. The copy is also
            // the starting point for the next image.
            if (!imgCopy(buffer, m_previousFrame))
                SetError(MFH_ERROR_MEMORY);
            else
                WriteFrameFB(m_previousFrame, FALSE);
            break;
        }
        LPBYTE* previousRows = bmpAllocRowPointers(m_previousFrame);
        LPBYTE* newRows = bmpAllocRowPointers(buffer);
        LPBYTE* blendRows = bmpAllocRowPointers(m_blendFrame);
        const bool blended =
            previousRows && newRows && blendRows &&
            matBlendArrays2v(reinterpret_cast<void**>(previousRows), reinterpret_cast<void**>(newRows),
                             reinterpret_cast<void**>(blendRows), elementKind, width, height, 1.0 - t, 0) != 0;
        // Freed before the mix is written and also when the blend failed.
        for (LPBYTE* rows : {previousRows, newRows, blendRows})
            if (rows) bmpFreeRowPointers(rows);
        if (!blended) {
            SetError(MFH_ERROR_MEMORY);
            break;
        }
        WriteFrameFB(m_blendFrame, FALSE);
    }
    return m_error == MFH_ERROR_NONE;
}

// ---- DIBs ------------------------------------------------------------------

BOOL CBmpxMultiFileHandler::AppendDIB(HGLOBAL dib, BOOL owns) {
    // Same course as AppendFB. A null DIB is refused before anything else and records no error.
    if (dib == nullptr) return FALSE;
    WaitCursor wait;
    if (m_error) {
        Release(dib, owns);
        return FALSE;
    }
    if (!ResizeToViewport(&dib, &owns)) return FALSE;
    if (BlendAlpha() == 100) return WriteFrameDIB(dib, owns);
    if (m_previousDIB == nullptr && m_previousFrame == 0xFFFF) return BeginBlendDIB(dib, owns);
    if (m_previousFrame != 0xFFFF) {
        SetError(MFH_ERROR_ARGUMENT);
        Release(dib, owns);
        return FALSE;
    }
    // Unlike the buffer path, the release is split: here after a failed match, otherwise inside
    // BlendDIB, which may keep the DIB.
    if (!MatchPreviousDIB(&dib, &owns)) {
        Release(dib, owns);
        return FALSE;
    }
    return BlendDIB(dib, owns);
}

// The DIB twin of the resize above, with the same ownership rule: after FALSE the source is
// already gone.
BOOL CBmpxMultiFileHandler::ResizeToViewport(HGLOBAL* dib, BOOL* owns) {
    if (!(m_flags & MFH_VIEWPORT_ENABLED) || m_writer == nullptr || !m_writer->IsZoomEnabled()) return TRUE;
    HGLOBAL resized = bmpxAdjustDIBtoViewport(*dib, m_writer->GetZoomSize(), m_writer->GetZoomInterpolation());
    Release(*dib, *owns);
    if (resized == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    *dib = resized;
    *owns = TRUE;
    return TRUE;
}

BOOL CBmpxMultiFileHandler::BeginBlendDIB(HGLOBAL dib, BOOL owns) {
    LONG width = 0, height = 0;
    const DWORD kind = dibClass(dib, &width, &height);
    // An owned DIB that can blend as it is becomes the previous frame without a copy; one that is
    // not owned is copied, so the caller keeps his. Other kinds are converted to 24 bits.
    if (kind == 256 || kind == 512)
        m_previousDIB = owns ? dib : dibCopyHandle(dib);
    else {
        m_previousDIB = dibConvertColorSpace(dib, 24, 4, 0, 0);
        Release(dib, owns);
    }
    // A copy serves as the target because it already has the right header and size.
    m_blendDIB = m_previousDIB ? dibCopyHandle(m_previousDIB) : nullptr;
    if (m_blendDIB == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    return WriteFrameDIB(m_previousDIB, FALSE);
}

BOOL CBmpxMultiFileHandler::MatchPreviousDIB(HGLOBAL* dib, BOOL* owns) {
    LONG previousWidth = 0, previousHeight = 0, width = 0, height = 0;
    const DWORD previousKind = dibClass(m_previousDIB, &previousWidth, &previousHeight);
    const DWORD kind = dibClass(*dib, &width, &height);
    if (previousKind == 0 || kind == 0 || width != previousWidth || height != previousHeight) {
        SetError(MFH_ERROR_BLEND);
        return FALSE;
    }
    // The previous DIB is grey (256) or 24-bit (512) after BeginBlendDIB, so a palette DIB (1536)
    // cannot pass here unconverted: it becomes whichever of the two the save began with.
    if (kind == previousKind) return TRUE;
    HGLOBAL converted = previousKind == 256 ? dibConvertToGrayScale(*dib) : dibConvertColorSpace(*dib, 24, 4, 0, 0);
    if (converted == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    Release(*dib, *owns);
    *dib = converted;
    *owns = TRUE;
    return TRUE;
}

BOOL CBmpxMultiFileHandler::BlendDIB(HGLOBAL dib, BOOL owns) {
    LONG width = 0, height = 0;
    const int elementKind = dibClass(m_previousDIB, &width, &height) == 512 ? 9 : 2;
    const double step = BlendAlpha() * 0.01;
    // Same steps as in BlendFB: alpha 50 writes one mix at 0.5 and then the whole image.
    for (double t = step; m_error == MFH_ERROR_NONE; t = nextShare(t, step)) {
        if (t > kWholeImage) {
            HGLOBAL whole = owns ? dib : dibCopyHandle(dib);
            // Without this the release at the end would free the DIB that is now the previous
            // frame.
            owns = FALSE; // taken over
            if (whole == nullptr) {
                SetError(MFH_ERROR_MEMORY);
                break;
            }
            // The old frame is freed once its successor is certain to exist.
            GlobalFree(m_previousDIB);
            m_previousDIB = whole;
            WriteFrameDIB(m_previousDIB, FALSE);
            break;
        }
        if (!blendDIBs(m_previousDIB, dib, m_blendDIB, elementKind, t)) {
            SetError(MFH_ERROR_MEMORY);
            break;
        }
        WriteFrameDIB(m_blendDIB, FALSE);
    }
    Release(dib, owns);
    return m_error == MFH_ERROR_NONE;
}
