// The full-screen display of a viewport's image: a top-most pop-up window
// as large as the desktop, black round the image, until a key or a mouse
// button is pressed.
#include "mvp_internal.h"

#include <hosa/hooks.h>
#include <kpx/buffers.h>
#include <kpx/views.h>

#include <algorithm>

namespace mvp {

namespace {

// Shows one viewport's image over the whole desktop and waits in its own message loop until a key
// or mouse button ends it. The new window's procedure saves the view's zoom and scroll on
// creation, fits the image to the desktop and puts both back on destruction. Between these, the
// picture is copied from the viewport's memory context and a hook may draw over it. The state is a
// single shared object, so just one such display can run at a time.
constexpr char kFullScreenClass[] = "ZYLVgaFull";
constexpr UINT kEventFullScreenPaint = 14040;

// The engine view shown full screen and what its zoom and scroll were.
struct FullScreenState {
    HWND window = nullptr;
    int view = 0;
    double zoom = 0.0;
    bool automaticZoom = false;
    DWORD scroll = 0;
};
FullScreenState fullScreen;

// The desktop's rectangle (the screen's when the desktop window has none).
RECT desktopRect() {
    RECT desktop{};
    if (!::GetWindowRect(::GetDesktopWindow(), &desktop) || desktop.right <= desktop.left ||
        desktop.bottom <= desktop.top)
        desktop = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return desktop;
}

// The upper bound 0x209 matches the filter of the GetMessage call in ShowFullScreen. Other
// messages inside that range, such as timers and commands, are not input and get dispatched.
bool isInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= 0x209);
}

// Mouse moves and button releases do not end the display; they are taken from the queue and
// dropped.
bool endsFullScreen(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_LBUTTONDOWN ||
           message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// One axis of the picture: where it goes and which part of the bitmap.
struct Span {
    int destination, width, source;
};
// A picture that fits is centred: 600 in a client of 1000 starts at 200. A larger one fills the
// client, and the scroll is capped so the picture's end is not passed: 3000 shown in 1000 with
// scroll 2500 is capped to 2000, which at stretch 2 is bitmap column 1000.
Span spanOf(LONG displayed, LONG client, LONG scroll, double stretch) {
    if (displayed <= client) return {(client - displayed) / 2, displayed, 0};
    const LONG source = std::min(scroll, displayed - client);
    return {0, client, int(source / stretch)};
}

}  // namespace

}  // namespace mvp

extern "C" LRESULT CALLBACK mvpFullScreenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    mvp::FullScreenState& s = mvp::fullScreen;
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const LPARAM parameter = reinterpret_cast<LPARAM>(create->lpCreateParams);
        // Unpacks what ShowFullScreen packed: the view in the high word and the buffer in the low
        // word.
        s.view = int(HIWORD(parameter));
        const WORD buffer = LOWORD(parameter);
        // The old zoom and scroll must be read before the new zoom is set below, or there would be
        // nothing to go back to.
        s.zoom = viewGetZoom(s.view);
        s.automaticZoom = viewGetProp(s.view, KPX_VIEW_AUTOMATIC_ZOOM, 0) != 0;
        s.scroll = viewGetScroll(s.view);
        WORD width = 0, height = 0;
        bmpGetDimension(buffer, &width, &height);
        const RECT desktop = mvp::desktopRect();
        const double desktopWidth = desktop.right - desktop.left + 1, desktopHeight = desktop.bottom - desktop.top + 1;
        double zoom = 1.0;
        // The tighter axis decides and 1.0 is the ceiling, so a small image is not enlarged. An
        // image of 4000 by 2000 on a 1920 by 1080 desktop gets about 0.48, from its width. An
        // empty image keeps 1.0 and avoids the division by zero.
        if (width > 0 && height > 0) zoom = std::min({desktopWidth / width, desktopHeight / height, 1.0});
        viewSetZoom(s.view, zoom);
        viewUpdate(s.view);
    } else if (message == WM_DESTROY) {
        // Zoom 0.0 is passed when the view was on automatic zoom, rather than freezing the factor
        // it had then. The scroll position follows because it was read at the old zoom.
        viewSetZoom(s.view, s.automaticZoom ? 0.0 : s.zoom);
        viewSetScroll(s.view, LOWORD(s.scroll), HIWORD(s.scroll), 0);
    }
    return ::DefWindowProc(window, message, wParam, lParam);
}

