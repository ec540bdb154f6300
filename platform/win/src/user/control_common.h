#pragma once
// What the standard and common controls share: their state object, the
// font they draw with, painting scopes and colour queries to the parent.
#include "user/user_internal.h"

namespace orv_user {

template <class T>
T* controlState(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    return w ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// Attaches a new state object at WM_NCCREATE.
template <class T>
T* attachState(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w) return nullptr;
    auto* s = new T;
    w->control.reset(s);
    return s;
}

struct FontHolder : ControlState {
    HFONT font = nullptr;
};

// Handles WM_SETFONT/WM_GETFONT for a control whose state derives from
// FontHolder; returns true when the message was one of them.
bool handleFontMessage(HWND hwnd, FontHolder* s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

// WM_SETFOCUS/WM_KILLFOCUS of a common control: tells the parent
// (NM_SETFOCUS/NM_KILLFOCUS) and redraws the focus marks.
LRESULT notifyFocusChange(HWND hwnd, UINT msg);

// BeginPaint/EndPaint with the control's font selected and the background
// brush the parent chooses through WM_CTLCOLOR*.
class ControlPaint {
public:
    // `fill`: the client area takes the brush of the control-colour message
    // first (frames leave it to the windows under them).
    ControlPaint(HWND hwnd, HFONT font, UINT ctlColorMessage, bool fill = true);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    HDC dc() const { return ps_.hdc; }
    HBRUSH brush() const { return brush_; }
    RECT client() const;

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HGDIOBJ oldFont_ = nullptr;
    HBRUSH brush_ = nullptr;
};

HBRUSH ctlColorBrush(HWND hwnd, HDC dc, UINT ctlColorMessage);
// The height of a line of text in the font.
int fontLineHeight(HFONT font);
void drawTextLine(HDC dc, const std::string& text, RECT r, UINT format);

}  // namespace orv_user
