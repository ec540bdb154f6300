// Pictures of image buffers and reduced pictures.
#include "picture_blocks.h"
#include "picture_layout.h"

#include <imgkit/geometry.h>
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <kpx/lut.h>
#include <kpx/colour.h>

#include <cstring>

namespace {

// An image buffer taken for the length of one call.
class ScratchBuffer {
public:
    // imgAlloc may fail, so callers ask taken() before they use the number.
    ScratchBuffer(int width, int height, int bytesPerPixel) : m_number(imgAlloc(width, height, bytesPerPixel)) {}
    ~ScratchBuffer()
    {
        if (taken())
            imgFree(m_number);
    }
    // A copy would free the same buffer a second time.
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    bool taken() const { return m_number != KPX_NO_BUFFER; }
    WORD number() const { return m_number; }

private:
    WORD m_number;
};

// The resampled buffer shows what the source shows: its table and, for
// two-byte images, its display map (which decides which values the table's
// entries stand for).
bool copyDisplay(WORD source, WORD destination)
{
    if (!bmpCopyLUT(source, destination))
        return false;
    WORD low = 0, high = 0;
    // A source without a display map needs no more than its table, which counts as success.
    if (bmpGetDisplayMap(source, &low, &high))
        return bmpSetDisplayMap(destination, low, high, 0) != FALSE;
    return true;
}

// A byte copy of a whole block.
HGLOBAL copyBlock(const void* data, size_t bytes)
{
    // The caller owns the new block.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(copy), data, bytes);
    GlobalUnlock(copy);
    return copy;
}

// The picture as a kit bitmap: pictures the kit holds as they are (1, 4, 8
// and 24 bits) are read where they lie, deeper ones converted.
int kitBitmapOf(const PictureLayout& picture, KITBITMAP* bitmap)
{
    const auto* info = reinterpret_cast<const BITMAPINFO*>(picture.header);
    // The pixels start right after these bytes, which include the masks of bit fields.
    const size_t infoBytes = sizeof(BITMAPINFOHEADER) + picture.tableBytes;
    const size_t bitsBytes = picture.rowBytes * size_t(picture.height);
    if (picture.bits == 16 || picture.bits == 32)
        return kitConvertFromBitmapInfo(bitmap, info, infoBytes, picture.pixels, bitsBytes);
    // An attached bitmap uses the block's own memory, so the block must stay locked until the
    // bitmap is freed.
    return kitAttachBitmapInfo(bitmap, info, infoBytes, picture.pixels, bitsBytes);
}

}  // namespace

HGLOBAL repDIBFromFrameBuffer(WORD buffer, BOOL reduce)
{
    if (reduce)
        return repReducedDIBFromFrameBuffer(buffer, kReducedPictureWidth, kReducedPictureHeight);
    return bmpToDIBHandleRaw(buffer, 0);
}

HGLOBAL repReducedDIBFromFrameBuffer(WORD buffer, int maxWidth, int maxHeight)
{
    // These sizes are replaced by the buffer's own; a pixel size of 0 ends the call before they
    // are used.
    WORD width = 768, height = 576;
    const int pixelSize = bmpGetDimension(buffer, &width, &height);
    const int type = bmpGetType(buffer);
    if (pixelSize == 0 || type == KPX_TYPE_EMPTY || maxWidth < 1 || maxHeight < 1)
        return nullptr;
    const RECT source{0, 0, width - 1, height - 1};
    const RECT limits{0, 0, maxWidth - 1, maxHeight - 1};
    // Only the size of the fitted rectangle matters here, not its centring: 768 x 576 within 256 x
    // 192 gives exactly 256 x 192.
    const RECT fitted = repFitRect(&source, &limits);
    const int newWidth = fitted.right - fitted.left + 1, newHeight = fitted.bottom - fitted.top + 1;
    // Same bytes per pixel as the source, since resampling does not change the format. The buffer
    // is given back on every return.
    ScratchBuffer resampled(newWidth, newHeight, pixelSize);
    if (!resampled.taken() || !bmpZoom(buffer, resampled.number()))
        return nullptr;
    if (type == KPX_TYPE_RGB)
        return bmpToDIBHandleRaw(resampled.number(), 0);
    ScratchBuffer colours(newWidth, newHeight, 3);
    // The display settings must be on the resampled buffer before the conversion, which turns its
    // values into colours through them.
    if (!colours.taken() || !copyDisplay(buffer, resampled.number()) ||
        !bmpCvtToRGB(resampled.number(), colours.number()))
        return nullptr;
    return bmpToDIBHandleRaw(colours.number(), 0);
}

// Small pictures are enlarged too: 100 x 100 becomes 192 x 192. One of 256 x 100 already fills the
// width and is copied.
HGLOBAL repReduceDIB(HGLOBAL block)
{
    LockedPicture source(block);
    if (!source.valid())
        return nullptr;
    const PictureLayout& picture = source.layout();
    const RECT whole{0, 0, picture.width - 1, picture.height - 1};
    const RECT limits{0, 0, kReducedPictureWidth - 1, kReducedPictureHeight - 1};
    const RECT fitted = repFitRect(&whole, &limits);
    const int width = fitted.right - fitted.left + 1, height = fitted.bottom - fitted.top + 1;
    // The copy also serves a very long, thin picture whose short side would come out as 0: 10000 x
    // 2 would be 256 wide and 0.05 high.
    if ((width == picture.width && height == picture.height) || width <= 0 || height <= 0)
        return copyBlock(picture.header, GlobalSize(block));
    // Zeroed first, because kitFreeBitmap below runs on it even when kitBitmapOf fails.
    KITBITMAP bitmap{};
    HGLOBAL reduced = nullptr;
    if (kitBitmapOf(picture, &bitmap) == KIT_SUCCESS &&
        kitSizeBitmap(&bitmap, width, height, KIT_SIZE_BILINEAR) == KIT_SUCCESS)
        reduced = kitConvertToDIB(&bitmap);
    // Freed only after the conversion has read it, and before source unlocks the block its pixels
    // may lie in.
    kitFreeBitmap(&bitmap);
    return reduced;
}
