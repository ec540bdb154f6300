// The multi-point alignment's images, its estimates from the point pairs
// and the correlation of a transformation inside the user's rectangles.
#include "multi_align_engine.h"

#include <kpx/buffers.h>
#include <pixutil/buffer_ops.h>
#include <zylbase/image_buffers.h>
#include <zylmath/geometry2d.h>
#include <zylmath/matrix4.h>
#include <zylmath/moments.h>
#include <zylmath/pair_statistics.h>
#include <zylmath/transform_point.h>
#include <zylutil/messages.h>

#include <cmath>
#include <numbers>

namespace {

constexpr DWORD kGreyConversion = 0x288;
// The spread of the pairs' cos and sin values, and of their length ratios,
// beyond which the pairs disagree.
const double kRotationSpread = std::sin(3.0 * std::numbers::pi / 180.0);
constexpr double kZoomSpread = 0.1;
// How far from 0 degrees the pairs' mean angle may lie when the rotation
// is fixed, and from 1 their mean ratio when the zoom is.
constexpr double kFixedRotationTolerance = 1.0;
constexpr double kFixedZoomTolerance = 0.1;
constexpr int kByteKind = 2;
constexpr uint32_t kBilinear = 2;

VEC4 vectorOf(double x, double y) { return VEC4{x, y, 0.0, 1.0}; }

}  // namespace

CBmpxMultiAlign::~CBmpxMultiAlign() { ReleaseImages(); }

// The image as the engine reads it: one byte a pixel, through an 8-bit
// grey copy of the engine's own for deeper images (the image itself when
// the copy cannot be made).
bool CBmpxMultiAlign::TakeImage(DWORD buffer, MultiAlignImage& image) {
    image.buffer = WORD(buffer & 0xFF);
    if (imgIsEmpty(image.buffer)) return false;
    if (bmpGetDimension(image.buffer, nullptr, nullptr) > 1) {
        const WORD copy = imgAlloc(16, 16, 1);
        if (copy != 0xFFFF && bmpxConvertTo8BitGray(image.buffer, copy, kGreyConversion)) {
            image.buffer = copy;
            image.owned = true;
        } else if (copy != 0xFFFF) {
            imgFree(copy);
        }
    }
    return true;
}

bool CBmpxMultiAlign::TakeRows() {
    for (MultiAlignImage* image : {&m_first, &m_second}) {
        if (image->rows != nullptr) bmpFreeRowPointers(image->rows);
        WORD width = 0, height = 0;
        bmpGetDimension(image->buffer, &width, &height);
        image->width = width;
        image->height = height;
        image->rows = bmpAllocRowPointers(image->buffer);
        if (image->rows == nullptr) {
            OutOfMemoryError();
            return false;
        }
    }
    return true;
}

void CBmpxMultiAlign::ReleaseImages() {
    for (MultiAlignImage* image : {&m_first, &m_second}) {
        if (image->rows != nullptr) bmpFreeRowPointers(image->rows);
        if (image->owned) imgFree(image->buffer);
        *image = MultiAlignImage{};
    }
}

// Rotation about the first image's centre, the zoom, the move onto the
// second image's centre and the shift. On pixel positions the centres
// (w / 2, h / 2) of the pixel-area plane lie half a pixel further up left.
void CBmpxMultiAlign::BuildTransformation(double rotation, double zoom, double shiftX, double shiftY, bool pixelAreas,
                                          double matrix[16]) const {
    matLoadIdentityMatrix4(matrix);
    if (!pixelAreas) matTranslateMatrix4(matrix, 0.5, 0.5, 0.0);
    matTranslateMatrix4(matrix, -m_first.width / 2.0, -m_first.height / 2.0, 0.0);
    matRotateMatrix4(matrix, rotation, 0, 2);
    matSizeMatrix4(matrix, zoom, zoom, zoom);
    matTranslateMatrix4(matrix, m_second.width / 2.0, m_second.height / 2.0, 0.0);
    matTranslateMatrix4(matrix, shiftX, shiftY, 0.0);
    if (!pixelAreas) matTranslateMatrix4(matrix, -0.5, -0.5, 0.0);
}

