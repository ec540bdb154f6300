// Transforming an image buffer by an affine record: resampled through the
// mathematics library, optionally blended with a reference, calibrated.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <pixutil/blend.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>

#include <limits>

#include "affine_record.h"
#include "scoped_buffer.h"

namespace pixutil {
namespace affine_transform_local {

// Resamples a source buffer into a destination by the matrix computed from an affine record. The
// entry function checks its input, sends a transformation onto itself through a temporary buffer
// and back into itself, and obtains size, scales and matrix before it touches the destination. The
// pixels then go straight to the destination or, for blending, into a temporary that is mixed with
// the reference. The properties come last, because creating and blending set some of their own.
constexpr int kPaletteType = 0x600;
constexpr int kBinaryType = 0x500;
constexpr int kGreyType = 0x100;
constexpr DWORD kBlendWeight = 50;
constexpr LONG kUnitPixel = 2;

// The row tables of two buffers, given back on every way out.
class RowTables {
public:
    // One allocation may succeed while the other fails, so callers must ask valid() before using
    // the rows, and the destructor tests them separately.
    RowTables(WORD source, WORD target)
        : m_source(bmpAllocRowPointers(source)), m_target(bmpAllocRowPointers(target))
    {
    }
    ~RowTables()
    {
        if (m_source != nullptr)
            bmpFreeRowPointers(m_source);
        if (m_target != nullptr)
            bmpFreeRowPointers(m_target);
    }
    // Two owners would free the same tables twice.
    RowTables(const RowTables&) = delete;
    RowTables& operator=(const RowTables&) = delete;
    bool valid() const { return m_source != nullptr && m_target != nullptr; }
    void** source() const { return reinterpret_cast<void**>(m_source); }
    void** target() const { return reinterpret_cast<void**>(m_target); }

private:
    LPBYTE* m_source;
    LPBYTE* m_target;
};

// Onto itself: the result goes into a copy first, which then replaces it.
DWORD transformOntoItself(WORD buffer, DWORD reference, const tagBMPX_AFFINTRAFO& trafo)
{
    // The 16 by 16 size is only a start; resample creates the image anew in its real size.
    const ScopedBuffer temporary(16, 16, bmpGetDimension(buffer, nullptr, nullptr));
    if (temporary.buffer() == KPX_NO_BUFFER)
        return 0;
    // The destination now differs from the source, so this call does not come back here. When it
    // fails, the buffer still holds its old image.
    const DWORD done = bmpxAffinTransformImage(buffer, temporary.buffer(), reference, &trafo);
    if (done) {
        imgCopy(temporary.buffer(), buffer);
        // The temporary carries the source's instance plus one, which has to reach the buffer
        // along with the pixels.
        imgSetInstance(buffer, imgGetInstance(temporary.buffer()));
        imgShowProps(buffer, FALSE);
    }
    return done;
}

bool resample(WORD source, WORD target, const tagBMPX_AFFINTRAFO& trafo, int width, int height, const double* matrix)
{
    const int bytesPerPixel = bmpGetDimension(source, nullptr, nullptr);
    const int type = bmpGetType(source);
    // The target must exist in its final size before the row tables are taken, since they point
    // into its pixels.
    if (!bmpCreate(target, width, height, bytesPerPixel * 8, type))
        return false;
    // Palette pixels are indices and mean nothing without the source's table.
    if (type == kPaletteType)
        bmpCopyLUT(source, target);
    const RowTables rows(source, target);
    if (!rows.valid())
        return false;
    WORD sourceWidth = 0, sourceHeight = 0;
    bmpGetDimension(source, &sourceWidth, &sourceHeight);
    // The flag overrides the record's interpolation, because a mean of two palette indices would
    // name an unrelated colour. The entry function has already cleared it for other images.
    const uint32_t interpolation =
        (trafo.flags & BMPX_AFFIN_NO_PALETTE_INTERPOLATION) ? BMPX_AFFIN_NONE : trafo.interpolation;
    // The largest double tells the library that no fill is wanted; it lies outside the range of
    // pixel values.
    const double fill =
        trafo.fillValue == BMPX_AFFIN_NO_FILL ? std::numeric_limits<double>::max() : double(trafo.fillValue);
    return matAffinTransformArray2v(sourceWidth, sourceHeight, rows.source(), uint32_t(width), uint32_t(height),
                                    rows.target(), matCvtSizeToArrayType2v(uint32_t(bytesPerPixel)), matrix,
                                    interpolation, fill) != 0;
}

void takeProperties(WORD source, WORD destination, const tagBMPX_AFFINTRAFO& trafo, double scaleX, double scaleY)
{
    // Copied first, so that the scales, units and instance set below replace the source's.
    imgCopyProps(source, destination);
    // A surviving calibration keeps the copied units and takes the new scales; a lost one falls
    // back to pixels with a scale of 1.
    if (affineCalibrationSurvives(source, trafo)) {
        imgSetScaleX(destination, scaleX);
        imgSetScaleY(destination, scaleY);
    } else {
        imgSetScaleX(destination, 1.0);
        imgSetScaleY(destination, 1.0);
        imgSetUnitX(destination, kUnitPixel, 0, 1);
        imgSetUnitY(destination, kUnitPixel, 0, 1);
    }
    imgSetInstance(destination, imgGetInstance(source) + 1);
    // An overlay drawn for the old geometry would not fit the moved pixels.
    imgDeleteOverlay(destination);
    const bool interpolated = !(trafo.flags & BMPX_AFFIN_NO_PALETTE_INTERPOLATION) &&
                              trafo.interpolation != BMPX_AFFIN_NONE;
    // Interpolating between the two values of a binary image yields values in between, so the
    // result is marked as grey. Without interpolation the type stays.
    if (bmpGetType(source) == kBinaryType && interpolated)
        bmpSetType(destination, kGreyType);
    imgShowProps(destination, TRUE);
}

}  // namespace affine_transform_local

bool onePixelPaletteImage(WORD buffer)
{
    return bmpGetType(buffer) == affine_transform_local::kPaletteType && bmpGetDimension(buffer, nullptr, nullptr) == 1;
}

}  // namespace pixutil

