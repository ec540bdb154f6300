// Tool tips of framework windows: each window that enables them owns a tool
// tip control; its mouse moves ask OnToolHitTest for the tool under the
// mouse, register that tool with the control and relay the move, so the
// control shows the tool's text (asking the tool's window for it when the
// text is a callback).
#include "tool_tips.h"

#include <unordered_map>

namespace {

struct ToolTipState {
    HWND control = nullptr;
    INT_PTR hit = -1;  // the tool registered with the control, -1 none
    TOOLINFO tool{};
};

std::unordered_map<HWND, ToolTipState>& states() {
    static std::unordered_map<HWND, ToolTipState> map;
    return map;
}

// The window whose tip was last offered a move: a move over another window
// hides it, as the mouse has left the tool.
HWND g_lastOver = nullptr;

void forgetTool(ToolTipState& s) {
    if (s.hit != -1) ::SendMessage(s.control, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&s.tool));
    s.hit = -1;
}

void destroy(std::unordered_map<HWND, ToolTipState>::iterator it) {
    if (g_lastOver == it->first) g_lastOver = nullptr;
    if (::IsWindow(it->second.control)) ::DestroyWindow(it->second.control);
    states().erase(it);
}

// The window with tool tips that a mouse message of `hwnd` at `point` is
// over: `hwnd` itself, or one of its visible children whose rectangle
// holds the point (a disabled control's mouse goes to its parent), the
// point then made the child's.
std::unordered_map<HWND, ToolTipState>::iterator toolWindowAt(HWND hwnd, POINT& point) {
    auto& map = states();
    const auto own = map.find(hwnd);
    if (own != map.end()) return own;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!::IsChild(hwnd, it->first) || !::IsWindowVisible(it->first)) continue;
        POINT inside = point;
        ::MapWindowPoints(hwnd, it->first, &inside, 1);
        RECT client{};
        ::GetClientRect(it->first, &client);
        if (!::PtInRect(&client, inside)) continue;
        point = inside;
        return it;
    }
    return map.end();
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable) {
    if (!::IsWindow(m_hWnd)) return FALSE;
    const auto it = states().find(m_hWnd);
    if (!enable) {
        if (it != states().end()) destroy(it);
        return TRUE;
    }
    if (it != states().end()) return TRUE;
    HWND control = ::CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd, nullptr, nullptr,
                                    nullptr);
    if (!control) return FALSE;
    states()[m_hWnd].control = control;
    return TRUE;
}

void AfxFilterToolTipMessage(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& map = states();
    if (map.empty()) return;
    if (message == WM_NCDESTROY) {
        const auto it = map.find(hwnd);
        if (it != map.end()) destroy(it);
        return;
    }
    if (message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const auto it = toolWindowAt(hwnd, point);
    const HWND over = it == map.end() ? nullptr : it->first;
    if (message == WM_MOUSEMOVE && g_lastOver && g_lastOver != over) {
        const auto left = map.find(g_lastOver);
        if (left != map.end()) ::SendMessage(left->second.control, TTM_POP, 0, 0);
        g_lastOver = nullptr;
    }
    if (!over) return;
    CWnd* tool = over == hwnd ? wnd : CWnd::FromHandlePermanent(over);
    if (!tool) return;
    ToolTipState& s = it->second;
    if (message == WM_MOUSEMOVE) {
        TOOLINFO info{};
        info.cbSize = sizeof info;
        const INT_PTR hit = tool->OnToolHitTest(CPoint(point), &info);
        if (hit != s.hit) {
            forgetTool(s);
            if (hit != -1 && ::SendMessage(s.control, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info))) {
                s.tool = info;
                s.hit = hit;
            }
        }
        g_lastOver = over;
    }
    MSG relayed{over, message, wParam, MAKELPARAM(point.x, point.y), 0, {0, 0}};
    ::SendMessage(s.control, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}
