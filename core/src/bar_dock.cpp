// Docking a bar at a chosen place of a side, right of another bar, and
// floating bars in a cascade near the document area.
#include <algorithm>
#include <vector>

#include <afx/mdi.h>
#include <afx/winapp.h>
#include <zylutil/monitors.h>

#include "bar_states_internal.h"

namespace {

constexpr int kCascadeStep = 70;
// How far below the document area's top the next floated bar goes. It is kept between calls and
// shared by all frames, so bars floated one after another step down instead of covering each
// other.
int cascadeOffset = 0;

CDockBar* dockBarOfFrame(CFrameWnd* frame, UINT id) { return DYNAMIC_DOWNCAST(CDockBar, frame->GetControlBar(id)); }

CRect windowRectOf(CWnd* window) {
    CRect r;
    window->GetWindowRect(&r);
    return r;
}

// Gives the refresh-locked bars of a dock bar their visible style while
// `bar` docks there, so that the dock bar's layout counts them.
class LockedBarsShown {
public:
    // Only bars that lack WS_VISIBLE but will be visible are changed and remembered, so the
    // destructor clears the bit on just these. SetWindowLong sets the style bit without showing
    // the window.
    explicit LockedBarsShown(CDockBar* dock) {
        for (INT_PTR i = 0; i < dock->m_arrBars.GetSize(); ++i) {
            void* entry = dock->m_arrBars[i];
            if (!entry || CDockBar::IsPlaceholder(entry)) continue;
            auto* bar = static_cast<CControlBar*>(entry);
            if (!(bar->GetStyle() & WS_VISIBLE) && WillBarBeVisible(bar)) {
                ::SetWindowLong(bar->m_hWnd, GWL_STYLE, LONG(bar->GetStyle() | WS_VISIBLE));
                m_bars.push_back(bar->m_hWnd);
            }
        }
    }
    ~LockedBarsShown() {
        // A bar's window may be gone by now, so each handle is tested before its style is touched.
        for (HWND bar : m_bars)
            if (::IsWindow(bar)) ::SetWindowLong(bar, GWL_STYLE, LONG(::GetWindowLong(bar, GWL_STYLE) & ~WS_VISIBLE));
    }
    LockedBarsShown(const LockedBarsShown&) = delete;
    LockedBarsShown& operator=(const LockedBarsShown&) = delete;

private:
    std::vector<HWND> m_bars;
};

// Lets one search serve all four sides: along a top or bottom dock bar "near" and "far" are left
// and right, along a left or right one they are top and bottom.
struct DockAxis {
    bool horizontal;
    LONG nearOf(const CRect& r) const { return horizontal ? r.left : r.top; }
    LONG farOf(const CRect& r) const { return horizontal ? r.right : r.bottom; }
    LONG length(const CSize& s) const { return horizontal ? s.cx : s.cy; }
};

}  // namespace

