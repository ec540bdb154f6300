// Writing one frame of a sequence: the conversion to the colour mode (image
// buffers for the two TIFF kinds, kit bitmaps for GIF and AVI), opening the
// writer at the first frame, and handing the frame over.
#include "multi_file_handler.h"

#include "mfh_writer.h"

#include <imgkit/colour.h>
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <pixutil/bridge.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/colour_conversions.h>

namespace {

// Used by the buffer and the bitmap conversion alike, so TIFF frames dither by the same rules as
// GIF and AVI frames.
constexpr DWORD kDitherFlags = KIT_CRF_FLOYDSTEINBERG | KIT_CRF_FIXEDPALETTE;

bool isTiffKind(DWORD type) {
    return type == MFH_TYPE_MULTI_TIFF || type == MFH_TYPE_TIFF_SERIES;
}

// The first mode of `order` whose bit the flags carry; 0 for none.
template <size_t N> DWORD firstMode(DWORD flags, const DWORD (&order)[N]) {
    for (DWORD mode : order)
        if (flags & mode) return mode;
    return 0;
}

// A kit bitmap of a DIB: an owned DIB is taken over, another one copied.
bool bitmapFromDIB(HGLOBAL dib, BOOL owns, KITBITMAP* bitmap) {
    HGLOBAL block = owns ? dib : dibCopyHandle(dib);
    return block != nullptr && kitChangeFromDIB(bitmap, block) == KIT_SUCCESS;
}

bool colorRes(KITBITMAP* bitmap, int bits, DWORD flags) {
    return kitColorResBitmap(bitmap, bitmap, bits, flags, nullptr, 0) == KIT_SUCCESS;
}

} // namespace

