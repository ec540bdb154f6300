// The mouse on a viewport: a click focuses it, a press on the image drags
// it (the synchronised viewports follow), a right click opens the context
// menu.
#include "mvp_internal.h"

#include <hosa/hooks.h>
#include <hosa/module_calls.h>
#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <kpx/mouse.h>
#include <kpx/views.h>

#include <algorithm>
#include <vector>

namespace mvp {

namespace {

// Turns mouse messages on a viewport into focus, drag scrolling and the context menu. A left press
// first passes the focus checks and, if it lies on the image, enters DragScroll, which runs its
// own message loop until the button is released. Each move there updates the record's scroll
// position, the scroll bar and the window together, then moves the synchronised viewports by the
// same share of their range. Two flags shared by all viewports keep presses from nesting and tie
// the menu to a right press.
constexpr UINT kEventImageChanged = 14033;
constexpr UINT kMenuContext = 20010;
constexpr UINT kDragScrollCursor = 138;

// While this is set, another left press is ignored. It spans the whole of OnLButtonDown, including
// the drag loop.
bool leftButtonRunning = false;
bool rightButtonDown = false;

// A bar the drag can move, with its range (maximum − page) and position.
struct DragBar {
    int bar = 0;
    bool scrollable = false;
    int range = 0;
    int position = 0;
};

// A bar that cannot be read, or that has no page size, comes back with range 0 and not scrollable.
DragBar readDragBar(CMvpViewport* viewport, int bar) {
    DragBar b;
    b.bar = bar;
    SCROLLINFO info{};
    if (!viewport->ReadScroll(bar, &info, SIF_RANGE | SIF_PAGE | SIF_POS) || info.nPage == 0) return b;
    b.range = info.nMax - int(info.nPage);
    // A maximum of 1000 with page 400 leaves 600 to scroll. A maximum of 511 with page 512 gives
    // -1, meaning everything fits, so that counts as not scrollable just as 0 does.
    b.scrollable = b.range != 0 && b.range != -1;
    b.position = info.nPos;
    return b;
}

void raiseDragScrolled(const tagMDIIMG* record, int view) {
    // The hook gets a pointer to this local array, so it must not keep it after the call.
    DWORD_PTR words[8] = {32, 9, 0, record->buffer, DWORD_PTR(view), reinterpret_cast<DWORD_PTR>(state().instance), 1, 0};
    menuCallFirstHook(kEventImageChanged, reinterpret_cast<LPARAM>(words));
}

// The image point under a client point of a viewport.
POINT imagePoint(const tagMDIIMG* record, POINT point) {
    const double z = mvpGetImageZoomFromIMG(record);
    POINT image{};
    if (z > 1.0) {
        // When enlarged, the scroll is first cut back to the start of a whole image pixel. At zoom
        // 4 with scroll 10 the offset is 8, so client point 7 falls on image pixel 3.
        const int ox = int(int(record->scrollX / z) * z), oy = int(int(record->scrollY / z) * z);
        image = {LONG((point.x + ox) / z), LONG((point.y + oy) / z)};
    } else if (z < 1.0 && z > 0.0) {
        // When reduced, the sum is divided and rounded: at zoom 0.5, scroll 10 and point 5 give
        // image point 30.
        image = {LONG((record->scrollX + point.x) / z + 0.5), LONG((record->scrollY + point.y) / z + 0.5)};
    } else {
        image = {record->scrollX + point.x, record->scrollY + point.y};
    }
    WORD width = 0, height = 0;
    bmpGetDimension(record->buffer, &width, &height);
    image.x = std::min<LONG>(image.x, width);
    image.y = std::min<LONG>(image.y, height);
    return image;
}

// A synchronised viewport follows this one's position on each axis it
// can scroll.
void follow(CMvpViewport* other, const DragBar own[2], const POINT& anchor, const SIZE& visible) {
    tagMDIIMG* r = other->m_pRecord;
    if (r == nullptr) return;
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        const DragBar theirs = readDragBar(other, own[axis].bar);
        if (theirs.range == 0) continue;
        const int extent = axis == 0 ? visible.cx : visible.cy;
        const int anchorAxis = axis == 0 ? anchor.x : anchor.y;
        // The anchor's place is taken as a share of this viewport's whole extent and looked up in
        // the other's. With position 300, anchor 200, range 600 and extent 400 the share is 0.5; a
        // range of 1600 there gives 1000, less half the extent, so 800.
        const double share = double(own[axis].position + anchorAxis) / double(own[axis].range + extent);
        const int position = std::clamp(int(share * (theirs.range + extent)) - extent / 2, 0, theirs.range);
        (axis == 0 ? r->scrollX : r->scrollY) = position;
        // The record and the bar must hold the same position: painting and hit tests read the
        // record, later drags read the bar.
        SCROLLINFO info{sizeof info, SIF_POS};
        info.nPos = position;
        other->WriteScroll(own[axis].bar, &info, TRUE);
        moved = true;
    }
    if (moved) {
        other->InvalidateRect(nullptr, FALSE);
        other->UpdateWindow();
    }
}

}  // namespace

}  // namespace mvp

