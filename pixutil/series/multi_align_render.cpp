// Rendering of the multi-point alignment's result: the first image put
// onto the second by the record's transformation, or the red-green overlay
// of that and the second image.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/types.h>
#include <pixutil/buffer_ops.h>
#include <pixutil/stereo.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>
#include <zylmath/matrix4.h>
#include <zylutil/messages.h>

#include <cmath>
#include <string>

#include "buffer_rows.h"
#include "multi_align_engine.h"
#include "scoped_buffer.h"
#include "wait_cursor.h"

namespace {

// The first image is resampled onto the pixel grid of the second with the matrix built from the
// record. RenderAlignedImage checks buffers and numbers, stores both image sizes in the engine and
// only then builds the matrix. Without the overlay flag, renderAligned writes the destination
// directly. With it, both images are brought to 8-bit mono, the aligned one is rendered into the
// destination, and the combined picture is made in a third buffer and copied back.
constexpr DWORD kGreyConversion = 0x288;
constexpr int kMonoType = 0x100;

// The resampling's element kind for a pixel size; 0 for sizes it cannot
// resample.
int elementKindOf(int bytesPerPixel) {
    switch (bytesPerPixel) {
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return 9;
        default:
            return 0;
    }
}

bool finite(const tagBMPX_MULTIALIGN& record) {
    return std::isfinite(record.dZoom) && std::isfinite(record.dRotation) && std::isfinite(record.dShiftX) &&
           std::isfinite(record.dShiftY);
}

// An 8-bit mono version of the image for the red-green overlay: the image
// itself when it is one, else a grey copy in `copy`.
WORD monoVersion(WORD image, const pixutil::ScopedBuffer& copy) {
    // The result can be the caller's own image, so it must only be read. When it is the grey copy,
    // it lives no longer than `copy`.
    if (bmpGetType(image) == kMonoType) return image;
    if (copy.buffer() == KPX_NO_BUFFER || !bmpxConvertTo8BitGray(image, copy.buffer(), kGreyConversion))
        return KPX_NO_BUFFER;
    return copy.buffer();
}

// Renders `first` put onto `second` into `destination`: the second image's
// size and properties, the first image's pixels, kind and name.
bool renderAligned(WORD first, WORD second, WORD destination, const double matrix[16], DWORD interpolation) {
    WORD width1 = 0, height1 = 0, width2 = 0, height2 = 0;
    const int bytes = bmpGetDimension(first, &width1, &height1);
    bmpGetDimension(second, &width2, &height2);
    const int kind = elementKindOf(bytes);
    const int type = bmpGetType(first);
    // Refuses pixel sizes without an element kind, such as 4 bytes, while the destination is still
    // untouched.
    if (kind == 0 || width2 == 0) return false;
    const buffer_rows::Rows firstRows(first);
    if (!firstRows) {
        OutOfMemoryError();
        return false;
    }
    const std::string name = imgGetName(first) != nullptr ? imgGetName(first) : "";
    const LONG instance = imgGetInstance(first);
    WORD low = 0, high = 0;
    const bool displayMap = bytes == 2 && bmpGetDisplayMap(first, &low, &high);
    if (!bmpCreate(destination, width2, height2, 8 * bytes, type)) return false;
    // The second image's properties go in first, so that the first image's display map, instance
    // and name, set afterwards, prevail.
    imgCopyProps(second, destination);
    if (displayMap) bmpSetDisplayMap(destination, low, high, 0);
    // The row table is taken only now because bmpCreate has just given the destination its size.
    const buffer_rows::Rows destinationRows(destination);
    if (!destinationRows) {
        OutOfMemoryError();
        return false;
    }
    // One element kind describes both row tables. That holds because the destination was created
    // with the first image's pixel size, for example 8 * 3 = 24 bits for 3 bytes.
    if (!matAffinTransformArray2v(width1, height1, firstRows.table(), width2, height2, destinationRows.table(), kind,
                                  matrix, interpolation, 0.0, 0))
        return false;
    imgSetInstance(destination, instance + 1);
    imgSetName(destination, name.c_str());
    return true;
}

}  // namespace

BOOL CBmpxMultiAlign::RenderAlignedImage(DWORD first, DWORD second, DWORD destination, tagBMPX_MULTIALIGN* record) {
    const pixutil::WaitCursor hourglass;
    if (record == nullptr) return FALSE;
    m_record = record;
    m_flags = record->dwFlags;
    const WORD firstBuffer = WORD(first & 0xFF), secondBuffer = WORD(second & 0xFF);
    m_destination = WORD(destination & 0xFF);
    // All three buffers must differ: renderAligned recreates the destination while the first image
    // is still to be read, and the overlay reads the second image after that.
    if (imgIsSame(firstBuffer, secondBuffer) || imgIsSame(firstBuffer, m_destination) ||
        imgIsSame(secondBuffer, m_destination) || imgIsBusy(m_destination))
        return FALSE;
    if (imgIsEmpty(firstBuffer) || imgIsEmpty(secondBuffer) || !finite(*record)) return FALSE;
    // The values 0 and 0xFFFFFFFF both keep the engine's default of 2.
    if (record->nInterpolation != 0 && record->nInterpolation != 0xFFFFFFFF) m_interpolation = record->nInterpolation;

    WORD width = 0, height = 0;
    bmpGetDimension(firstBuffer, &width, &height);
    m_first.width = width;
    m_first.height = height;
    bmpGetDimension(secondBuffer, &width, &height);
    m_second.width = width;
    m_second.height = height;
    double matrix[16], inverse[16];
    // With true, the centre of pixel 0 lies at 0.5, as the resampling expects. Point prediction
    // passes false and works on pixel positions instead.
    BuildTransformation(record->dRotation, record->dZoom, record->dShiftX, record->dShiftY, true, matrix);
    // The inverse itself is not used. The call only refuses a matrix that cannot be inverted,
    // before anything is written to the destination.
    if (matInvertMatrix4(inverse, matrix) != MAT_OK) return FALSE;

    if (!(m_flags & BMPX_MALIGN_REDGREEN))
        return renderAligned(firstBuffer, secondBuffer, m_destination, matrix, m_interpolation) ? TRUE : FALSE;

    const pixutil::ScopedBuffer firstGrey(16, 16, 1), secondGrey(16, 16, 1), overlay(16, 16, 3);
    const WORD firstMono = monoVersion(firstBuffer, firstGrey);
    const WORD secondMono = monoVersion(secondBuffer, secondGrey);
    if (firstMono == KPX_NO_BUFFER || secondMono == KPX_NO_BUFFER || overlay.buffer() == KPX_NO_BUFFER) return FALSE;
    if (!renderAligned(firstMono, secondMono, m_destination, matrix, m_interpolation)) return FALSE;
    // The destination is an input here, so the overlay needs a buffer of its own.
    if (!bmpxCreateStereoImage(m_destination, secondMono, overlay.buffer(), 1, 2, 0)) return FALSE;
    if (!imgCopy(overlay.buffer(), m_destination)) return FALSE;
    // Counted from the original first image, because the rendering may have started from its grey
    // copy: instance 4 gives 5.
    imgSetInstance(m_destination, imgGetInstance(firstBuffer) + 1);
    return TRUE;
}