// An owned buffer is given up on every path, also on failure, so the caller must not touch it
// after the call. An error once set stays in force here: each later frame is released and refused
// without being converted.
BOOL CBmpxMultiFileHandler::WriteFrameFB(WORD buffer, BOOL owns) {
    if (m_error) {
        Release(buffer, owns);
        return FALSE;
    }
    ShowProgress();
    // Both guards last until the function returns, so they cover the conversion and the writer's
    // work too.
    CBmpxSilentStatusBar silentStatus;
    CBmpxSilentMessageBox silentMessages;
    if (isTiffKind(m_type)) return WriteBufferToTiff(buffer, owns);
    HGLOBAL dib = bmpToDIB(buffer);
    // The DIB is a separate block, so the source can go before the null test, and the DIB is
    // passed on below as owned whatever `owns` was.
    Release(buffer, owns);
    if (dib == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    return WriteDIBToWriter(dib, TRUE);
}

BOOL CBmpxMultiFileHandler::WriteFrameDIB(HGLOBAL dib, BOOL owns) {
    if (m_error) {
        Release(dib, owns);
        return FALSE;
    }
    ShowProgress();
    CBmpxSilentStatusBar silentStatus;
    CBmpxSilentMessageBox silentMessages;
    // The caller's ownership passes on unchanged, so the DIB must not be released here.
    if (!isTiffKind(m_type)) return WriteDIBToWriter(dib, owns);
    // The TIFF kinds convert and write image buffers.
    const WORD buffer = CMfhWriter::BufferFromDIB(dib);
    Release(dib, owns);
    if (buffer == 0xFFFF) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    return WriteBufferToTiff(buffer, TRUE);
}

BOOL CBmpxMultiFileHandler::WriteBufferToTiff(WORD buffer, BOOL owns) {
    if (owns) {
        // An owned buffer may be overwritten, so source and target are the same and no second
        // buffer is needed.
        if (!ConvertBuffer(buffer, buffer)) {
            Release(buffer, owns);
            SetError(MFH_ERROR_MEMORY);
            return FALSE;
        }
    } else {
        // A frame of four bytes a pixel stays in `converted` only when the
        // mode changed nothing.
        const WORD converted = imgAlloc(16, 16, 4);
        if (converted == 0xFFFF || !ConvertBuffer(buffer, converted)) {
            if (converted != 0xFFFF) imgFree(converted);
            SetError(MFH_ERROR_MEMORY);
            return FALSE;
        }
        // For example, a three-byte source in RGB mode leaves the scratch buffer untouched at four
        // bytes: it is freed and the caller's buffer is written, still not owned. In optimized
        // mode the scratch buffer becomes 8-bit and takes the caller's place as an owned buffer.
        if (bmpGetDimension(converted, nullptr, nullptr) != 4) {
            buffer = converted;
            owns = TRUE;
        } else {
            imgFree(converted);
        }
    }
    if (m_framesWritten == 0) {
        WORD width = 0, height = 0;
        // Measured after the conversion, because the writer is opened with the layout really
        // written: three bytes a pixel give a depth of 24, one byte gives 8.
        const int bytes = bmpGetDimension(buffer, &width, &height);
        // A fresh writer reads its zoom settings again.
        SetType(m_type);
        if (m_writer) {
            m_writer->SetDelay(m_delay);
            m_writer->Open(m_fileName, width, height, 8 * DWORD(bytes), 0);
        }
        // Open's outcome is read from m_error. The buffer has not been handed to the writer yet,
        // so it is released here.
        if (m_writer == nullptr || m_error) {
            SetError(MFH_ERROR_UNSPECIFIED);
            Release(buffer, owns);
            return FALSE;
        }
    }
    // From here on the writer has the buffer together with `owns`, so there is no release after
    // it. The count, which decides whether the next call opens the writer, grows only for a frame
    // accepted without error.
    if (m_writer->AppendFB(buffer, owns) && m_error == MFH_ERROR_NONE) ++m_framesWritten;
    return m_error == MFH_ERROR_NONE;
}

BOOL CBmpxMultiFileHandler::WriteDIBToWriter(HGLOBAL dib, BOOL owns) {
    KITBITMAP bitmap{};
    if (!bitmapFromDIB(dib, owns, &bitmap)) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    // Must come before Open, as it can change both the depth of the bitmap and m_flags.
    if (!ConvertBitmap(&bitmap)) {
        kitFreeBitmap(&bitmap);
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    if (m_writer == nullptr) {
        kitFreeBitmap(&bitmap);
        SetError(MFH_ERROR_UNSPECIFIED);
        return FALSE;
    }
    if (m_framesWritten == 0) {
        m_writer->SetDelay(m_delay);
        m_writer->SetProgress(0);
        // A 24-bit first frame of a GIF set to RGB arrives here with 8 bits a pixel and with ideal
        // in m_flags.
        m_writer->Open(m_fileName, DWORD(bitmap.width), DWORD(bitmap.height), DWORD(bitmap.bitsPerPixel), m_flags);
    }
    // After a failed Open no DIB is made. m_error is tested before the null DIB so that Open's own
    // error is kept and not replaced by the memory error.
    HGLOBAL frame = m_error ? nullptr : kitConvertToDIB(&bitmap);
    kitFreeBitmap(&bitmap);
    if (m_error) return FALSE;
    if (frame == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    if (m_writer->AppendDIB(frame, TRUE) && m_error == MFH_ERROR_NONE) ++m_framesWritten;
    return m_error == MFH_ERROR_NONE;
}

// Source and target may be the same buffer. TRUE can also mean that the source already fits and
// the target was not touched, which WriteBufferToTiff relies on.
BOOL CBmpxMultiFileHandler::ConvertBuffer(WORD source, WORD target) {
    // Keep comes first here but last in ConvertBitmap: flags with both the keep and the RGB bit
    // leave a buffer alone but turn a bitmap into 24 bits.
    static constexpr DWORD kOrder[] = {MFH_COLOR_KEEP,      MFH_COLOR_RGB,    MFH_COLOR_GRAY,
                                       MFH_COLOR_OPTIMIZED, MFH_COLOR_DITHER, MFH_COLOR_IDEAL};
    const int bytes = bmpGetDimension(source, nullptr, nullptr);
    const int type = bmpGetType(source);
    switch (firstMode(m_flags, kOrder)) {
    case MFH_COLOR_RGB: return bytes == 3 || bmpxConvertColorSpace(source, target, 24, KIT_CRF_BYTEORDERBGR, 0);
    case MFH_COLOR_GRAY:
        // One byte a pixel is not enough; a one-byte buffer of any other type is still converted.
        if ((type == 256 || type == 1280) && bytes == 1) return TRUE;
        return bmpxConvertToGrayScale(source, target);
    // Runs even for a frame that is 8-bit already, whereas ideal leaves such a frame as it is.
    case MFH_COLOR_OPTIMIZED: return bmpxConvertColorSpace(source, target, 8, KIT_CRF_OPTIMIZEDPALETTE, 0);
    case MFH_COLOR_DITHER:
        if (bytes == 3) return bmpxConvertColorSpace(source, target, 8, kDitherFlags, 0);
        // Dithering starts from three bytes a pixel, so other depths go through 24 bits first. The
        // second step works within the target, which leaves a separate source unchanged.
        return bmpxConvertColorSpace(source, target, 24, KIT_CRF_BYTEORDERBGR, 0) &&
               bmpxConvertColorSpace(target, target, 8, kDitherFlags, 0);
    case MFH_COLOR_IDEAL: return bytes == 1 || bmpxConvertColorSpace(source, target, 8, KIT_CRF_OPTIMIZEDPALETTE, 0);
    default: return TRUE; // keep
    }
}

BOOL CBmpxMultiFileHandler::ConvertBitmap(KITBITMAP* bitmap) {
    // A GIF holds 8-bit frames only: RGB, and keep of a deeper bitmap, turn
    // into ideal, which the flag word then shows.
    if (m_type == MFH_TYPE_GIF) {
        // Any depth but 8 counts, so a 1-bit or 4-bit bitmap in keep mode turns into ideal as
        // well.
        const bool keepDeeper = (m_flags & MFH_COLOR_MODES) == MFH_COLOR_KEEP && bitmap->bitsPerPixel != 8;
        // Has to precede the switch, which reads m_flags again.
        if ((m_flags & MFH_COLOR_RGB) || keepDeeper) SetColorModes(MFH_COLOR_IDEAL);
    }
    static constexpr DWORD kOrder[] = {MFH_COLOR_RGB,    MFH_COLOR_GRAY,  MFH_COLOR_OPTIMIZED,
                                       MFH_COLOR_DITHER, MFH_COLOR_IDEAL, MFH_COLOR_KEEP};
    switch (firstMode(m_flags, kOrder)) {
    case MFH_COLOR_RGB: return bitmap->bitsPerPixel == 24 || colorRes(bitmap, 24, KIT_CRF_BYTEORDERBGR);
    case MFH_COLOR_GRAY:
        // The palette is checked as well as the depth, since an 8-bit bitmap may hold colours.
        if (bitmap->bitsPerPixel <= 8 && leadIsGrayLUT(bitmap->palette, bitmap->colors)) return TRUE;
        return kitGrayScaleBitmap(bitmap, 8) == KIT_SUCCESS;
    case MFH_COLOR_OPTIMIZED: return colorRes(bitmap, 8, KIT_CRF_OPTIMIZEDPALETTE);
    case MFH_COLOR_DITHER:
        if (bitmap->bitsPerPixel != 24 && !colorRes(bitmap, 24, KIT_CRF_BYTEORDERBGR)) return FALSE;
        return colorRes(bitmap, 8, kDitherFlags);
    case MFH_COLOR_IDEAL:
        return bitmap->bitsPerPixel == 8 ||
               bmpxColorResBitmap(bitmap, bitmap, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0) == 1;
    default: return TRUE; // keep
    }
}
