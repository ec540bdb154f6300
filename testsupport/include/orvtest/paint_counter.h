#pragma once
// A visible pop-up window that counts the paint messages dispatched to it,
// for tests of code that pumps or forces repaints (test programs that link
// platform/win).
#include <windows.h>

namespace orvtest {

class PaintCounter {
public:
    explicit PaintCounter(int width = 40, int height = 30) {
        WNDCLASS counting{};
        counting.lpfnWndProc = &PaintCounter::procedure;
        counting.lpszClassName = kClass;
        ::RegisterClass(&counting);
        window = ::CreateWindowEx(0, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                  nullptr, nullptr);
        ::SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~PaintCounter() { ::DestroyWindow(window); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    HWND window = nullptr;
    int paints = 0;

private:
    static constexpr const char* kClass = "OrvtestPaintCounter";

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT) {
            if (auto* self = reinterpret_cast<PaintCounter*>(::GetWindowLongPtr(window, GWLP_USERDATA))) ++self->paints;
            PAINTSTRUCT paint;
            ::BeginPaint(window, &paint);
            ::EndPaint(window, &paint);
            return 0;
        }
        return ::DefWindowProc(window, message, wParam, lParam);
    }
};

}  // namespace orvtest
