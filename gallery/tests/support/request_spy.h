#pragma once
// Logs, in one shared string, a letter for every WM_TBREQUEST that the
// spied windows receive, in the order they receive them.
#include <windows.h>

#include <string>
#include <vector>

namespace zylgaltest {

class RequestSpy {
public:
    ~RequestSpy();
    // Subclasses `window`; its requests are logged with `letter`.
    void watch(HWND window, char letter);
    std::string log;

private:
    struct Watched {
        HWND window;
        char letter;
        WNDPROC original;
    };
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<Watched> watched_;
};

}  // namespace zylgaltest