// For every two pairs, the turn from the vector between their first points
// to the vector between their second points, and the ratio of the second
// vector's length to the first's.
CBmpxMultiAlign::PairAgreement CBmpxMultiAlign::CompareRotationsAndZooms() const {
    CMatMomentEvaluator cosines, sines, ratios;
    const VEC4 origin = vectorOf(0.0, 0.0);
    for (UINT i = 0; i < m_pairs; ++i)
        for (UINT j = i + 1; j < m_pairs; ++j) {
            const VEC4 inFirst =
                vectorOf(m_firstPoints[j].x - m_firstPoints[i].x, m_firstPoints[j].y - m_firstPoints[i].y);
            const VEC4 inSecond =
                vectorOf(m_secondPoints[j].x - m_secondPoints[i].x, m_secondPoints[j].y - m_secondPoints[i].y);
            const double firstLength = std::hypot(inFirst.x, inFirst.y);
            // Two clicks on one spot say nothing about a turn or a zoom.
            if (firstLength == 0.0) return PairAgreement{};
            const double angle = matCalcNormalizedAngle2D(&origin, &inFirst, &inSecond, 1, 0);
            cosines.AddValue(std::cos(angle));
            sines.AddValue(std::sin(angle));
            ratios.AddValue(std::hypot(inSecond.x, inSecond.y) / firstLength);
        }
    PairAgreement out;
    if (cosines.GetCount() == 0) return out;
    out.valid = true;
    const double meanAngle = std::atan2(sines.GetMean(), cosines.GetMean());
    out.rotation = meanAngle < 0.0 ? meanAngle + 2.0 * std::numbers::pi : meanAngle;
    out.zoom = ratios.GetMean();
    out.rotationAgrees =
        cosines.GetMax() - cosines.GetMin() <= kRotationSpread && sines.GetMax() - sines.GetMin() <= kRotationSpread;
    if (m_flags & BMPX_MALIGN_NOROTATION)
        out.rotationAgrees = out.rotationAgrees && matCalcDistanceOfAngles(meanAngle * 180.0 / std::numbers::pi, 0.0) <=
                                                       kFixedRotationTolerance;
    out.zoomAgrees = ratios.GetMax() - ratios.GetMin() <= kZoomSpread;
    if (m_flags & BMPX_MALIGN_NOZOOM)
        out.zoomAgrees = out.zoomAgrees && std::abs(out.zoom - 1.0) <= kFixedZoomTolerance;
    if (m_flags & BMPX_MALIGN_NOROTATION) out.rotation = 0.0;
    if (m_flags & BMPX_MALIGN_NOZOOM) out.zoom = 1.0;
    return out;
}

bool CBmpxMultiAlign::EstimateRotationAndZoom() {
    const PairAgreement pairs = CompareRotationsAndZooms();
    if (!pairs.valid || !(pairs.zoom > 0.0) || !std::isfinite(pairs.zoom)) return false;
    m_rotationEstimate = pairs.rotation;
    m_zoomEstimate = pairs.zoom;
    return true;
}

// The shift that puts the turned and zoomed first points onto the second
// points on the average.
CBmpxMultiAlign::Translation CBmpxMultiAlign::TranslationFor(double rotation, double zoom) const {
    double matrix[16];
    BuildTransformation(rotation, zoom, 0.0, 0.0, false, matrix);
    CMatMomentEvaluator dx, dy;
    for (UINT i = 0; i < m_pairs; ++i) {
        const VEC4 point = vectorOf(m_firstPoints[i].x, m_firstPoints[i].y);
        VEC4 mapped{};
        matTransformVector4(&mapped, matrix, &point);
        dx.AddValue(m_secondPoints[i].x - mapped.x);
        dy.AddValue(m_secondPoints[i].y - mapped.y);
    }
    return Translation{dx.GetMean(), dy.GetMean()};
}

// Pearson's r of the second image's pixels inside the rectangles and the
// first image's values where the transformation takes them from.
double CBmpxMultiAlign::Correlation(double rotation, double zoom, double shiftX, double shiftY) const {
    double forward[16], backward[16];
    BuildTransformation(rotation, zoom, shiftX, shiftY, false, forward);
    if (matInvertMatrix4(backward, forward) != MAT_OK) return 0.0;
    CMatAffineTransformPoint lookup;
    if (!lookup.InitTransformation(reinterpret_cast<void**>(m_first.rows), m_first.width, m_first.height, kByteKind,
                                   backward, kBilinear))
        return 0.0;
    CMatCorrelationEvaluatorLong evaluator;
    for (UINT i = 0; i < m_pairs; ++i) {
        const RECT& r = m_rects[i];
        for (LONG y = std::max<LONG>(r.top, 0); y <= std::min<LONG>(r.bottom, m_second.height - 1); ++y)
            for (LONG x = std::max<LONG>(r.left, 0); x <= std::min<LONG>(r.right, m_second.width - 1); ++x) {
                double value = 0.0;
                if (lookup.Transform(double(x), double(y), &value, nullptr))
                    evaluator.AddValuePair(int32_t(value + 0.5), m_second.rows[y][x]);
            }
    }
    return evaluator.ComputeCorrelation();
}
