// Windows, records, the menu window, painting and the screen positions.
#include "mvp_internal.h"

#include <hosa/hooks.h>

#include <kpx/display.h>
#include <kpx/views.h>
#include <zylpal/palette.h>

namespace mvp {

namespace {

// A handle property; null where the property answers -1 (no such viewport).
template <class Handle>
Handle handleProperty(int index, int id) {
    // Without a view the property is 0, which the cast turns into null as well.
    LONG_PTR value = mvpGetProperty(index, id);
    return value == -1 ? nullptr : reinterpret_cast<Handle>(value);
}

}  // namespace

}  // namespace mvp

extern "C" HWND mvpGetWindowIndex(int index) { return mvp::handleProperty<HWND>(index, MVP_PROP_WINDOW); }
extern "C" HWND mvpGetWindowXY(int x, int y) { return mvpGetWindowIndex(mvpGetIndexFromXY(x, y)); }
extern "C" HBITMAP mvpGetDDBIndex(int index) { return mvp::handleProperty<HBITMAP>(index, MVP_PROP_DDB); }
extern "C" HBITMAP mvpGetDDBXY(int x, int y) { return mvpGetDDBIndex(mvpGetIndexFromXY(x, y)); }

extern "C" tagMDIIMG* mvpGetViewport(int index) {
    // Has to start as null: for a missing viewport mvpGetPropertyLong succeeds without writing to
    // it.
    tagMDIIMG* record = nullptr;
    mvpGetPropertyLong(index, MVP_LPROP_RECORD, &record);
    return record;
}

extern "C" tagMDIIMG* mvpGetMDI(void) {
    HWND window = mvpGetWindowIndex(-1);
    if (mvp::view() == nullptr || !::IsWindow(window)) return nullptr;
    // The record pointer is read from the focused viewport window's extra memory, at byte offset
    // 2, so that offset must match where the window stores it.
    return reinterpret_cast<tagMDIIMG*>(::GetWindowLongPtr(window, 2));
}

extern "C" HWND mvpGetMDIWindow(void) {
    tagMDIIMG* record = mvpGetMDI();
    return record ? record->frame : nullptr;
}

// Records are matched by their window handle, not by address, so a copy of a record finds its
// viewport too.
extern "C" int mvpGetIndexFromIMG(const tagMDIIMG* record) {
    CMvpView* view = mvp::view();
    if (view == nullptr || record == nullptr || !::IsWindow(record->window)) return -1;
    for (int i = 1; i <= view->m_count; ++i)
        if (CMvpViewport* v = view->viewport(i); v && v->m_hWnd == record->window) return i;
    return -1;
}

// A record whose window is in the grid gets the viewport's current values; otherwise the sizes
// stored in the record itself are used. Either output may be null.
extern "C" BOOL mvpGetImageSizeFromIMG(const tagMDIIMG* record, LONG* width, LONG* height) {
    if (record == nullptr) return FALSE;
    int index = mvpGetIndexFromIMG(record);
    LONG w = index > 0 ? LONG(mvpGetProperty(index, MVP_PROP_WIDTH)) : record->bitmapWidth;
    LONG h = index > 0 ? LONG(mvpGetProperty(index, MVP_PROP_HEIGHT)) : record->bitmapHeight;
    if (width) *width = w;
    if (height) *height = h;
    return TRUE;
}

extern "C" double mvpGetImageZoomFromIMG(const tagMDIIMG* record) {
    if (record == nullptr) return 0.0;
    int index = mvpGetIndexFromIMG(record);
    return index > 0 ? mvpGetZoom(index) : record->scaleX;
}

