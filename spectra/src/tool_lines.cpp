// The inverting lines of the graph tools, drawn in client coordinates of
// the view from the graph's logical coordinates.
#include "tool_lines.h"

#include "graph_tools.h"

namespace spectra_tool_lines {

// Draws temporary lines on the view by mapping logical points to client pixels and inverting what
// lies under them. InvertLine takes a device context in begin, redraws in moveTo and restores
// everything in end. Logical y grows upwards, so the plot's top left corner is (0, 10000).
RECT plotRect() {
    const POINT topLeft = vurLogicalToView({0, 10000}), bottomRight = vurLogicalToView({10000, 0});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool InvertLine::begin(HWND view, HPEN pen, bool vertical) {
    // Finishes an earlier run first, so its line is erased and its device context released before
    // dc_ is overwritten.
    end();
    if (!view) return false;
    dc_ = ::GetDC(view);
    if (!dc_) return false;
    view_ = view;
    vertical_ = vertical;
    oldRop_ = SetROP2(dc_, R2_NOTXORPEN);
    oldPen_ = SelectObject(dc_, pen);
    drawn_ = false;
    return true;
}

void InvertLine::draw(LONG logical) {
    const RECT plot = plotRect();
    if (vertical_) {
        const LONG x = vurLogicalToView({logical, 0}).x;
        MoveToEx(dc_, x, plot.top, nullptr);
        LineTo(dc_, x, plot.bottom);
    } else {
        const LONG y = vurLogicalToView({0, logical}).y;
        MoveToEx(dc_, plot.left, y, nullptr);
        LineTo(dc_, plot.right, y);
    }
}

void InvertLine::moveTo(LONG logical) {
    if (!dc_) return;
    // Erasing maps at_ again, so the view's mapping must not change while a line stands.
    if (drawn_) draw(at_);
    draw(logical);
    at_ = logical;
    drawn_ = true;
}

void InvertLine::end() {
    if (!dc_) return;
    if (drawn_) draw(at_);
    // The old pen goes back before the release; the tool's pen is not deleted here.
    SelectObject(dc_, oldPen_);
    SetROP2(dc_, oldRop_);
    ::ReleaseDC(view_, dc_);
    dc_ = nullptr;
    view_ = nullptr;
    drawn_ = false;
}

void invertSegment(HDC dc, POINT from, POINT to) {
    const POINT a = vurLogicalToView(from), b = vurLogicalToView(to);
    const int rop = SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    SetROP2(dc, rop);
}

}  // namespace spectra_tool_lines