void CMvpViewport::OnLButtonDown(UINT flags, CPoint point) {
    // Both flags are reset at the end, so a new early return after the next line would leave every
    // viewport deaf to left clicks.
    if (mvp::leftButtonRunning) return;
    mvp::leftButtonRunning = true;
    CWnd::OnLButtonDown(flags, point);
    CMvpView* view = mvp::view();
    if (view != nullptr && mvp::state().activateOnClick && camGetProp(2, -1) == 0) {
        POINT screen = point;
        ClientToScreen(&screen);
        // The record is tested after the focus change, since that call may do more than move the
        // focus. Dragging also needs a buffer with a type, an unlocked view and a press inside the
        // displayed image, not in the empty area beside it.
        if (view->FocusFromClick(screen) && m_pRecord != nullptr && bmpGetType(m_pRecord->buffer) != 0 &&
            viewGetProp(0, KPX_VIEW_LOCKED, 0) == 0 && m_pRecord->scrollX + point.x < DisplayedWidth() &&
            m_pRecord->scrollY + point.y < DisplayedHeight())
            DragScroll(point);
    }
    mvp::rightButtonDown = false;
    mvp::leftButtonRunning = false;
}

void CMvpViewport::DragScroll(POINT start) {
    tagMDIIMG* r = m_pRecord;
    mvp::DragBar bars[2] = {mvp::readDragBar(this, SB_HORZ), mvp::readDragBar(this, SB_VERT)};
    // Starts the synchronisation that mvpExitSyncronisation ends, so each way out of this function
    // has to make that call.
    const bool synchronised = mvpInitSyncronisation(m_hWnd, TRUE, nullptr) != FALSE;
    // Read once at the start; pressing or releasing Shift during the drag changes nothing.
    const bool shift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    RECT client;
    GetClientRect(&client);
    const LONG width = DisplayedWidth(), height = DisplayedHeight();
    // A viewport that fits its window may still be dragged if it is synchronised, because the
    // others can follow the mouse.
    const bool canScroll = bars[0].scrollable || bars[1].scrollable || synchronised;
    const bool larger = width > client.right || height > client.bottom || synchronised;
    if (r->bitmap == nullptr || !canScroll || !larger) {
        mvpExitSyncronisation();
        return;
    }
    HCURSOR cursor = ::LoadCursor(mvp::state().instance, MAKEINTRESOURCE(mvp::kDragScrollCursor));
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_SIZEALL));
    // With the capture, the button release reaches this window even if another lies under the
    // mouse; the loop depends on it to end.
    SetCapture();
    // The mouse is held within the visible part of the image. ClipCursor expects screen
    // coordinates, so the rectangle is mapped before use.
    RECT confine{0, 0, std::min<LONG>(width, client.right), std::min<LONG>(height, client.bottom)};
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&confine), 2);
    ::ClipCursor(&confine);
    const SIZE visible{std::min<LONG>(width, client.right), std::min<LONG>(height, client.bottom)};
    POINT previous = start;
    // The loop sleeps until the next mouse message comes.
    MSG msg{};
    while (::GetMessage(&msg, nullptr, WM_MOUSEFIRST, 0x209) > 0 && msg.message != WM_LBUTTONUP) {
        if (msg.message == WM_MOUSEMOVE) {
            const POINT now{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            bool changed = false;
            for (int axis = 0; axis < 2; ++axis) {
                mvp::DragBar& b = bars[axis];
                if (!b.scrollable) continue;
                // The image follows the hand: moving the mouse left from 300 to 280 raises the
                // scroll position by 20.
                const int step = axis == 0 ? previous.x - now.x : previous.y - now.y;
                // Raising the upper limit to at least 0 keeps the clamp valid when the range is
                // negative.
                const int position = std::clamp(b.position + step, 0, std::max(b.range, 0));
                if (position == b.position) continue;
                b.position = position;
                (axis == 0 ? r->scrollX : r->scrollY) = position;
                SCROLLINFO info{sizeof info, SIF_POS};
                info.nPos = position;
                WriteScroll(b.bar, &info, TRUE);
                changed = true;
            }
            if (changed) {
                InvalidateRect(nullptr, FALSE);
                // The loop fetches mouse messages only, so a repaint has to be forced here or the
                // image would stand still until the button is released.
                UpdateWindow();
            }
            if (synchronised) {
                // The others are aligned by the middle of the visible area on an axis that
                // scrolls. With Shift held, or on an axis that does not scroll, the mouse position
                // is used instead.
                const POINT anchor{bars[0].scrollable && !shift ? visible.cx / 2 : now.x,
                                   bars[1].scrollable && !shift ? visible.cy / 2 : now.y};
                // An enumeration that ended answers 0 once more before it
                // starts again.
                HWND other = mvpGetSyncronizedHWND();
                if (other == nullptr) other = mvpGetSyncronizedHWND();
                for (; other != nullptr; other = mvpGetSyncronizedHWND()) {
                    if (other == m_hWnd) continue;
                    if (CMvpViewport* v = mvp::viewportOfWindow(other)) mvp::follow(v, bars, anchor, visible);
                }
            }
            // Updated even when the bar is at its end, so turning back moves the image at once.
            previous = now;
        }
        mvp::raiseDragScrolled(r, EngineView());
    }
    // The last position seen in the loop is turned into an image point while the scroll values are
    // current, and the engine's cursor is placed there.
    if (synchronised) {
        const POINT image = mvp::imagePoint(r, previous);
        mouSetCursorPos(image.x, image.y);
    }
    ::ClipCursor(nullptr);
    // The clip and the capture affect the whole desktop's mouse input, so both must be undone
    // before returning.
    ReleaseCapture();
    mvpExitSyncronisation();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CMvpViewport::OnRButtonDown(UINT flags, CPoint point) {
    mvp::rightButtonDown = true;
    CWnd::OnRButtonDown(flags, point);
}

void CMvpViewport::OnRButtonUp(UINT flags, CPoint point) {
    // The menu needs a right press seen earlier by a viewport; a left press in between clears the
    // flag and so cancels it. During live acquisition no menu opens.
    if (mvp::rightButtonDown && !mvp::liveAcquisitionInFocus()) {
        // The window is set before the menu opens, because the tracking call itself is not given
        // one.
        mvpSetMenuWnd(m_hWnd);
        POINT screen = point;
        ClientToScreen(&screen);
        HOSATrackMenu(mvp::kMenuContext, nullptr, screen.x, screen.y, 0, 0, 0x4000);
    }
    CWnd::OnRButtonUp(flags, point);
    mvp::rightButtonDown = false;
}
