#pragma once
// The modal loop the mouse tools share, and the mouse settings.
#include "kpx/mouse.h"

#include <win/user.h>

#include <functional>

namespace kpx {

struct MouseState {
    LONG context = 0;
    KPXMOUSEPROC callback = nullptr;
    KPXRECTPROC rectCallback = nullptr;
    bool autoHide = true;
    bool clip = false;
    int colours[2] = {14, 11};
    SIZE smallestRect{0, 0};  // mouSetRectLimits (0: none)
    SIZE largestRect{0, 0};
    DWORD keys = 0;           // of the last mouse message taken
    POINT last{0, 0};         // the pixel the tools start from
    KPXPOINTMAPPER mapper = nullptr;
    ULONG_PTR mapperUser = 0;
};
MouseState& mouseState();

// One mouse message of a tool: the pixel under it and its exact position
// (pixel centres at integer values).
struct ToolEvent {
    UINT message = 0;
    POINT pixel{0, 0};
    double x = 0.0;
    double y = 0.0;
    WPARAM keys = 0;
    bool leftHeld() const { return (keys & MK_LBUTTON) != 0; }
};

inline bool leftDown(const ToolEvent& e)
{
    return e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONDBLCLK;
}

// 516 or 519 for a right or middle button press, else 0.
inline int otherButton(const ToolEvent& e)
{
    if (e.message == WM_RBUTTONDOWN || e.message == WM_RBUTTONDBLCLK)
        return KPX_MOUSE_RIGHT;
    if (e.message == WM_MBUTTONDOWN || e.message == WM_MBUTTONDBLCLK)
        return KPX_MOUSE_MIDDLE;
    return 0;
}

// Runs a tool on the focused view: `step` sees each of its mouse messages
// and answers the code that ends the tool, or 0 to go on. Escape ends it
// with 519. 0 without a focused view (or when the application quits). The
// tools' figures are cleared at the end.
int runTool(const std::function<int(const ToolEvent&)>& step);

// The pixel size of an image buffer from its calibration ("ScaleX" or
// "ScaleY"; 1.0 when missing).
double pixelScale(WORD buffer, const char* property);

}  // namespace kpx