// The result is 0 on every path, so the size is the real answer. The default of 768 by 576 is
// written before the checks and remains when there is no focused window or the kind is neither 2
// nor 3.
extern "C" int mvpGetPropSize(DWORD kind, SIZE* size) {
    if (size == nullptr) return 0;
    *size = SIZE{768, 576};
    CMvpView* view = mvp::view();
    HWND focused = mvpGetWindowIndex(-1);
    if (view == nullptr || !::IsWindow(focused)) return 0;
    RECT client;
    if (kind == 2) {
        ::GetClientRect(focused, &client);
        *size = SIZE{client.right, client.bottom};
    } else if (kind == 3) {
        // Kind 3 is the view's client area less a frame and caption. With a client area of 1000 by
        // 700, frames of 4 and a caption of 19, it is 992 by 700 - 8 - 19 + 1 = 674.
        view->GetClientRect(&client);
        *size = SIZE{client.right - 2 * GetSystemMetrics(SM_CXFRAME),
                     client.bottom - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION) + 1};
    }
    return 0;
}

// Anything that is not an existing window is stored as null, which is how mvpClearMenuWnd clears
// it. The previous handle is returned unchecked.
extern "C" HWND mvpSetMenuWnd(HWND window) {
    HWND previous = mvp::state().menuWindow;
    mvp::state().menuWindow = ::IsWindow(window) ? window : nullptr;
    return previous;
}

extern "C" HWND mvpGetMenuWnd(void) {
    HWND window = mvp::state().menuWindow;
    // Checked again on reading, since the window may have been destroyed after it was set.
    return ::IsWindow(window) ? window : nullptr;
}

extern "C" HWND mvpClearMenuWnd(void) { return mvpSetMenuWnd(nullptr); }

extern "C" int mvpGetMenuIndex(void) {
    CMvpView* view = mvp::view();
    HWND menu = mvpGetMenuWnd();
    if (view == nullptr || menu == nullptr) return -1;
    for (int i = 1; i <= view->m_count; ++i)
        if (CMvpViewport* v = view->viewport(i); v && v->m_hWnd == menu) return i;
    return -1;
}

extern "C" BOOL mvpPaint(void) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    for (int i = 1; i <= view->m_count; ++i)
        if (CMvpViewport* v = view->viewport(i)) v->Refresh(FALSE);
    return 1;
}

extern "C" void mvpUpdateView(int index, BOOL update) {
    CMvpView* view = mvp::view();
    CMvpViewport* v = view ? view->viewport(index) : nullptr;
    if (v == nullptr) return;
    v->Refresh(update);
    view->UpdateTitle(index);
}

extern "C" void mvpUpdateCaption(WORD buffer) {
    if (CMvpView* view = mvp::view()) view->RedrawCaptionsOf(buffer);
}

// Reports the top left corner of each existing viewport window in screen coordinates. The
// structure lives on the stack, so its address is valid only during the call.
extern "C" void mvpNotifyMove(void) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return;
    for (int i = 1; i <= view->m_count; ++i) {
        CMvpViewport* v = view->viewport(i);
        if (v == nullptr || !::IsWindow(v->m_hWnd)) continue;
        RECT rect;
        v->GetWindowRect(&rect);
        KPXVIEWPOSITION position{v->m_hWnd, rect.left, rect.top, DWORD(v->EngineView())};
        dspNotifyMVP(6, 3, reinterpret_cast<LPARAM>(&position));
    }
}

