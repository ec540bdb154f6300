// What the controller draws over the window while the button is held: the
// outline of the moved or sized selection, a rubber band or a rubber line,
// inverted, so that drawing it again erases it.
#include "drawkit/controller.h"

#include <cmath>

namespace {
// The corners may come in any order: (40, 30) and (10, 50) give left 10, top 30, right 40, bottom
// 50.
CRect normalized(POINT a, POINT b) {
    CRect r(a, b);
    r.NormalizeRect();
    return r;
}
}  // namespace

// Moving and sizing work out the outline in logical units and convert it at the end; the bands and
// lines are handed on in device units. Other states leave the feedback on screen untouched.
void CODController::DrawFeedback(POINT device) {
    POINT end = device;
    DPtoLP(&end);
    CRect logical;
    switch (m_state) {
        case OD_STATE_MOVE: {
            const CPoint delta = movedDelta(0, device);
            // Each step starts again from the bounds at the press, so rounding never adds up
            // during a drag.
            logical = m_startBounds;
            logical.OffsetRect(delta.x, delta.y);
            break;
        }
        case OD_STATE_SIZE: {
            float sx = 1, sy = 1;
            scaleFactors(SnapPoint(end), &sx, &sy);
            POINT points[8];
            GetHandlePoints(m_startBounds, points);
            // The opposite handle stays fixed. It lies four places on among the eight, so handle 6
            // is anchored at (6 + 4) % 8 = 2.
            const POINT anchor = points[(m_handle + 4) % 8];
            // Scales the distance from the anchor: v 100, a 20 and f 1.5 give 20 + 80 * 1.5 = 140.
            // A side on the anchor does not move.
            auto scaled = [&](LONG v, LONG a, float f) { return LONG(std::lround(a + (v - a) * double(f))); };
            logical = CRect(scaled(m_startBounds.left, anchor.x, sx), scaled(m_startBounds.top, anchor.y, sy),
                            scaled(m_startBounds.right, anchor.x, sx), scaled(m_startBounds.bottom, anchor.y, sy));
            break;
        }
        case OD_STATE_RUBBER_BAND: DrawRubberBand(device); return;
        // A line from where the point was to where it goes.
        case OD_STATE_MOVE_POINT:
        case OD_STATE_MOVE_LINK_END: DrawRubberLine(device); return;
        case kStateRotate: drawRotateFeedback(device); return;
        default: return;
    }
    POINT a = logical.TopLeft(), b = logical.BottomRight();
    LPtoDP(&a);
    LPtoDP(&b);
    showFeedback(normalized(a, b), false);
}

void CODController::DrawRubberBand(POINT device) {
    POINT anchor = m_anchorLogical;
    LPtoDP(&anchor);
    showFeedback(normalized(anchor, device), false);
}

// The rectangle only carries the two end points and must not be normalized: a line from (10, 50)
// to (40, 20) would flip to the other diagonal.
void CODController::DrawRubberLine(POINT device) {
    POINT anchor = m_anchorLogical;
    LPtoDP(&anchor);
    showFeedback(CRect(anchor, device), true);
}

void CODController::showFeedback(const CRect& device, bool line) {
    // Erasing comes first because it redraws the old shape from the members overwritten next.
    EraseFeedback();
    m_feedback = device;
    m_feedbackLine = line;
    // A path left over would win over the rectangle or line in drawInverted.
    m_feedbackPath.clear();
    drawNewFeedback();
}

void CODController::showPath(std::vector<POINT> device) {
    EraseFeedback();
    m_feedbackPath = std::move(device);
    drawNewFeedback();
}

void CODController::drawNewFeedback() {
    HWND window = GetWindow();
    if (!window) return;
    HDC dc = ::GetDC(window);
    drawInverted(dc);
    ::ReleaseDC(window, dc);
    m_feedbackShown = true;
}

void CODController::EraseFeedback() {
    HWND window = GetWindow();
    // Without a shown shape, inverting would draw one instead of erasing it. Code that has the
    // window repainted clears the flag itself, as OnDragOverPage does after scrolling.
    if (!m_feedbackShown || !window) return;
    HDC dc = ::GetDC(window);
    drawInverted(dc);
    ::ReleaseDC(window, dc);
    m_feedbackShown = false;
}

// Inverting twice gives the picture back.
void CODController::drawInverted(HDC dc) const {
    const int oldMode = ::SetROP2(dc, R2_NOT);
    if (!m_feedbackPath.empty()) {
        ::Polyline(dc, m_feedbackPath.data(), int(m_feedbackPath.size()));
    } else if (m_feedbackLine) {
        ::MoveToEx(dc, m_feedback.left, m_feedback.top, nullptr);
        ::LineTo(dc, m_feedback.right, m_feedback.bottom);
    } else {
        // With a filled brush the interior would be inverted as well. Rectangle leaves out its
        // right and bottom edges, hence the added 1.
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, m_feedback.left, m_feedback.top, m_feedback.right + 1, m_feedback.bottom + 1);
        ::SelectObject(dc, oldBrush);
    }
    ::SetROP2(dc, oldMode);
}
