// Keeping the pointer inside a part of the page while a tool draws there.
#include "report_controller.h"

#include "report_viewport.h"

#include <algorithm>

namespace {

// The window's client area in screen coordinates, less the scroll bars it
// shows and the rulers of the viewport.
RECT visibleClientArea(HWND window, CODViewport& viewport) {
    RECT frame{}, area{};
    ::GetWindowRect(window, &frame);
    ::GetClientRect(window, &area);
    ::OffsetRect(&area, frame.left, frame.top);
    const LONG_PTR style = ::GetWindowLongPtr(window, GWL_STYLE);
    if (style & WS_HSCROLL) area.bottom -= ::GetSystemMetrics(SM_CXHSCROLL) + 2;
    if (style & WS_VSCROLL) area.right -= ::GetSystemMetrics(SM_CYVSCROLL) + 2;
    const int ruler = viewport.GetRulerPixels();
    if (viewport.GetHorizontalRuler().IsVisible()) area.top += ruler + 2;
    if (viewport.GetVerticalRuler().IsVisible()) area.left += ruler + 2;
    return area;
}

}  // namespace

// Limits the pointer to the part of the logical rectangle visible in the window, scrolling to the
// shown component first if need be. Returns the rectangle really applied, in screen coordinates,
// or all zeros when there is no viewport or window.
RECT CZylReportController::ConfinePointer(const RECT& logical, CODComponent* shown) {
    CODViewport* viewport = GetViewport();
    HWND window = GetWindow();
    if (!viewport || !window) return RECT{0, 0, 0, 0};
    // Worked out afresh on each call, because scrolling changes where the same logical rectangle
    // lies on the screen.
    const auto onScreen = [&] {
        RECT frame{};
        ::GetWindowRect(window, &frame);
        const POINT a = viewport->LogicalToDevice({logical.left, logical.top});
        const POINT b = viewport->LogicalToDevice({logical.right, logical.bottom});
        // The corners can swap in device coordinates when a logical axis runs the other way; min
        // and max keep left and top the smaller.
        return RECT{std::min(a.x, b.x) + frame.left, std::min(a.y, b.y) + frame.top,
                    std::max(a.x, b.x) + frame.left, std::max(a.y, b.y) + frame.top};
    };
    RECT screen = onScreen();
    const RECT visible = visibleClientArea(window, *viewport);
    RECT common{};
    // Only a rectangle wholly out of sight scrolls the page; if even a strip of it shows, the page
    // stays put.
    if (shown && !::IntersectRect(&common, &screen, &visible)) {
        CODComponentSet set;
        set.Add(shown);
        if (viewport->ScrollToComponents(set)) screen = onScreen();
    }
    confineToScreen(screen);
    return m_confinement;
}

void CZylReportController::confineToScreen(RECT r) {
    CODViewport* viewport = GetViewport();
    HWND window = GetWindow();
    if (!viewport || !window) return;
    const RECT visible = visibleClientArea(window, *viewport);
    r.left = std::max(r.left, visible.left);
    r.top = std::max(r.top, visible.top);
    r.right = std::min(r.right, visible.right);
    r.bottom = std::min(r.bottom, visible.bottom);
    ::OffsetRect(&r, 2, 2);
    // Together with the shift above, left and top move by 2, right and bottom by 4: 100 to 200
    // becomes 102 to 204.
    r.right += 2;
    r.bottom += 2;
    ::ClipCursor(&r);
    m_confinement = r;
    // Only the first call saves the snap setting; a repeated call would save the FALSE set here
    // and lose the earlier value.
    if (!m_confined) {
        m_confined = TRUE;
        m_savedSnap = viewport->IsSnapToGrid();
        viewport->SetSnapToGrid(FALSE);
    }
}

// Can be called with nothing confined: the clip is lifted anyway, but snapping is restored only if
// confineToScreen saved it.
void CZylReportController::ReleasePointer() {
    ::ClipCursor(nullptr);
    if (m_confined && GetViewport()) GetViewport()->SetSnapToGrid(m_savedSnap);
    m_confinement = RECT{0, 0, 0, 0};
    m_confined = FALSE;
    // A source taken from a tracked zoom is not kept beyond its drag.
    if (m_trackedZoom) m_zoomSourceFrame = nullptr;
    m_trackedZoom = nullptr;
    m_zoomGrip = RECT{0, 0, 0, 0};
}
