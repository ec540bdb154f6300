// The affine record: its reset values, its checks, the matrix it stands
// for and whether it keeps the source's calibration.
#include <kpx/buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/matrix4.h>
#include <zylmath/zylmath.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "affine_record.h"

namespace pixutil {
namespace affine_matrix_local {

// Turns an affine record into a 4x4 matrix together with the result's size and pixel scales. The
// reset function supplies a neutral record; the matrix function refuses an unusable one, then adds
// the steps in a fixed order around the image's centre. The calibration rule stands apart from the
// matrix and looks only at the record and at the source's units and scales.
constexpr double kTolerance = 1e-7;
constexpr double kLargestSide = 65535.0;
// Unit kinds of an axis that is not calibrated.
constexpr LONG kUnitNone = 0;
constexpr LONG kUnitPixel = 2;

bool wholeQuarterTurn(double angle)
{
    // The tolerance absorbs rounding errors in the angle: 89.99999999 counts as 90, while 45
    // leaves a remainder of 45 and fails. Zero and negative multiples pass too.
    const double rounded = matRoundD(angle);
    return std::fabs(angle - rounded) < kTolerance && std::fmod(rounded, 90.0) == 0.0;
}

// The side of the result: the outline's extent with both margins, rounded.
bool sideOf(double extent, LONG margin, int* side)
{
    // The small addition lifts a value that arithmetic left just under a half, so 99.49999999
    // becomes 100. An extent of 100 with a margin of 5 gives 110.
    const double value = matRoundD(extent + 2.0 * margin + kTolerance);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(value >= 1.0 && value <= kLargestSide))
        return false;
    *side = int(value);
    return true;
}

}  // namespace affine_matrix_local

bool affineRecordUsable(const tagBMPX_AFFINTRAFO& t)
{
    // Exactly one kind must be given; two of them combined match none of the comparisons.
    if (t.interpolation != BMPX_AFFIN_NONE && t.interpolation != BMPX_AFFIN_BILINEAR &&
        t.interpolation != BMPX_AFFIN_BICUBIC)
        return false;
    for (double v : {t.shearX, t.shearY, t.rotation, t.decompressDirection, t.decompressFactor, t.sizeX, t.sizeY,
                     t.translationX, t.translationY})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool affineCalibrationSurvives(WORD source, const tagBMPX_AFFINTRAFO& t)
{
    using namespace affine_matrix_local;
    // One uncalibrated axis is enough to lose the calibration.
    for (LONG unit : {imgGetUnitX(source), imgGetUnitY(source)})
        if (unit == kUnitNone || unit == kUnitPixel)
            return false;
    if (std::fabs(t.shearX) >= kTolerance || std::fabs(t.shearY) >= kTolerance)
        return false;
    // Turning mixes the two axes, so with scales of 0.5 and 1.0 a rotation by 30 degrees has no
    // single scale per axis, but one by 90 only swaps them.
    if (std::fabs(t.rotation) >= kTolerance && imgGetScaleX(source) != imgGetScaleY(source) &&
        !wholeQuarterTurn(t.rotation))
        return false;
    // A factor of 1 stretches nothing, so its direction does not matter then.
    if (std::fabs(t.decompressFactor - 1.0) >= kTolerance && !wholeQuarterTurn(t.decompressDirection))
        return false;
    return true;
}

}  // namespace pixutil

extern "C" DWORD bmpxInitAffinTrafo(tagBMPX_AFFINTRAFO* trafo)
{
    if (trafo == nullptr)
        return 0;
    std::memset(static_cast<void*>(trafo), 0, sizeof *trafo);
    // The factor and the sizes multiply, so their neutral value is 1; the zero left by memset
    // would flatten the image.
    trafo->decompressFactor = 1.0;
    trafo->sizeX = trafo->sizeY = 1.0;
    // Zero is no valid interpolation and affineRecordUsable would refuse the record.
    trafo->interpolation = BMPX_AFFIN_NONE;
    return 1;
}

extern "C" DWORD bmpxComputeAffineMatrix(DWORD source, const tagBMPX_AFFINTRAFO* trafo, int* width, int* height,
                                         double* scaleX, double* scaleY, double matrix[16])
{
    const WORD src = WORD(source & 0xFF);
    if (trafo == nullptr || bmpGetType(src) == 0 || !pixutil::affineRecordUsable(*trafo))
        return 0;
    const tagBMPX_AFFINTRAFO& t = *trafo;
    WORD w = 0, h = 0;
    bmpGetDimension(src, &w, &h);
    double m[16];
    matLoadIdentityMatrix4(m);
    // The centre goes to the origin first, so that the shear, rotation, stretch and sizing below
    // act around it.
    matTranslateMatrix4(m, -w * 0.5, -h * 0.5, 0.0);
    matShearMatrix4(m, t.shearX, t.shearY, 1);
    matRotateMatrix4(m, (t.flags & BMPX_AFFIN_LEFT) ? -t.rotation : t.rotation, 1, 2);
    matDecompressMatrix4(m, t.decompressDirection, 1, t.decompressFactor);
    matSizeMatrix4(m, t.sizeX, t.sizeY, 1.0);
    int resultWidth = 0, resultHeight = 0;
    // With the size kept, the centre returns to its old place and whatever leaves the source's
    // frame is cut off. Otherwise the frame follows the transformed outline.
    if (t.flags & BMPX_AFFIN_KEEP_SIZE) {
        matTranslateMatrix4(m, w * 0.5, h * 0.5, 0.0);
        if (!pixutil::affine_matrix_local::sideOf(w, t.marginX, &resultWidth) ||
            !pixutil::affine_matrix_local::sideOf(h, t.marginY, &resultHeight))
            return 0;
    } else {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        matCalcAffinImageSize(w, h, m, &minX, &minY, &maxX, &maxY);
        // The outline's smallest corner becomes the origin; without this, parts with negative
        // coordinates would fall outside the result.
        matTranslateMatrix4(m, -minX, -minY, 0.0);
        if (!pixutil::affine_matrix_local::sideOf(maxX - minX, t.marginX, &resultWidth) ||
            !pixutil::affine_matrix_local::sideOf(maxY - minY, t.marginY, &resultHeight))
            return 0;
    }
    matTranslateMatrix4(m, t.marginX, t.marginY, 0.0);
    // The size is already fixed here, so a translation moves the image within the frame without
    // enlarging it. The vertical one counts against the row direction.
    matTranslateMatrix4(m, t.translationX, -t.translationY, 0.0);
    double resultScaleX = 0, resultScaleY = 0;
    if (matCalcAffinImageScale(imgGetScaleX(src), imgGetScaleY(src), m, &resultScaleX, &resultScaleY) != MAT_OK)
        return 0;
    // The outputs are optional and are written only after the last check, so a failed call leaves
    // the caller's variables alone.
    if (width != nullptr)
        *width = resultWidth;
    if (height != nullptr)
        *height = resultHeight;
    if (scaleX != nullptr)
        *scaleX = resultScaleX;
    if (scaleY != nullptr)
        *scaleY = resultScaleY;
    if (matrix != nullptr)
        std::memcpy(matrix, m, sizeof m);
    return 1;
}