// Position 3 tries the first gap that fits, then, like position 2, the end of a row with room. Any
// other position, or a failed search, goes behind the last shown bar. The place found is only a
// rectangle; DockControlBar does the docking from it.
BOOL DockBar(CControlBar* bar, UINT dockBarID, int position) {
    using zylmain::kDockBottom;
    using zylmain::kDockTop;
    if (!bar || dockBarID < kDockTop || dockBarID > kDockBottom) return FALSE;
    CFrameWnd* frame = bar->m_pDockSite;
    CDockBar* dock = frame ? dockBarOfFrame(frame, dockBarID) : nullptr;
    if (!dock) return FALSE;
    // A bar that will stay hidden has no place to measure for, so the frame docks it without a
    // target rectangle.
    if (!WillBarBeVisible(bar)) {
        frame->DockControlBar(bar, dockBarID);
        return TRUE;
    }
    // The search compares window rectangles, so pending layout is done first. layOutFrame does
    // nothing while refresh is disabled or the frame is minimised; the rectangles are then those
    // of the last layout.
    zylmain::layOutFrame(frame);
    const CRect d = windowRectOf(dock);
    const DockAxis axis{dockBarID == zylmain::kDockTop || dockBarID == zylmain::kDockBottom};
    const CSize size = bar->CalcDynamicLayout(-1, axis.horizontal ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    const LONG length = axis.length(size);
    const CPtrArray& list = dock->m_arrBars;
    // Gives null for row ends (null entries), placeholders and hidden bars, so the searches
    // measure only what takes up space on the screen. Placeholders must be tested before the cast,
    // as they are not bar pointers.
    auto shownBar = [&](INT_PTR i) -> CControlBar* {
        void* entry = list[i];
        if (!entry || CDockBar::IsPlaceholder(entry)) return nullptr;
        auto* other = static_cast<CControlBar*>(entry);
        return other->IsWindowVisible() ? other : nullptr;
    };
    // Stays in use when no other bar is shown: an empty rectangle at the dock bar's top left
    // corner.
    CRect r(d.left, d.top, d.left, d.top);
    bool placed = false;
    if (position == 3 && list.GetSize() >= 3) {
        // The first gap of a row that the bar fits in.
        CRect previous;
        for (INT_PTR i = 0; i < list.GetSize() && !placed; ++i) {
            // The bar itself comes before any gap that fits, so it stays where it is and the call
            // counts as done.
            if (list[i] == bar) return TRUE;
            if (!list[i]) {
                // A row starts with a bar that ends at the near edge.
                previous = CRect(d.left, d.top, d.left, d.top);
                continue;
            }
            CControlBar* other = shownBar(i);
            if (!other) continue;
            const CRect o = windowRectOf(other);
            // Neighbours may overlap by 2 pixels on each side, hence the 4. With the previous bar
            // ending at 100, the next starting at 196 and a length of 100, 196 - 100 + 4 = 100
            // just fits: the bar would cover 98 to 198.
            if (axis.nearOf(o) - axis.farOf(previous) + 4 >= length &&
                axis.farOf(previous) + length - 2 <= axis.farOf(d)) {
                r = previous;
                placed = true;
                break;
            }
            previous = o;
        }
    }
    if (!placed && (position == 2 || position == 3) && list.GetSize() >= 3) {
        // The row that ends nearest the near edge with room at its end.
        bool found = false;
        CRect best;
        for (INT_PTR i = 1; i < list.GetSize(); ++i) {
            if (list[i] == bar) return TRUE;
            // Only a null entry straight after a real bar ends a row that can be used; the entry
            // before it is that row's last bar.
            if (list[i] || !list[i - 1] || CDockBar::IsPlaceholder(list[i - 1])) continue;
            CControlBar* last = shownBar(i - 1);
            if (!last) continue;
            const CRect o = windowRectOf(last);
            if (axis.farOf(d) - axis.farOf(o) + 2 < length) continue;
            // The strict comparison keeps the earlier row when two end at the same place.
            if (!found || axis.farOf(o) < axis.farOf(best)) {
                best = o;
                found = true;
            }
        }
        if (found) {
            r = best;
            placed = true;
        }
    }
    if (!placed) {
        for (INT_PTR i = list.GetUpperBound(); i >= 0; --i) {
            CControlBar* other = list[i] != bar ? shownBar(i) : nullptr;
            if (!other) continue;
            r = windowRectOf(other);
            break;
        }
    }
    CRect target;
    if (axis.horizontal) {
        target = CRect(CPoint(r.right - 2, r.top), size);
        // A bar that would pass the far edge starts a new row, unless it already stands at the
        // row's start, where wrapping would gain nothing. With the dock bar from 0 to 800, r.right
        // 750 and a width of 100, left is 748 and 748 + 100 + 2 exceeds 800, so the target moves
        // to -2, below r.
        if (target.left > d.left - 2 && target.left + size.cx + 2 > d.right)
            target = CRect(CPoint(d.left - 2, r.bottom - 2), size);
    } else {
        target = CRect(CPoint(r.left, r.bottom - 2), size);
        if (target.top > d.top - 2 && target.top + size.cy + 2 > d.bottom)
            target = CRect(CPoint(r.right - 2, d.top - 2), size);
    }
    // Must be created before docking and live until the return, so that the styles are put back
    // only after DockControlBar has used them.
    LockedBarsShown shown(dock);
    frame->DockControlBar(bar, dockBarID, &target);
    return TRUE;
}

// The second bar is the one that ends up on the left: its own rectangle, moved one pixel right, is
// the target, which makes the framework put `bar` after it in the same row.
BOOL DockLeftOf(CControlBar* bar, CControlBar* leftOf) {
    if (!bar || !leftOf || !bar->m_pDockSite) return FALSE;
    CFrameWnd* frame = bar->m_pDockSite;
    zylmain::layOutFrame(frame);
    CRect target = windowRectOf(leftOf);
    target.OffsetRect(1, 0);
    const DWORD align = leftOf->GetBarStyle();
    // The right side is what remains when no top, bottom or left alignment bit is set.
    UINT dock = zylmain::kDockRight;
    if (align & CBRS_ALIGN_TOP)
        dock = zylmain::kDockTop;
    else if (align & CBRS_ALIGN_BOTTOM)
        dock = zylmain::kDockBottom;
    else if (align & CBRS_ALIGN_LEFT)
        dock = zylmain::kDockLeft;
    frame->DockControlBar(bar, dock, &target);
    return TRUE;
}

BOOL FloatBar(CControlBar* bar) {
    CFrameWnd* frame = bar ? bar->m_pDockSite : nullptr;
    if (!frame || !frame->m_hWnd) return FALSE;
    CPoint start(0, 0);
    CWinApp* app = AfxGetApp();
    auto* main = app ? DYNAMIC_DOWNCAST(CMDIFrameWnd, app->m_pMainWnd) : nullptr;
    if (main && main->m_hWndMDIClient)
        ::ClientToScreen(main->m_hWndMDIClient, &start);
    else
        frame->ClientToScreen(&start);
    // Gives null when the frame lies on no monitor; the primary one is used then.
    HMONITOR monitor = mdsMonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONULL);
    if (!monitor) monitor = mdsMonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    mdsGetMonitorInfo(monitor, &info);
    const RECT& work = info.rcWork;
    LONG y = start.y + cascadeOffset;
    // With the work area from 0 to 1000 and start.y 100, bars go to 100, 170 and on to 870. The
    // next, 940, is above 930, so y becomes 150 and the offset 150 + 70 - 100 = 120, which puts
    // the following bar at 220.
    if (y < work.top || y > work.bottom - kCascadeStep) {
        y = work.top + 150;
        cascadeOffset = y + kCascadeStep - start.y;
    } else {
        cascadeOffset += kCascadeStep;
    }
    // At least 100 pixels stay inside the right edge; the left limit is applied last and wins in a
    // narrower work area.
    const LONG x = std::max<LONG>(work.left, std::min<LONG>(start.x, work.right - 100));
    frame->FloatControlBar(bar, CPoint(x, y), CBRS_ALIGN_TOP);
    return TRUE;
}
