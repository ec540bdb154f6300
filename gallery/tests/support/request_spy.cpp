/*
 * Replaces the procedure of each watched window with one that logs requests and then hands every
 * message to the procedure it replaced.
 */
#include "request_spy.h"

#include "zylgal/requests.h"

namespace zylgaltest {

namespace {
RequestSpy* g_spy = nullptr;
}

RequestSpy::~RequestSpy() {
    for (const Watched& w : watched_)
        if (::IsWindow(w.window)) ::SetWindowLongPtr(w.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(w.original));
    if (g_spy == this) g_spy = nullptr;
}

void RequestSpy::watch(HWND window, char letter) {
    g_spy = this;
    auto original = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(window, GWLP_WNDPROC));
    watched_.push_back({window, letter, original});
    ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RequestSpy::proc));
}

LRESULT CALLBACK RequestSpy::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const Watched& w : g_spy->watched_)
        if (w.window == window) {
            // The letter is logged before the original procedure runs, so a request sent while
            // another is being handled comes after it in the log.
            if (message == WM_TBREQUEST) g_spy->log += w.letter;
            return ::CallWindowProc(w.original, window, message, wParam, lParam);
        }
    return ::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace zylgaltest
