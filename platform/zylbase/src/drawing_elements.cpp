// Drawing elements on the imaging engine's mouse tools.
#include "zylbase/drawing_elements.h"

#include "drawing_element.h"
#include "kpx/buffers.h"
#include "kpx/mouse.h"

namespace zylbase_elements {

// Lets the user pick a row, column or free line on an image with the mouse, then draws, labels and
// frees the resulting element. pelGet fills the single shared g_live, hooks onMouse in, and blocks
// in a mouse tool while onMouse turns moves into events. The caller owns the returned element and
// releases it with pelDestroy.
struct Live {
    DWORD flags = 0;
    PELPROC callback = nullptr;
    LPARAM data = 0;
    int width = 0, height = 0;
    POINT anchor{0, 0};
    bool dragging = false;
    tagPELEVENT last{};
};
Live g_live;

// On an image 640 wide a row at y 20 becomes {0, 20, 639, 0}: the last two numbers are distances
// to the end point, not sizes.
tagPELEVENT eventAt(const Live& l, int x, int y) {
    if (l.flags & PEL_ROW) return {0, y, l.width - 1, 0};
    if (l.flags & PEL_COLUMN) return {x, 0, 0, l.height - 1};
    return {l.anchor.x, l.anchor.y, x - l.anchor.x, y - l.anchor.y};
}

void CALLBACK onMouse(UINT message, int x, int y, WPARAM keys) {
    Live& l = g_live;
    const bool line = !(l.flags & (PEL_ROW | PEL_COLUMN));
    // A press only sets the anchor; the message test below then returns, so reporting starts with
    // the first move made with the button held.
    if (line && message == WM_LBUTTONDOWN) {
        l.anchor = {x, y};
        l.dragging = true;
    }
    if (line && (!l.dragging || !(keys & MK_LBUTTON) || message != WM_MOUSEMOVE)) return;
    if (!line && message != WM_MOUSEMOVE) return;
    l.last = eventAt(l, x, y);
    if ((l.flags & PEL_LIVE) && l.callback) l.callback(&l.last, l.data);
}

}  // namespace zylbase_elements

extern "C" HPEL pelGet(WORD image, DWORD flags, PELPROC callback, LPARAM data) {
    namespace ze = zylbase_elements;
    WORD width = 0, height = 0;
    if (!bmpGetDimension(image, &width, &height) || width == 0 || height == 0) return nullptr;
    // The whole mask is compared, so sharing only some of its bits is not taken for a rectangle.
    // This path returns before the callback is installed.
    if ((flags & PEL_RECTANGLE) == PEL_RECTANGLE) return zylbase_element_lists::getRectangle();
    ze::g_live = ze::Live{};
    ze::g_live.flags = flags;
    ze::g_live.callback = callback;
    ze::g_live.data = data;
    ze::g_live.width = width;
    ze::g_live.height = height;
    KPXMOUSEPROC previous = mouSetCallBack(&ze::onMouse);
    int end = 0;
    tagPELEVENT event{};
    if (flags & PEL_ROW) {
        int row = 0;
        end = mouGetRow(&row);
        event = {0, row, width - 1, 0};
    } else if (flags & PEL_COLUMN) {
        int column = 0;
        end = mouGetCol(&column);
        event = {column, 0, 0, height - 1};
    } else {
        POINT a{}, b{};
        end = mouGetFullLine(&a, &b, -1, -1, 0);
        event = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Restored before the result is checked, so a cancelled pick also gives the mouse callback
    // back.
    mouSetCallBack(previous);
    if (end != KPX_MOUSE_LEFT) return nullptr;
    // The final element also reaches the callback, as a last move would.
    if ((flags & PEL_LIVE) && callback) callback(&event, data);
    return new tagPELELEMENT{event, false, 0};
}

extern "C" BOOL pelDraw(HOVRDC context, HPEL element) {
    if (!element) return FALSE;
    if (element->rectangle) return zylbase_element_lists::drawRectangle(context, *element);
    const tagPELEVENT& e = element->event;
    return ovrLine(context, e.x1, e.y1, e.x1 + e.dx, e.y1 + e.dy);
}

extern "C" BOOL pelDrawText(HOVRDC context, HPEL element, LPCSTR text) {
    if (!element || !text) return FALSE;
    return ovrTextOut(context, element->event.x1 + 2, element->event.y1 + 2, text);
}

extern "C" void pelDestroy(HPEL element) { delete element; }