namespace mvp {

namespace {

// Every viewport releases (0) or restores (1) its display bitmap; the
// previous state.
int changeBitmapState(CMvpView* view, int newState) {
    // Without a release delay the bitmaps are left alone. Only a display change gets past this,
    // which is why mvpDisplayChange raises m_displayChange around its two calls.
    if (view->m_releaseDelay == 0 && !view->m_displayChange) return view->m_bitmaps;
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    for (int i = 1; i <= view->m_count; ++i)
        if (CMvpViewport* v = view->viewport(i)) v->ReleaseBitmap(newState);
    // m_bitmaps keeps the old state until all viewports have been switched, so it can still be
    // read here.
    int previous = view->m_bitmaps;
    view->m_bitmaps = newState;
    ::SetCursor(old);
    return previous;
}

// The release of the display bitmaps some time after the window was
// minimised: the host's idle ticks measure the delay.
constexpr UINT kEventIdle = 14021;
// The state of the single pending release, shared by mvpEnableUpdate and the idle hook. A non-null
// hook means a release is pending; start has a meaning only once started is set.
struct DelayedRelease {
    HHOSAHOOK hook = nullptr;
    bool started = false;
    DWORD start = 0;
    BOOL enable = TRUE;
};
DelayedRelease delayedRelease;

// Can be called with nothing pending. Clearing started makes the next release measure its delay
// afresh.
void leaveIdleEvent() {
    if (delayedRelease.hook) menuRemoveHook(delayedRelease.hook);
    delayedRelease.hook = nullptr;
    delayedRelease.started = false;
}

LRESULT CALLBACK onIdleTick(LPARAM argument) {
    // The next hook runs first, while the hook handle is still valid, as leaveIdleEvent below
    // clears it. Its answer is returned on every path.
    const LRESULT answer = menuCallNextHook(delayedRelease.hook, argument);
    // The first tick only notes the time, so the delay runs from the first idle moment and not
    // from the call that set the hook.
    if (!delayedRelease.started) {
        delayedRelease.start = ::GetTickCount();
        delayedRelease.started = true;
        return answer;
    }
    CMvpView* view = mvp::view();
    // The delay is kept in seconds: 5 becomes 5000 milliseconds. Without a view it is 0, so the
    // hook soon removes itself.
    const DWORD delay = view ? DWORD(view->m_releaseDelay) * 1000 : 0;
    // The unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFF00 and a
    // present count of 0x100 give 0x200, or 512 milliseconds.
    if (::GetTickCount() - delayedRelease.start > delay) {
        const BOOL enable = delayedRelease.enable;
        // The two flags run opposite ways: after a release m_bitmapsReleased is 1 and m_bitmaps is
        // 0.
        if (CMvpWnd* window = state().currentWindow) window->m_bitmapsReleased = enable ? 0 : 1;
        if (view) changeBitmapState(view, enable ? 1 : 0);
        leaveIdleEvent();
    }
    return answer;
}

}  // namespace

}  // namespace mvp

// Enabling cancels a pending release and restores the bitmaps at once; disabling only starts the
// wait. A release delay of 0 turns both off.
extern "C" void mvpEnableUpdate(BOOL enable) {
    CMvpView* view = mvp::view();
    if (view == nullptr || view->m_releaseDelay == 0) return;
    mvp::delayedRelease.enable = enable;
    if (enable) {
        mvp::leaveIdleEvent();
        mvp::changeBitmapState(view, 1);
    } else if (!mvp::delayedRelease.hook) {
        // Reached only when no hook is set, so repeated disabling neither adds a second hook nor
        // restarts the delay.
        mvp::delayedRelease.hook = menuSetHook(mvp::kEventIdle, &mvp::onIdleTick);
    }
}

// The arguments are ignored; the colour depth is read from the screen itself and compared with the
// last one seen. A change of resolution alone therefore does nothing here.
extern "C" void mvpDisplayChange(DWORD, long) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return;
    HDC desktop = ::GetDC(nullptr);
    int bits = GetDeviceCaps(desktop, BITSPIXEL);
    ::ReleaseDC(nullptr, desktop);
    if (bits == view->m_desktopBits) return;
    view->m_desktopBits = bits;
    view->m_displayChange = TRUE;
    palCheckDisplayBitsPerPixel();
    // Releasing and then restoring makes every viewport give up its bitmap and get it back under
    // the new depth. This leaves m_bitmaps at 1, even if the bitmaps were released before.
    mvp::changeBitmapState(view, 0);
    mvp::changeBitmapState(view, 1);
    view->m_displayChange = FALSE;
}
