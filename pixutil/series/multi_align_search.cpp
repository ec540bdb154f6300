// The multi-point alignment's search: the point assignment, rotation and
// zoom on subsampled copies of both images, then the shift at full
// resolution.
#include <afx/exception.h>
#include <kpx/buffers.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <pixutil/zoom.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/exceptions.h>
#include <zylutil/keys.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

#include "dialog_support.h"
#include "multi_align_engine.h"
#include "wait_cursor.h"

namespace {

// A correlation may exceed 1 by rounding only.
constexpr double kLargestCorrelation = 1.0000001;
// Positions, zooms and angles within this of the best one count as equally
// good, so that the later one wins.
constexpr double kTie = 1e-7;
constexpr double kDefaultSampling = 0.4;
constexpr double kSmallestSampling = 0.1;
// A walk ends after this many steps even while the correlation stays
// level, so that an image without structure cannot keep it going.
constexpr int kLongestWalk = 100;

struct TranslationStage {
    double halfWidth;
    double step;
};
constexpr TranslationStage kTranslationStages[] = {{10.0, 10.0}, {5.0, 1.0}};
constexpr double kZoomSteps[] = {0.05, 0.005, 0.0005};
constexpr double kRotationSteps[] = {0.1, 0.05, 0.01};  // degrees

double radians(double degrees) { return degrees * (1.0 / 360.0) * 2.0 * std::numbers::pi; }

// The coarse stage's sampling factor: 0.4 unless the record gives one
// from 0.1 to 1.
double samplingOf(double given) {
    if (!std::isfinite(given) || given == 0.0 || given == DBL_MAX) return kDefaultSampling;
    return std::clamp(given, kSmallestSampling, 1.0);
}

// A subsampled copy of an image in a new buffer; 0xFFFF on failure.
WORD sampledCopy(WORD source, double sampling) {
    WORD width = 0, height = 0;
    bmpGetDimension(source, &width, &height);
    const WORD copy = imgAlloc(16, 16, 1);
    if (copy == 0xFFFF) return copy;
    tagBMPX_ZOOMINFO info{};
    info.sourceWidth = width;
    info.sourceHeight = height;
    info.destinationWidth = BMPX_ZOOM_NOT_GIVEN_SIZE;
    info.destinationHeight = BMPX_ZOOM_NOT_GIVEN_SIZE;
    info.zoomX = sampling;
    info.zoomY = sampling;
    info.keepRatio = 0;
    info.interpolation = 1;
    info.flags = BMPX_ZOOM_FACTORS_FIRST;
    if (bmpxZoomImage(source, copy, &info) != 1) {
        imgFree(copy);
        return 0xFFFF;
    }
    return copy;
}

}  // namespace

void CBmpxMultiAlign::OfferCorrelation(double correlation, double rotation, double zoom, double shiftX, double shiftY) {
    if (correlation > m_best.correlation && correlation <= kLargestCorrelation) {
        m_best = Best{correlation, rotation, zoom, shiftX, shiftY};
        if (m_record != nullptr && m_record->pfnProgress != nullptr)
            m_record->pfnProgress(correlation, m_record->pContext);
    }
    bmpxPumpPaintMessages();
    if (utlKeyPressed(VK_ESCAPE)) m_abort = true;
}

double CBmpxMultiAlign::Evaluate(double rotation, double zoom, double shiftX, double shiftY) {
    const double correlation = Correlation(rotation, zoom, shiftX, shiftY);
    OfferCorrelation(correlation, rotation, zoom, shiftX, shiftY);
    return correlation;
}

// A coarse and then a fine grid of shifts around the best shift so far;
// the best correlation found (-1 without any).
double CBmpxMultiAlign::SearchTranslation(double rotation, double zoom, Translation& shift) {
    double best = -1.0;
    for (const TranslationStage& stage : kTranslationStages) {
        const Translation centre = shift;
        bool found = false;
        for (double dy = -stage.halfWidth; dy <= stage.halfWidth && !m_abort; dy += stage.step)
            for (double dx = -stage.halfWidth; dx <= stage.halfWidth && !m_abort; dx += stage.step) {
                const double c = Evaluate(rotation, zoom, centre.x + dx, centre.y + dy);
                if (c > best - kTie) {
                    best = c;
                    shift = Translation{centre.x + dx, centre.y + dy};
                    found = true;
                }
            }
        if (!found || m_abort) break;
    }
    return best;
}

// Zooms from `zoom` on by `step` while each is at least as good as the
// best; true when one was.
bool CBmpxMultiAlign::WalkZoom(double rotation, double step, double& zoom, double& best) {
    const double start = zoom;
    bool moved = false;
    for (int n = 1; n <= kLongestWalk && !m_abort; ++n) {
        const double candidate = start + n * step;
        if (!(candidate > 0.0)) break;
        Translation shift = TranslationFor(rotation, candidate);
        const double c = SearchTranslation(rotation, candidate, shift);
        if (!(c > best - kTie)) break;
        best = c;
        zoom = candidate;
        moved = true;
    }
    return moved;
}

