// The interactive assignment of the multi-point alignment's point pairs: a
// rectangle in the second image, then the same spot clicked in the first.
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <pixutil/window_utils.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylmain/documents.h>
#include <zylmath/matrix4.h>

#include <cmath>

#include "dialog_support.h"
#include "multi_align_engine.h"
#include "multi_align_ids.h"

namespace {

constexpr int kMarkerPlane = 7;
constexpr int kMarkerKind = 0x105;
constexpr int kMarkerSize = 6;
constexpr DWORD kOverlayColourValue = 0x80000000;
// Pauses that let the views show the image switched to before the user
// goes on.
constexpr DWORD kBeforeClick = 200;
constexpr DWORD kAtEnd = 500;

// Lets the windows repaint for a while. Only paint messages are taken: the
// mouse input waiting for the next tool stays queued.
void repaintFor(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    do {
        bmpxPumpPaintMessages();
        ::Sleep(10);
    } while (::GetTickCount() - start < milliseconds);
}

bool shiftHeld() { return (mouGetCursorKey() & MK_SHIFT) != 0; }

}  // namespace

// Marks every pair's point in the image (and the user's rectangles in the
// second image) in an overlay plane of its own.
void CBmpxMultiAlign::DrawMarkers(WORD shown, bool second) const {
    HOVRDC dc = ovrGetDC(shown, kMarkerPlane, KPX_OVERLAY_ERASE);
    if (dc == nullptr) return;
    ovrSetColor(dc, DWORD(mouGetCursorColor(1)) | kOverlayColourValue);
    for (UINT i = 0; i < m_pairs; ++i) {
        const MultiAlignPoint& p = second ? m_secondPoints[i] : m_firstPoints[i];
        ovrMarker(dc, int(std::lround(p.x)), int(std::lround(p.y)), kMarkerKind, kMarkerSize, 1);
        if (second) {
            const RECT& r = m_rects[i];
            ovrRectangle(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
}

// Where the pairs so far say that a point of the second image lies in the
// first, rounded to a pixel; false without an estimate or outside the first
// image. The estimates are left unknown afterwards.
bool CBmpxMultiAlign::PredictFirstPoint(const MultiAlignPoint& second, POINT* predicted) {
    const bool estimated = EstimateRotationAndZoom();
    const double rotation = m_rotationEstimate, zoom = m_zoomEstimate;
    m_rotationEstimate = m_zoomEstimate = kUnknown;
    if (!estimated) return false;
    const Translation shift = TranslationFor(rotation, zoom);
    double forward[16], backward[16];
    BuildTransformation(rotation, zoom, shift.x, shift.y, false, forward);
    if (matInvertMatrix4(backward, forward) != MAT_OK) return false;
    const VEC4 point{second.x, second.y, 0.0, 1.0};
    VEC4 mapped{};
    matTransformVector4(&mapped, backward, &point);
    const double x = std::round(mapped.x), y = std::round(mapped.y);
    if (!(x >= 0.0 && y >= 0.0 && x < m_first.width && y < m_first.height)) return false;
    *predicted = POINT{LONG(x), LONG(y)};
    return true;
}

// Both images side by side with their markers while the user reads why the
// last pair is taken back.
void CBmpxMultiAlign::ReportDisagreement(WORD shownFirst, WORD shownSecond) {
    CBmpxSaveMonLayout layout;
    bmpxDefineMonitorLayout(1, 2, 1, DWORD(shownFirst), DWORD(shownSecond));
    DrawMarkers(shownFirst, false);
    DrawMarkers(shownSecond, true);
    bmpxErrorMessage(pixutil::kMultiAlignPairsDisagree, BMPX_NO_LINE, 0);
}

// One round: false when the user ended the assignment.
bool CBmpxMultiAlign::AssignOnePair(WORD shownFirst, WORD shownSecond) {
    imgSetDisplay(shownSecond);
    DrawMarkers(shownSecond, true);
    RECT rect{0, 0, -1, -1};  // no rectangle to start from
    if (mouGetSearchRect(&rect, 1, 5) != KPX_MOUSE_RIGHT) return false;
    if (shiftHeld()) {
        if (m_pairs > 0) --m_pairs;
        return true;
    }
    const UINT pair = m_pairs;
    m_secondPoints[pair] = MultiAlignPoint{(rect.left + rect.right) * 0.5, (rect.top + rect.bottom) * 0.5};
    m_rects[pair] = rect;

    imgSetDisplay(shownFirst);
    DrawMarkers(shownFirst, false);
    POINT predicted{};
    if (pair >= 2 && PredictFirstPoint(m_secondPoints[pair], &predicted)) mouSetLastCursorPos(&predicted);
    repaintFor(kBeforeClick);
    POINT click{};
    const int end = mouGetPoint(&click);
    if (end != KPX_MOUSE_LEFT && end != KPX_MOUSE_RIGHT) return false;
    if (shiftHeld()) return true;
    m_firstPoints[pair] = MultiAlignPoint{double(click.x), double(click.y)};
    ++m_pairs;

    if (m_pairs >= 3) {
        const PairAgreement agreement = CompareRotationsAndZooms();
        if (!agreement.valid || !agreement.rotationAgrees || !agreement.zoomAgrees) {
            ReportDisagreement(shownFirst, shownSecond);
            --m_pairs;
        }
    }
    return true;
}

// The rounds until the user ends them or the pair storage is full; true
// with at least three pairs.
bool CBmpxMultiAlign::AssignPoints(WORD shownFirst, WORD shownSecond) {
    HWND hidden = m_record->hWndHide;
    if (hidden != nullptr) bmpxHideOtherWindow(0, docGetActiveImage());
    while (m_pairs < BMPX_MALIGN_MAX_PAIRS && AssignOnePair(shownFirst, shownSecond)) {
    }
    // Both images keep every pair's marks, the last click's too.
    DrawMarkers(shownFirst, false);
    imgSetDisplay(shownSecond);
    DrawMarkers(shownSecond, true);
    appRedrawIfNecessary();
    repaintFor(kAtEnd);
    if (hidden != nullptr) bmpxShowOtherWindow(hidden);
    return m_pairs >= 3;
}
