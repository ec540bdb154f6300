// Aligning controls of a dialog and dialogs on the screen.
#include <pixutil/window_utils.h>
#include <zylmath/zylmath.h>

namespace {

// The window's rectangle in client coordinates of `dialog`.
RECT controlRectInDialog(HWND dialog, HWND window) {
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
    // client coordinates. Both corners are therefore mapped as two points.
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Where a control of `length` starts along one axis against the
// reference's span [first, last), by the first alignment flag set; `start`
// when none is.
LONG alignedControlStart(LONG start, LONG length, LONG first, LONG last, DWORD flags, int gap) {
    // The order decides when several flags are set: left together with right gives left.
    if (flags & BMPX_ALIGN_LEFT) return first;
    if (flags & BMPX_ALIGN_RIGHT) return last - length;
    // For a span of 100 to 200 and a length of 30 the start is 150 - 15 = 135; aligned right it
    // would be 170.
    if (flags & BMPX_ALIGN_CENTER) return matRoundD((first + last) * 0.5 - length * 0.5);
    // With a gap of 5 the same control starts at 205 after the reference, or at 65 before it. The
    // other alignments ignore the gap.
    if (flags & BMPX_ALIGN_AFTER) return last + gap;
    if (flags & BMPX_ALIGN_BEFORE) return first - gap - length;
    return start;
}

}  // namespace

extern "C" DWORD bmpxHorzAlignControls(HWND dialog, HWND control, HWND reference, DWORD flags, int gap) {
    RECT moved = controlRectInDialog(dialog, control);
    const RECT by = controlRectInDialog(dialog, reference);
    // The width is settled before the position, because right and centre alignment depend on the
    // final width.
    const LONG width = flags & BMPX_ALIGN_SIZE ? by.right - by.left : moved.right - moved.left;
    moved.left = alignedControlStart(moved.left, width, by.left, by.right, flags, gap);
    ::MoveWindow(control, moved.left, moved.top, width, moved.bottom - moved.top, TRUE);
    return 1;
}

extern "C" DWORD bmpxVertAlignControls(HWND dialog, HWND control, HWND reference, DWORD flags, int gap) {
    RECT moved = controlRectInDialog(dialog, control);
    const RECT by = controlRectInDialog(dialog, reference);
    const LONG height = flags & BMPX_ALIGN_SIZE ? by.bottom - by.top : moved.bottom - moved.top;
    // Left and right mean top and bottom here. The before flag is masked out, so a control given
    // only that flag keeps its top.
    moved.top = alignedControlStart(moved.top, height, by.top, by.bottom, flags & ~DWORD(BMPX_ALIGN_BEFORE), gap);
    ::MoveWindow(control, moved.left, moved.top, moved.right - moved.left, height, TRUE);
    return 1;
}

extern "C" DWORD bmpxAlignDialogs(HWND reference, HWND window, DWORD flags) {
    if (!reference || !window) return 0;
    RECT by{}, moved{};
    ::GetWindowRect(reference, &by);
    ::GetWindowRect(window, &moved);
    // Without a left or right flag the window stays where it is.
    POINT corner{moved.left, moved.top};
    if (flags & BMPX_ALIGN_LEFT) corner = {by.left, by.top};
    // Tested last, so right wins over left here, unlike for controls. The lower right corners
    // meet: a reference ending at (800, 600) puts a 300 by 200 window at (500, 400).
    if (flags & BMPX_ALIGN_RIGHT) corner = {by.right - (moved.right - moved.left), by.bottom - (moved.bottom - moved.top)};
    ::SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}