// The best zoom at a rotation, searched from the zoom estimate; its
// correlation.
double CBmpxMultiAlign::SearchZoom(double rotation) {
    double zoom = m_zoomEstimate;
    Translation shift = TranslationFor(rotation, zoom);
    double best = SearchTranslation(rotation, zoom, shift);
    if (m_flags & BMPX_MALIGN_NOZOOM) return best;
    for (double step : kZoomSteps) {
        if (m_abort) break;
        if (!WalkZoom(rotation, step, zoom, best)) WalkZoom(rotation, -step, zoom, best);
    }
    return best;
}

bool CBmpxMultiAlign::WalkRotation(double step, double& degrees, double& best) {
    const double start = degrees;
    bool moved = false;
    for (int n = 1; n <= kLongestWalk && !m_abort; ++n) {
        const double candidate = start + n * step;
        const double c = SearchZoom(radians(candidate));
        if (!(c > best - kTie)) break;
        best = c;
        degrees = candidate;
        moved = true;
    }
    return moved;
}

// Rotation, zoom and shift from the estimates on; the result is the best
// state.
void CBmpxMultiAlign::SearchAll() {
    double degrees = m_rotationEstimate * 0.1591549430918955 * 360.0;
    double best = SearchZoom(radians(degrees));
    if (m_flags & BMPX_MALIGN_NOROTATION) return;
    for (double step : kRotationSteps) {
        if (m_abort) break;
        if (!WalkRotation(step, degrees, best)) WalkRotation(-step, degrees, best);
    }
}

// The search on copies of both images sampled down, whose best rotation
// and zoom become this engine's estimates.
bool CBmpxMultiAlign::RunCoarseSearch(double sampling, const CBmpxMultiAlign& fine) {
    m_record = fine.m_record;
    m_flags = fine.m_flags;
    for (auto [image, from] : {std::pair{&m_first, &fine.m_first}, std::pair{&m_second, &fine.m_second}}) {
        image->buffer = sampledCopy(from->buffer, sampling);
        if (image->buffer == 0xFFFF) return false;
        image->owned = true;
    }
    if (!TakeRows()) return false;
    m_pairs = fine.m_pairs;
    // Pixel (i, j) covers [i, i + 1) x [j, j + 1) before and after sampling.
    const auto sampled = [sampling](const MultiAlignPoint& p) {
        return MultiAlignPoint{(p.x + 0.5) * sampling - 0.5, (p.y + 0.5) * sampling - 0.5};
    };
    for (UINT i = 0; i < m_pairs; ++i) {
        m_firstPoints[i] = sampled(fine.m_firstPoints[i]);
        m_secondPoints[i] = sampled(fine.m_secondPoints[i]);
        const RECT& r = fine.m_rects[i];
        m_rects[i] =
            RECT{LONG(r.left * sampling), LONG(r.top * sampling), LONG(r.right * sampling), LONG(r.bottom * sampling)};
    }
    m_rotationEstimate = fine.m_rotationEstimate;
    m_zoomEstimate = fine.m_zoomEstimate;
    if ((m_rotationEstimate == kUnknown || m_zoomEstimate == kUnknown) && !EstimateRotationAndZoom()) return false;
    SearchAll();
    return true;
}

bool CBmpxMultiAlign::RunCoarseStage() {
    try {
        CBmpxMultiAlign coarse;
        if (!coarse.RunCoarseSearch(samplingOf(m_record->dSampling), *this)) return false;
        m_rotationEstimate = coarse.m_best.rotation;
        m_zoomEstimate = coarse.m_best.zoom;
        return true;
    } catch (CException* e) {
        appHandleException(e);
    } catch (const std::exception&) {
    }
    bmpxGeneralExceptionMessage("CBmpxMultiAlign::FindBestCorrelation", BMPX_NO_LINE);
    return false;
}

BOOL CBmpxMultiAlign::FindBestCorrelation(DWORD first, DWORD second, tagBMPX_MULTIALIGN* record) {
    const pixutil::WaitCursor hourglass;
    CBmpxSaveMonLayout layout;
    utlKeyPressed(VK_ESCAPE);
    if (record == nullptr) return FALSE;
    m_record = record;
    m_flags = record->dwFlags;
    if (imgIsSame(WORD(first), WORD(second))) return FALSE;
    if (!TakeImage(first, m_first) || !TakeImage(second, m_second) || !TakeRows()) return FALSE;
    if (!AssignPoints(WORD(first & 0xFF), WORD(second & 0xFF))) return FALSE;

    if (!RunCoarseStage() || m_rotationEstimate == kUnknown || m_zoomEstimate == kUnknown) return FALSE;
    if (!TakeRows()) return FALSE;
    m_abort = false;
    Translation shift = TranslationFor(m_rotationEstimate, m_zoomEstimate);
    SearchTranslation(m_rotationEstimate, m_zoomEstimate, shift);
    if (m_best.rotation == kUnknown) return FALSE;
    record->dZoom = m_best.zoom;
    record->dRotation = std::fmod(m_best.rotation, 2.0 * std::numbers::pi);
    if (record->dRotation < 0.0) record->dRotation += 2.0 * std::numbers::pi;
    record->dShiftX = m_best.shiftX;
    record->dShiftY = m_best.shiftY;
    record->dCorrelation = m_best.correlation;
    record->nInterpolation = m_interpolation;
    statusSetText("");
    return TRUE;
}
