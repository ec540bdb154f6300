// Shared helpers of the controls.
#include "user/control_common.h"

namespace orv_user {

// Supplies the font, colour and painting steps that controls share. A ControlPaint object spans
// one WM_PAINT: it begins painting, selects the font, gets the background brush through
// ctlColorBrush and fills the client area, and its destructor undoes this. A null font stands for
// the default GUI font when painting and measuring.
HFONT defaultGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

bool handleFontMessage(HWND hwnd, FontHolder* s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!s) return false;
    if (msg == WM_SETFONT) {
        s->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's wish to redraw; without it the new font shows at
        // the next paint.
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        result = 0;
        return true;
    }
    if (msg == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(s->font);
        return true;
    }
    return false;
}

HBRUSH ctlColorBrush(HWND hwnd, HDC dc, UINT ctlColorMessage) {
    HWND parent = GetParent(hwnd);
    LRESULT r = parent ? SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd))
                       : DefWindowProc(hwnd, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    // A parent that answers 0 has chosen no brush, so the default one is used. Callers do not own
    // the brush.
    if (!r) r = DefWindowProc(hwnd, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    return reinterpret_cast<HBRUSH>(r);
}

ControlPaint::ControlPaint(HWND hwnd, HFONT font, UINT ctlColorMessage, bool fill) : hwnd_(hwnd) {
    BeginPaint(hwnd, &ps_);
    if (!ps_.hdc) return;
    oldFont_ = SelectObject(ps_.hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    brush_ = ctlColorBrush(hwnd, ps_.hdc, ctlColorMessage);
    RECT r = client();
    if (brush_ && fill) FillRect(ps_.hdc, &r, brush_);
}

ControlPaint::~ControlPaint() {
    // The old font goes back before EndPaint, while the device context is still valid.
    if (ps_.hdc && oldFont_) SelectObject(ps_.hdc, oldFont_);
    EndPaint(hwnd_, &ps_);
}

RECT ControlPaint::client() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

int fontLineHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    // 16 stands in whenever measuring fails, so callers always get a height above zero.
    if (!dc) return 16;
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    int h = GetTextMetrics(dc, &tm) ? static_cast<int>(tm.tmHeight) : 16;
    SelectObject(dc, old);
    DeleteDC(dc);
    return h > 0 ? h : 16;
}

void drawTextLine(HDC dc, const std::string& text, RECT r, UINT format) {
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

LRESULT notifyFocusChange(HWND hwnd, UINT msg) {
    NMHDR h{};
    h.code = msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS;
    notifyParent(fromHandle(hwnd), &h);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

}  // namespace orv_user
