#pragma once
// The viewport window's full-screen display waits in its own message loop
// until the user presses a key or a button. A script cannot give that input
// from outside the loop, so while a watch is alive a display that opens is
// (optionally pictured and) ended with Escape once it has painted, as a
// user who has looked at it would end it.
#include <windows.h>

#include <string>

namespace host {

class FullScreenWatch {
public:
    // picturePath: where to picture the display before it ends (empty: no picture).
    explicit FullScreenWatch(std::string picturePath = {});
    ~FullScreenWatch();
    FullScreenWatch(const FullScreenWatch&) = delete;
    FullScreenWatch& operator=(const FullScreenWatch&) = delete;

    bool Watching() const;  // false when the display's paint event is not there
    bool Shown() const;
    bool Pictured() const;
    SIZE Window() const;
    RECT Image() const;
    double Zoom() const;
};

}  // namespace host
