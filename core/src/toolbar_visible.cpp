// Keeping rectangles and points in view: enough of them must lie in the
// work area of their monitor.
#include <algorithm>
#include <cstdarg>
#include <cstdint>

#include <zylutil/monitors.h>

#include "zylmain/bar_states.h"

namespace {

// Moves one edge pair (near, far) along one axis into the work area
// [workNear, workFar) so that `margin` of it shows; TRUE when it moved.
// Computed in 64 bits: stored rectangles may hold any 32-bit values.
bool fitAxis(LONG& nearEdge, LONG& farEdge, LONG workNear, LONG workFar, LONG margin, bool keepNear) {
    const int64_t length = int64_t(farEdge) - nearEdge;
    int64_t place = nearEdge;
    // With a work area of 0 to 1920 and a margin of 32, an edge at 1910 moves back to 1888.
    if (place + margin > workFar) place = int64_t(workFar) - margin;
    if (place < workNear) {
        if (keepNear && length == 0) {
            // With keepNear an empty pair is only held at -2 or above: -10 becomes -2, and -1
            // stays.
            place = std::max<int64_t>(place, -2);
        } else if (place + length - workNear < std::min<int64_t>(length, margin)) {
            // A pair from -190 to 10 shows 10 of the 32 wanted and moves to -168 to 32. A pair
            // shorter than the margin has to show whole: -5 to 5 becomes 22 to 32.
            place = int64_t(workNear) + margin - length;
        }
    }
    if (place == nearEdge) return false;
    auto clamp = [](int64_t value) { return LONG(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
    nearEdge = clamp(place);
    farEdge = clamp(place + length);
    return true;
}

}  // namespace

BOOL appMakeRectVisible(RECT* rect, DWORD flags, ...) {
    if (!rect) return FALSE;
    const RECT* marginRect = nullptr;
    if (flags & MKVIS_MARGIN) {
        va_list arguments;
        va_start(arguments, flags);
        if (flags & MKVIS_ARGLIST) {
            // The argument is then a pointer to another function's va_list, and the margin is
            // taken from that list.
            va_list* outer = va_arg(arguments, va_list*);
            marginRect = va_arg(*outer, const RECT*);
        } else {
            marginRect = va_arg(arguments, const RECT*);
        }
        va_end(arguments);
    }
    const bool point = flags & MKVIS_POINT;
    RECT place = *rect;
    // The right and bottom of a point are not read, so they may hold anything.
    if (point) place.right = place.left, place.bottom = place.top;
    const HMONITOR monitor = point ? mdsMonitorFromPoint(POINT{place.left, place.top}, MONITOR_DEFAULTTOPRIMARY)
                                   : mdsMonitorFromRect(&place, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!mdsGetMonitorInfo(monitor, &info)) return FALSE;
    // Only left and top of the margin rectangle count, as the widths wanted across and down.
    const LONG marginX = marginRect ? marginRect->left : ::GetSystemMetrics(SM_CXICON);
    const LONG marginY = marginRect ? marginRect->top : ::GetSystemMetrics(SM_CYICON);
    const bool keepNear = flags & MKVIS_KEEPLEFT;
    const RECT& work = info.rcWork;
    // Both axes are fitted before the test, so a move along one does not skip the other.
    const bool movedX = fitAxis(place.left, place.right, work.left, work.right, marginX, keepNear);
    const bool movedY = fitAxis(place.top, place.bottom, work.top, work.bottom, marginY, keepNear);
    if (!movedX && !movedY) return FALSE;
    if (point) {
        rect->left = place.left;
        rect->top = place.top;
    } else {
        *rect = place;
    }
    return TRUE;
}

BOOL appMakePointVisible(POINT* point, DWORD flags, ...) {
    if (!point) return FALSE;
    va_list arguments;
    va_start(arguments, flags);
    RECT place{point->x, point->y, point->x, point->y};
    // The list is read only if the caller's flags include MKVIS_MARGIN.
    const BOOL moved = appMakeRectVisible(&place, flags | MKVIS_POINT | MKVIS_ARGLIST, &arguments);
    va_end(arguments);
    if (moved) *point = POINT{place.left, place.top};
    return moved;
}
