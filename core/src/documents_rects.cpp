// Window rectangles of documents: the normal rectangle, and moving and
// scaling a rectangle into a client area.
#include <afx/geometry.h>

#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace {

constexpr SIZE kMinVisible{40, 40};

// The offset that brings [low, high] back into [0, extent] far enough
// that `visible` of it shows.
LONG offsetIntoView(LONG low, LONG high, LONG extent, LONG visible) {
    // With `visible` 40, a right edge at 10 gives 40 - 10 = 30, so the rectangle moves right until
    // 40 units show.
    if (high < visible) return visible - high;
    // In an extent of 800 with `visible` 40, a left edge at 790 is past 760 and gives 760 - 790 =
    // -30.
    if (low > extent - visible) return extent - visible - low;
    return 0;
}

// The conversion to LONG drops the fraction toward zero: 15 at factor 0.5 becomes 7, and -15
// becomes -7.
LONG scaled(LONG value, double factor) { return LONG(double(value) * factor); }

}  // namespace

extern "C" {

BOOL docGetNormalRect(HWND window, RECT* rect) {
    if (!rect) return FALSE;
    ::SetRectEmpty(rect);
    DWORD subDoc = 0;
    // A null window stands for the active document, so it must be resolved before the window test.
    resolveActiveWindow(window, subDoc);
    if (!::IsWindow(window)) return FALSE;
    if (CZylMDI* mdi = zylMdiFromHandle(window)) {
        CRect restore;
        mdi->ReadRestoreRect(&restore);
        *rect = restore;
    } else if (!::IsIconic(window) && !::IsZoomed(window)) {
        ::GetWindowRect(window, rect);
        // The result is in the parent's client coordinates; without a parent it stays in screen
        // coordinates. A minimized or maximized window that is no CZylMDI skips this branch and
        // leaves the rectangle empty, which the caller sees as FALSE.
        HWND parent = ::GetParent(window);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(rect), 2);
    }
    return !::IsRectEmpty(rect);
}

BOOL docMakeRectVisible(RECT* rect, const SIZE* area, const SIZE* minVisible) {
    SIZE client;
    if (!area) {
        if (!mdiClientSize(&client)) return FALSE;
        area = &client;
    }
    if (!rect) return FALSE;
    if (!minVisible) minVisible = &kMinVisible;
    CRect moved(*rect);
    moved.NormalizeRect();
    LONG dx = offsetIntoView(moved.left, moved.right, area->cx, minVisible->cx);
    LONG dy = offsetIntoView(moved.top, moved.bottom, area->cy, minVisible->cy);
    // FALSE also means that the rectangle already shows enough, and it is then left exactly as
    // passed, even if its edges are swapped.
    if (!dx && !dy) return FALSE;
    moved.OffsetRect(dx, dy);
    *rect = moved;
    return TRUE;
}

BOOL docScaleRect(RECT* rect, const SIZE* from, const SIZE* to) {
    SIZE client;
    if (!to) {
        if (!mdiClientSize(&client)) return FALSE;
        to = &client;
    }
    // A rectangle taken in an empty area cannot be scaled.
    if (!rect || !from || from->cx <= 0 || from->cy <= 0) return FALSE;
    if (to->cx == from->cx && to->cy == from->cy) return FALSE;
    double fx = double(to->cx) / double(from->cx);
    double fy = double(to->cy) / double(from->cy);
    CRect normal(*rect);
    normal.NormalizeRect();
    RECT result{scaled(normal.left, fx), scaled(normal.top, fy), scaled(normal.right, fx), scaled(normal.bottom, fy)};
    // The comparison is with the rectangle as passed, so one with swapped edges counts as changed
    // once it is normalized.
    if (::EqualRect(&result, rect)) return FALSE;
    *rect = result;
    return TRUE;
}

}  // extern "C"
