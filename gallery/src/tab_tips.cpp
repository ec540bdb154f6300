/*
 * Subclasses the tab control so that its messages reach a ListTip, which is given tabTipTextAt to
 * find the text at a point. A TabTipState is tied to the window by a property and lives until
 * WM_NCDESTROY. The text comes from the tab record with the same index as the tab item, so items
 * and records must keep the same order.
 */
#include "tab_tips.h"

#include <cstring>

#include "control_subclass.h"
#include "list_tips.h"
#include "zylgal/tab_container.h"

namespace zylgal {

namespace {

constexpr const char* kTabTipProperty = "OrvGalleryTabTip";

struct TabTipState {
    ListTip tip;
    WNDPROC original = nullptr;
};

LRESULT CALLBACK tabTipProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = static_cast<TabTipState*>(subclassedObject(tabs, kTabTipProperty));
    if (!state) return ::DefWindowProc(tabs, message, wParam, lParam);
    // Kept apart from state, which is deleted below before the last CallWindowProc.
    const WNDPROC original = state->original;
    if (message == WM_NOTIFY && state->tip.answer(lParam)) return 0;
    state->tip.relay(message, wParam, lParam, [tabs](int x, int y) { return tabTipTextAt(tabs, x, y); });
    if (message == WM_NCDESTROY) {
        ::RemoveProp(tabs, kTabTipProperty);
        ::SetWindowLongPtr(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        delete state;
    }
    return ::CallWindowProc(original, tabs, message, wParam, lParam);
}

}  // namespace

void attachTabTips(HWND tabs) {
    auto* state = new TabTipState;
    state->original = subclassControl(tabs, kTabTipProperty, state, &tabTipProc);
    state->tip.create(tabs);
}

std::string tabTipTextAt(HWND tabs, int x, int y) {
    const LRESULT count = ::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        RECT item{};
        if (!::SendMessage(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) continue;
        // Right and bottom edges count as outside, so neighbouring tabs do not share a pixel.
        if (x < item.left || x >= item.right || y < item.top || y >= item.bottom) continue;
        const TabPage* tab = pageAt(static_cast<size_t>(i));
        if (!tab || std::strcmp(tab->label, tab->title) == 0) return "";
        return std::string(tab->title).substr(0, 80);
    }
    return "";
}

}  // namespace zylgal
