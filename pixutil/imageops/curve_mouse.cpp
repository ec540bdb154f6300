// Editing a curve's control points with the mouse: Shift-click deletes an
// inner point, a press selects (or inserts) the point under it, moves drag
// it while it keeps 4 units from its neighbours in x, and the release ends
// the drag. The cursor follows the point where the point cannot follow the
// cursor.
#include <algorithm>
#include <cstdlib>

#include "curve.h"

namespace pixutil {
namespace {

// Compared with squared distances, which avoids a root: offsets of 3 and 2 give 13 and hit, 3 and
// 3 give 18 and miss.
constexpr int kNearSquared = 16;  // Shift-click reach: within 4 units
constexpr int kSpacing = 4;       // least distance in x between neighbours

// Squares in 64 bits and caps the result, because a y difference of 65535 squares to 4294836225,
// more than an int holds.
int squaredDistance(CurvePoint a, CurvePoint b)
{
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return int(std::min<long long>(dx * dx + dy * dy, 0x7FFFFFFF));
}

bool operator!=(CurvePoint a, CurvePoint b) { return a.x != b.x || a.y != b.y; }

}  // namespace

void CBmpxCurve::PutCursor(HWND window, CurvePoint at) const
{
    POINT screen = ToClient(at);
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
}

// Returns the first inner point in x order within reach, even if a later one is closer. End points
// are skipped, so a deletion leaves at least two points. Writing i + 1 on the left avoids wrapping
// below zero when there are no points.
int CBmpxCurve::NearestInnerPoint(CurvePoint at) const
{
    for (unsigned i = 1; i + 1 < m_pointCount; ++i)
        if (squaredDistance(m_points[i], at) <= kNearSquared) return int(i);
    return -1;
}

// With an empty table the position comes back unchanged; on a tie the earlier entry wins.
CurvePoint CBmpxCurve::SnapToTable(CurvePoint at) const
{
    CurvePoint nearest = at;
    int best = -1;
    for (unsigned i = 0; i < m_tableCount; ++i) {
        const int distance = squaredDistance(m_table[i], at);
        if (best < 0 || distance < best) best = distance, nearest = m_table[i];
    }
    return nearest;
}

CurvePoint CBmpxCurve::Clamped(CurvePoint at) const
{
    return CurvePoint{std::clamp(at.x, 0, m_xMaximum), std::clamp(at.y, 0, m_yMaximum)};
}

BOOL CBmpxCurve::DeletePointNear(HWND window, POINT client)
{
    const int found = NearestInnerPoint(FromClient(client));
    if (found < 0) return FALSE;
    const CurvePoint deleted = m_points[found];
    std::copy(m_points + found + 1, m_points + m_pointCount, m_points + found);
    --m_pointCount;
    // Keeps the selection on the same point after the shift: with point 1 deleted, a selected
    // index 3 becomes 2.
    if (m_selected == found)
        m_selected = -1;
    else if (m_selected > found)
        --m_selected;
    ComputeTable();
    PutCursor(window, deleted);
    return TRUE;
}

void CBmpxCurve::BeginDrag(HWND window, POINT client)
{
    if (m_pointCount < 2) return;
    const CurvePoint pressed = FromClient(client);
    CurvePoint at = Clamped(SnapToTable(pressed));
    const int last = int(m_pointCount) - 1;
    m_dragging = TRUE;
    m_selected = -1;
    if (at.x < m_points[0].x) {
        m_selected = 0;
    } else if (at.x > m_points[last].x) {
        m_selected = last;
    } else {
        // A press less than 4 units in x from a point takes that point instead of inserting: with
        // points at x 0 and 255, x 3 selects the first and x 4 inserts a new one. This keeps the
        // spacing MoveSelected requires.
        for (int i = 0; i <= last && m_selected < 0; ++i)
            if (std::abs(at.x - m_points[i].x) < kSpacing) m_selected = i, at = m_points[i];
    }
    // When the array is full nothing is inserted and nothing is selected; the drag still starts,
    // but MoveSelected then returns at once.
    if (m_selected < 0 && m_pointCount < kCapacity) {
        // Finds the first point to the right of the press, stopping at the last one so that the
        // end point stays last. With points at x 0, 100 and 255, a press at 150 gives index 2.
        int right = 1;
        while (right < last && m_points[right].x <= at.x) ++right;
        // Copies from the back because source and destination overlap, one place apart.
        std::copy_backward(m_points + right, m_points + m_pointCount, m_points + m_pointCount + 1);
        m_points[right] = at;
        ++m_pointCount;
        m_selected = right;
    }
    if (at != pressed) PutCursor(window, at);
    ComputeTable();
}

void CBmpxCurve::MoveSelected(HWND window, POINT client)
{
    if (m_selected < 0 || unsigned(m_selected) >= m_pointCount) return;
    const CurvePoint at = Clamped(FromClient(client));
    // With the left neighbour at x 100, x 104 is accepted and 103 refused. An end point has a
    // neighbour on one side, so on the other side the clamping is its limit.
    const bool tooNearLeft = m_selected > 0 && at.x < m_points[m_selected - 1].x + kSpacing;
    const bool tooNearRight = unsigned(m_selected) + 1 < m_pointCount && at.x > m_points[m_selected + 1].x - kSpacing;
    if (tooNearLeft || tooNearRight)
        PutCursor(window, m_points[m_selected]);
    else
        m_points[m_selected] = at;
}

void CBmpxCurve::DragTo(HWND window, POINT client)
{
    MoveSelected(window, client);
    ComputeTable();
}

void CBmpxCurve::EndDrag(HWND window, POINT client)
{
    // The move has to come before the selection is cleared, since MoveSelected does nothing
    // without a selected point.
    MoveSelected(window, client);
    m_selected = -1;
    m_dragging = FALSE;
    ComputeTable();
}

void CBmpxCurve::RestartTimer(HWND window)
{
    constexpr UINT kPause = 1000;
    // Setting a timer with the same window and id replaces the running one, so each call starts
    // the second afresh. The address as id keeps the timers of several curves in one window apart.
    m_timer = ::SetTimer(window, reinterpret_cast<UINT_PTR>(this), kPause, nullptr);
}

void CBmpxCurve::StopTimer(HWND window)
{
    if (m_timer != 0) ::KillTimer(window, m_timer);
    m_timer = 0;
}

}  // namespace pixutil