void CMvpViewport::ShowFullScreen() {
    if (m_hWnd == nullptr || m_pRecord == nullptr) return;
    const int view = viewGetIDFromMvpID(mvpGetIndexFromIMG(m_pRecord));
    const WORD buffer = m_pRecord->buffer;
    WNDCLASS wc{};
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &mvpFullScreenWndProc;
    wc.cbWndExtra = 6;
    wc.hInstance = mvp::state().instance;
    // Windows paints no background with this brush; paintFullScreen blackens the window itself.
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    wc.lpszClassName = mvp::kFullScreenClass;
    ::RegisterClass(&wc);
    // View 3 with buffer 5 gives 0x30005. WM_CREATE arrives during CreateWindowEx, so the zoom is
    // already fitted when the window is first shown.
    const LPARAM parameter = LPARAM(DWORD(view) << 16 | buffer);
    HWND window = ::CreateWindowEx(0, mvp::kFullScreenClass, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, nullptr, nullptr, mvp::state().instance,
                                   reinterpret_cast<LPVOID>(parameter));
    mvp::fullScreen.window = window;
    if (window != nullptr) {
        ::ShowWindow(window, SW_SHOWMAXIMIZED);
        const RECT desktop = mvp::desktopRect();
        ::SetWindowPos(window, HWND_TOPMOST, desktop.left, desktop.top, desktop.right - desktop.left,
                       desktop.bottom - desktop.top, SWP_NOREDRAW);
        ::UpdateWindow(window);
        // Painted directly, because the message filter below does not fetch WM_PAINT and the
        // window procedure draws no picture.
        paintFullScreen(window);
    }
    // Waits for the key or button that ends the display, sleeping until
    // messages come; input is taken from the queue, anything else that
    // comes in between goes to its window.
    for (;;) {
        MSG msg;
        const BOOL got = ::GetMessage(&msg, nullptr, WM_KEYFIRST, 0x209);
        // Zero means WM_QUIT, which passes any filter, and a negative value means an error; both
        // end the wait.
        if (got <= 0) break;
        if (!mvp::isInputMessage(msg.message)) {
            ::DispatchMessage(&msg);
            continue;
        }
        if (mvp::endsFullScreen(msg.message)) break;
    }
    // This sends WM_DESTROY, which restores the view, and it must come before the class is
    // unregistered, as a class with a living window cannot be removed.
    if (window != nullptr) ::DestroyWindow(window);
    mvp::fullScreen.window = nullptr;
    ::UnregisterClass(mvp::kFullScreenClass, mvp::state().instance);
}

void CMvpViewport::paintFullScreen(HWND window) {
    tagMDIIMG* r = m_pRecord;
    RECT client;
    ::GetClientRect(window, &client);
    HDC dc = ::GetDC(window);
    ::PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
    // The sizes are read after the zoom was fitted, so they describe the picture as it is now and
    // not as it was in the viewport.
    const mvp::Span x = mvp::spanOf(DisplayedWidth(), client.right, r->scrollX, m_stretchX);
    const mvp::Span y = mvp::spanOf(DisplayedHeight(), client.bottom, r->scrollY, m_stretchY);
    // Without stretching the pixels are copied one to one. Otherwise the source size is the shown
    // size divided by the stretch and rounded, so 1001 pixels at stretch 2 read 501 from the
    // bitmap.
    if (m_stretchX == 1.0 && m_stretchY == 1.0) {
        ::BitBlt(dc, x.destination, y.destination, x.width, y.width, r->memoryDC, x.source, y.source, SRCCOPY);
    } else {
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, x.destination, y.destination, x.width, y.width, r->memoryDC, x.source, y.source,
                     int(x.width / m_stretchX + 0.5), int(y.width / m_stretchY + 0.5), SRCCOPY);
    }
    KPXPAINTRECORD record{};
    record.size = 68;
    record.phase = 3;
    record.dc = dc;
    // Both rectangles in the record have inclusive right and bottom edges, hence the 1 subtracted.
    record.client = RECT{0, 0, client.right - 1, client.bottom - 1};
    record.image = RECT{x.destination, y.destination, x.destination + x.width - 1, y.destination + y.width - 1};
    record.view = DWORD(mvp::fullScreen.view);
    record.buffer = viewGetImage(mvp::fullScreen.view);
    record.zoom = viewGetZoom(mvp::fullScreen.view);
    // The hook is called after the picture is drawn, so its drawing lies on top, and before the
    // context is released. The record is on the stack and is valid only during the call.
    menuCallFirstHook(mvp::kEventFullScreenPaint, reinterpret_cast<LPARAM>(&record));
    ::ReleaseDC(window, dc);
}
