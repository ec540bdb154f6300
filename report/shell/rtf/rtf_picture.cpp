// Picture shapes: a DIB, shrunk to its target size when that is smaller,
// embedded as it is or compressed to JPEG while it is written.
#include "rtf_pictures.h"

#include "rtf_text.h"
#include "rtf_writer.h"

#include <imgkit/geometry.h>
#include <imgkit/imgkit.h>
#include <picture_blocks.h>
#include <picture_layout.h>

#include <algorithm>
#include <cstring>

namespace {

// Colours of the packed form: 2, 16 or 256 for 1, 4 or 8 bits per pixel,
// the header's used colours otherwise.
DWORD packedColourCount(const BITMAPINFOHEADER& header)
{
    switch (header.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return header.biClrUsed;
    }
}

// The image size the header gives (computed from the rows when the header
// leaves it 0, as uncompressed pictures may).
DWORD imageSize(const PictureLayout& picture)
{
    const DWORD stated = picture.header->biSizeImage;
    return stated != 0 ? stated : DWORD(picture.rowBytes * size_t(picture.height));
}

// The picture shrunk to width x height by resampling; null when the kit
// cannot read it, resample it or make the new picture.
HGLOBAL resampled(const PictureLayout& picture, int width, int height)
{
    KITBITMAP bitmap{};
    const auto* info = reinterpret_cast<const BITMAPINFO*>(picture.header);
    if (kitConvertFromBitmapInfo(&bitmap, info, sizeof(BITMAPINFOHEADER) + picture.tableBytes, picture.pixels,
                                 picture.rowBytes * size_t(picture.height)) != KIT_SUCCESS)
        return nullptr;
    HGLOBAL result = nullptr;
    // The kit's bitmap is freed below whether or not the resize and the conversion succeed.
    if (kitSizeBitmap(&bitmap, width, height, KIT_SIZE_BILINEAR) == KIT_SUCCESS)
        result = kitConvertToDIB(&bitmap);
    kitFreeBitmap(&bitmap);
    return result;
}

}  // namespace

CRtfPictureShape::CRtfPictureShape() { m_outline = FALSE; }

CRtfPictureShape::~CRtfPictureShape() { freeHandle(); }

// Frees only an owned handle but forgets it either way. m_bytes stays, so HasData does not change.
void CRtfPictureShape::freeHandle()
{
    if (m_dib != nullptr && m_ownsHandle)
        GlobalFree(m_dib);
    m_dib = nullptr;
}

// Decides between the given DIB and a resampled one, keeps that handle for a later JPEG
// compression and copies its packed bytes into m_bytes. The given handle is freed here when it is
// ours and not the one kept.
void CRtfPictureShape::SetDIB(HGLOBAL dib, int targetWidth, int targetHeight, BOOL takeOwnership)
{
    if (dib == nullptr || HasData())
        return;
    HGLOBAL chosen = dib;
    BOOL owned = takeOwnership;
    {
        LockedPicture given(dib);
        if (!given.valid()) {
            if (takeOwnership)
                GlobalFree(dib);
            return;
        }
        const PictureLayout& picture = given.layout();
        const long long targetArea = (long long)targetWidth * targetHeight;
        // Compares areas, not sides: for a 400 x 300 DIB a target of 200 x 150 (30,000 against
        // 120,000) is resampled, while 800 x 150 reaches 120,000 and keeps the DIB. The long long
        // products hold areas beyond the range of int.
        const bool keep = (targetWidth == picture.width && targetHeight == picture.height) ||
                          targetArea >= (long long)picture.width * picture.height || targetWidth <= 0 ||
                          targetHeight <= 0;
        if (keep) {
            m_unscaled = TRUE;
        } else {
            HGLOBAL smaller = resampled(picture, targetWidth, targetHeight);
            // A failed resample does not fall back to the given DIB: the picture stays without
            // bytes, and Write then refers to the link path.
            if (smaller == nullptr) {
                chosen = nullptr;
            } else {
                LockedPicture made(smaller);
                // Fewer pixels can still take more bytes when the depth grows: 80 x 80 at 24 bits
                // is 19,200 bytes, against 10,000 for 100 x 100 at 8 bits. The new picture is ours
                // whatever the caller passed for the given one.
                if (made.valid() && imageSize(made.layout()) <= imageSize(picture)) {
                    chosen = smaller;
                    owned = TRUE;
                } else {
                    GlobalFree(smaller);  // no gain: the given picture serves
                }
            }
        }
    }
    // The given picture goes when it is not the one kept and it is ours.
    if (chosen != dib && takeOwnership)
        GlobalFree(dib);
    if (chosen == nullptr)
        return;
    m_dib = chosen;
    m_ownsHandle = owned;
    LockedPicture kept(chosen);
    if (!kept.valid()) {
        freeHandle();
        return;
    }
    const PictureLayout& picture = kept.layout();
    // Header, colour table and image: 40 + 4 * 256 + 10,000 = 11,064 bytes for 100 x 100 at 8
    // bits. GlobalSize caps the copy when the header states more than the block holds.
    const size_t packed = std::min<size_t>(picture.header->biSize + 4 * size_t(packedColourCount(*picture.header)) +
                                               imageSize(picture),
                                           GlobalSize(chosen));
    const auto* start = reinterpret_cast<const BYTE*>(picture.header);
    m_bytes.assign(start, start + packed);
}

void CRtfPictureShape::SetJpegQuality(int quality, int compressionFlag)
{
    m_jpegQuality = std::clamp(quality, 0, 100);
    m_compressionFlag = compressionFlag;
}