extern "C" DWORD bmpxAffinTransformImage(DWORD source, DWORD destination, DWORD reference,
                                         const tagBMPX_AFFINTRAFO* trafo)
{
    using namespace pixutil;
    using namespace pixutil::affine_transform_local;
    const WORD src = WORD(source & 0xFF), dst = WORD(destination & 0xFF), ref = WORD(reference & 0xFF);
    if (trafo == nullptr || bmpGetType(src) == 0 || imgIsBusy(dst) || !affineRecordUsable(*trafo))
        return 0;
    // A copy, so that clearing the flag does not change the caller's record.
    tagBMPX_AFFINTRAFO t = *trafo;
    if (!onePixelPaletteImage(src))
        t.flags &= ~DWORD(BMPX_AFFIN_NO_PALETTE_INTERPOLATION);
    if (src == dst)
        return transformOntoItself(src, ref, t);
    const bool blend = (t.flags & BMPX_AFFIN_BLEND) != 0;
    // Blending mixes pixel by pixel and needs the same type and pixel size on both sides.
    if (blend && (bmpGetType(src) != bmpGetType(ref) ||
                  bmpGetDimension(src, nullptr, nullptr) != bmpGetDimension(ref, nullptr, nullptr)))
        return 0;
    int width = 0, height = 0;
    double scaleX = 0, scaleY = 0, matrix[16];
    if (!bmpxComputeAffineMatrix(src, &t, &width, &height, &scaleX, &scaleY, matrix))
        return 0;
    if (!blend) {
        if (!resample(src, dst, t, width, height, matrix))
            return 0;
    } else {
        // The blend refuses a destination that is also one of its inputs, so the resampled image
        // needs a buffer of its own. For the same reason a destination equal to the reference ends
        // with 0.
        const ScopedBuffer target(16, 16, bmpGetDimension(ref, nullptr, nullptr));
        if (target.buffer() == KPX_NO_BUFFER || !resample(src, target.buffer(), t, width, height, matrix) ||
            !bmpxBlendImages(ref, target.buffer(), dst, kBlendWeight))
            return 0;
    }
    // After a blend the destination has the reference's properties; this puts those derived from
    // the source in their place.
    takeProperties(src, dst, t, scaleX, scaleY);
    return 1;
}
