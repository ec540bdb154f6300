/*
 * Runs one tooltip control for a whole list window: mouse messages are relayed to it, and it asks
 * back for the text that was stored at the last move.
 */
#include "list_tips.h"

#include <cstdio>

namespace zylgal {

ListTip::~ListTip() {
    if (::IsWindow(tip_)) ::DestroyWindow(tip_);
}

void ListTip::create(HWND list) {
    list_ = list;
    tip_ = ::CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, list, nullptr, nullptr, nullptr);
    if (!tip_) return;
    TOOLINFO tool{};
    tool.cbSize = sizeof(tool);
    // This flag makes uId a window handle, so the tool spans the list without a rectangle to
    // maintain.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = list;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    // The control requests the text from the list window, whose WM_NOTIFY handling must reach
    // answer.
    tool.lpszText = LPSTR_TEXTCALLBACK;
    ::SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

void ListTip::pop() const {
    if (::IsWindow(tip_)) ::SendMessage(tip_, TTM_POP, 0, 0);
}

void ListTip::forward(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!::IsWindow(tip_)) return;
    MSG m{list_, message, wParam, lParam, 0, {}};
    ::SendMessage(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

bool ListTip::answer(LPARAM lParam) const {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    if (!info || info->hdr.hwndFrom != tip_ || info->hdr.code != TTN_GETDISPINFOA) return false;
    std::snprintf(info->szText, sizeof(info->szText), "%s", text_.c_str());
    info->lpszText = info->szText;
    return true;
}

// szText holds 80 bytes, one of them the terminator.
std::string tipText(const std::string& text) { return text.substr(0, 79); }

}  // namespace zylgal