// As 16.16 fractions, 16384 cuts a quarter off that side.
void CRtfPictureShape::SetCrop(int left, int top, int right, int bottom)
{
    m_cropLeft = left;
    m_cropTop = top;
    m_cropRight = right;
    m_cropBottom = bottom;
}

// Replaces what the picture holds. The old handle is freed first, so `dib` must not be a handle
// this picture already owns. Null bytes leave it without data.
void CRtfPictureShape::SetData(HGLOBAL dib, BOOL ownsHandle, const BYTE* bytes, UINT count)
{
    freeHandle();
    m_dib = dib;
    m_ownsHandle = ownsHandle;
    if (bytes != nullptr)
        m_bytes.assign(bytes, bytes + count);
    else
        m_bytes.clear();
}

// Swaps the DIB bytes in m_bytes for JPEG bytes. When compression fails, the quality drops to 0
// and the DIB bytes stay, so the writers must call this before they choose between "jpegblip" and
// "dibitmap0". Without a handle or with quality 0 nothing changes.
void CRtfPictureShape::compressToJpeg()
{
    if (m_jpegQuality == 0 || m_dib == nullptr)
        return;
    HGLOBAL block = repCompressFromDIB(m_dib, BOOL(m_compressionFlag), m_jpegQuality);
    const auto* data = static_cast<const BYTE*>(block != nullptr ? GlobalLock(block) : nullptr);
    if (data == nullptr) {
        m_jpegQuality = 0;
    } else {
        m_bytes.assign(data, data + GlobalSize(block));
        GlobalUnlock(block);
    }
    if (block != nullptr)
        GlobalFree(block);
}

// Leaves the \pict group open; writeFill closes it together with the property around it.
void CRtfPictureShape::WriteBlip(CFile& file)
{
    compressToJpeg();
    rtfWriteFormat(file, "{\\pict\\%s\\bin%d ", m_jpegQuality != 0 ? "jpegblip" : "dibitmap0", int(m_bytes.size()));
    file.Write(m_bytes.data(), UINT(m_bytes.size()));
    freeHandle();
}

void CRtfPictureShape::Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent)
{
    // "0" needs a picture marked for no replacement, or one that is unscaled, has quality 0 and a
    // writer without reduced pictures. The quality counts as it was set, since compression comes
    // later.
    const BOOL replace =
        !m_noReplacement && (!m_unscaled || m_jpegQuality != 0 || writer.GetReducedPictures());
    CString variable;
    variable.Format("ReplaceImage%s", static_cast<LPCSTR>(m_imageNumber));
    writer.SetDocVariable(variable, replace ? "1" : "0");

    WriteHeader(file, FALSE, parent);
    WriteIntProperty("shapeType", 75, file);
    if (!HasData()) {
        WriteIntProperty("pibFlags", 14, file);
        // The path byte by byte as hexadecimal escapes.
        CString name;
        // Turns "C:\a" into \'43\'3a\'5c\'61, so backslashes and braces cannot act as RTF. The
        // cast to unsigned char keeps a byte such as 0xE9 at two digits instead of a sign-extended
        // ffffffe9. WriteStringProperty is not used because it passes its text through rtfEscape.
        for (const char* p = m_linkPath; *p != '\0'; ++p)
            name.AppendFormat("\\'%.2x", unsigned(static_cast<unsigned char>(*p)));
        rtfWriteFormat(file, "{\\sp{\\sn pibName}{\\sv %s}}", static_cast<LPCSTR>(name));
        rtfWriteLineEnd(file);
    } else {
        WriteIntProperty("pibFlags", 0, file);
        WriteIntProperty("cropFromLeft", m_cropLeft, file);
        WriteIntProperty("cropFromTop", m_cropTop, file);
        WriteIntProperty("cropFromRight", m_cropRight, file);
        WriteIntProperty("cropFromBottom", m_cropBottom, file);
        compressToJpeg();
        rtfWriteFormat(file, "{\\sp{\\sn pib}{\\sv {\\pict\\piccropl%d\\piccropt%d\\piccropr%d\\piccropb%d\\%s\\bin%d ",
                       m_cropLeft, m_cropTop, m_cropRight, m_cropBottom,
                       m_jpegQuality != 0 ? "jpegblip" : "dibitmap0", int(m_bytes.size()));
        file.Write(m_bytes.data(), UINT(m_bytes.size()));
        rtfWrite(file, "}}}");
        // The handle has served its purpose once the bytes are written; m_bytes remains.
        freeHandle();
    }
    WriteCommonProperties(file);
    WriteRecordEnd(file);
}

std::unique_ptr<CRtfShape> CRtfPictureShape::Clone()
{
    auto copy = std::make_unique<CRtfPictureShape>();
    copy->CopyAttributes(*this);
    copy->m_bytes = m_bytes;
    // The copy takes the handle over; this picture keeps its bytes.
    copy->m_dib = m_dib;
    copy->m_ownsHandle = m_ownsHandle;
    // Without this both pictures would free the same handle.
    m_dib = nullptr;
    copy->m_linkPath = m_linkPath;
    copy->m_jpegQuality = m_jpegQuality;
    copy->m_compressionFlag = m_compressionFlag;
    copy->SetCrop(m_cropLeft, m_cropTop, m_cropRight, m_cropBottom);
    copy->m_imageNumber = m_imageNumber;
    copy->m_unscaled = m_unscaled;
    copy->m_noReplacement = m_noReplacement;
    return copy;
}
