// The button control: push buttons, check boxes, radio buttons, group
// boxes, three-state and owner-drawn buttons.
#include "user/control_common.h"

using namespace orv_user;

namespace {

// Implements the kinds of button as one window class, with the kind read from the style bits
// whenever a message arrives. Mouse and keyboard input set the pushed flag, and a completed press
// goes through click, which updates the check mark of the automatic kinds and then tells the
// parent. Check changes travel as BM_SETCHECK messages, so clicks and outside callers follow the
// same rules. Painting draws from the per-window state, and handlers that change what is seen ask
// for a repaint.
struct ButtonState : FontHolder {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
    WPARAM imageType = IMAGE_BITMAP;
};

// Kinds are numbers within the mask, not separate flags, so they must be compared for equality
// after masking.
DWORD buttonKind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool isRadio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }
bool isCheck(DWORD k) { return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE; }
// Owner-drawn buttons count as push buttons here, which gives them the push button dialog code.
bool isPush(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_PUSHBOX || k == BS_OWNERDRAW || k == BS_USERBUTTON; }

// An auto radio button unchecks the other auto radio buttons of its group.
void uncheckGroupSiblings(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND next = hwnd;
    for (;;) {
        next = GetNextDlgGroupItem(parent, next, FALSE);
        // The search goes round the group and comes back to the starting button, which ends the
        // loop.
        if (!next || next == hwnd) break;
        // Only automatic radio buttons are cleared; plain ones are left to the program. The
        // message also takes away the sibling's tab stop.
        if (buttonKind(next) == BS_AUTORADIOBUTTON) SendMessage(next, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The check mark changes before the parent hears of the click, so a handler that asks for the
// state gets the new one. Kinds that aren't automatic only send the notification. Callers must not
// use the state afterwards, since the parent may destroy the button while handling it.
void click(HWND hwnd, ButtonState* s) {
    switch (buttonKind(hwnd)) {
        case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
        // Goes round the three states in order: unchecked 0, checked 1, indeterminate 2, then 0
        // again.
        case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0); break;
        case BS_AUTORADIOBUTTON:
            SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            uncheckGroupSiblings(hwnd);
            break;
        default: break;
    }
    // The messages above run other code that may have destroyed the window.
    if (IsWindow(hwnd)) notifyParentCommand(hwnd, BN_CLICKED);
}

// Owner-drawn buttons are handed to the parent and return early; the other kinds fall into push
// buttons, group boxes, and boxes or circles with a label.
void paintButton(HWND hwnd, ButtonState* s) {
    Window* w = fromHandle(hwnd);
    DWORD k = buttonKind(hwnd);
    if (k == BS_OWNERDRAW) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_BUTTON;
        di.CtlID = static_cast<UINT>(w->id);
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = (s->pushed ? ODS_SELECTED : 0) | (s->focused ? ODS_FOCUS : 0) |
                       ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
        di.hwndItem = hwnd;
        di.hDC = ps.hdc;
        GetClientRect(hwnd, &di.rcItem);
        // The device context in di is valid only until EndPaint, so the parent has to draw during
        // this call.
        if (w->parent) send(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&di));
        EndPaint(hwnd, &ps);
        return;
    }
    ControlPaint p(hwnd, s->font, WM_CTLCOLORBTN);
    HDC dc = p.dc();
    if (!dc) return;
    RECT r = p.client();
    SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    if (isPush(k)) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, s->pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (k == BS_DEFPUSHBUTTON) FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if ((w->style & BS_ICON) && s->image && s->imageType == IMAGE_ICON) {
            // The icon at its small size in the middle, a pixel lower and to
            // the right while pushed.
            const int size = 16, shift = s->pushed ? 1 : 0;
            // In a button 80 pixels wide the icon starts at (80 - 16) / 2 = 32, or at 33 while
            // pushed.
            const int x = r.left + (r.right - r.left - size) / 2 + shift, y = r.top + (r.bottom - r.top - size) / 2 + shift;
            DrawIconEx(dc, x, y, static_cast<HICON>(s->image), size, size, 0, nullptr, DI_NORMAL);
            // Disabled: every other pixel in the face colour, so it looks grey.
            if (w->style & WS_DISABLED)
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = dy % 2; dx < size; dx += 2) SetPixel(dc, x + dx, y + dy, GetSysColor(COLOR_BTNFACE));
        } else {
            drawTextLine(dc, w->text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    } else if (k == BS_GROUPBOX) {
        RECT frame = r;
        // The frame starts half a text line down, so its top edge runs behind the middle of the
        // label: with 16-pixel lines, 8 pixels below the top.
        frame.top += fontLineHeight(s->font) / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        RECT label = {r.left + 8, r.top, r.right - 8, r.top + fontLineHeight(s->font)};
        // An opaque background lets the label blot out the part of the frame line behind it.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &label, DT_LEFT | DT_SINGLELINE);
    } else {
        int box = 13;
        // Both edges are worked out from the middle so the box stays 13 high: in a height of 20 it
        // runs from 3 to 16, in 21 from 4 to 17.
        RECT b = {r.left, r.top + (r.bottom - r.top - box) / 2, r.left + box, r.top + (r.bottom - r.top + box) / 2};
        FillRect(dc, &b, GetSysColorBrush(COLOR_WINDOW));
        if (isRadio(k)) {
            Ellipse(dc, b.left, b.top, b.right, b.bottom);
            if (s->check == BST_CHECKED) {
                HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
                // Four pixels off each side of the 13-pixel circle leave a 5-pixel dot.
                Ellipse(dc, b.left + 4, b.top + 4, b.right - 4, b.bottom - 4);
                // The old brush goes back so that later drawing on this device context isn't
                // filled black.
                SelectObject(dc, old);
            }
        } else {
            DrawEdge(dc, &b, EDGE_SUNKEN, BF_RECT);
            if (s->check == BST_CHECKED) {
                MoveToEx(dc, b.left + 3, b.top + 6, nullptr);
                LineTo(dc, b.left + 5, b.top + 9);
                LineTo(dc, b.left + 10, b.top + 3);
            } else if (s->check == BST_INDETERMINATE) {
                RECT in = b;
                InflateRect(&in, -3, -3);
                FillRect(dc, &in, GetSysColorBrush(COLOR_GRAYTEXT));
            }
        }
        RECT label = {b.right + 4, r.top, r.right, r.bottom};
        drawTextLine(dc, w->text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (s->focused && !w->text.empty()) {
            // The focus mark goes round the label, so the keyboard's place shows.
            RECT text = label;
            // DT_CALCRECT only measures and draws nothing. The rectangle stays at the top of the
            // label, so the lines below centre it by hand to match the drawn text: 14 high in a
            // label of 20 moves it down by 3.
            DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text, DT_CALCRECT | DT_SINGLELINE);
            const int lineHeight = text.bottom - text.top;
            text.top = label.top + (label.bottom - label.top - lineHeight) / 2;
            text.bottom = text.top + lineHeight;
            InflateRect(&text, 1, 0);
            // A label longer than the control would otherwise push the mark's right side out of
            // view.
            IntersectRect(&text, &text, &r);
            DrawFocusRect(dc, &text);
        }
    }
    if (s->focused && isPush(k)) {
        RECT f = r;
        InflateRect(&f, -4, -4);
        DrawFocusRect(dc, &f);
    }
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state has to exist before the messages that use it; anything that arrives without it
    // goes to DefWindowProc.
    if (msg == WM_NCCREATE) attachState<ButtonState>(hwnd);
    auto* s = controlState<ButtonState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    DWORD k = buttonKind(hwnd);
    switch (msg) {
        // A group box only frames the controls inside it: the mouse goes to
        // the window under it (a control made after the box lies under it).
        case WM_NCHITTEST:
            if (k == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        // Tells the dialog manager what the control is, so it can move the default button and
        // handle arrow keys among radio buttons.
        case WM_GETDLGCODE:
            if (k == BS_GROUPBOX) return DLGC_STATIC;
            if (isRadio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (isPush(k)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            return DLGC_BUTTON;
        case BM_GETCHECK: return (isCheck(k) || isRadio(k)) ? s->check : 0;
        case BM_SETCHECK: {
            UINT value = static_cast<UINT>(wParam);
            // Only three-state kinds can be indeterminate; for the rest the value becomes plain
            // checked.
            if (value == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE) value = BST_CHECKED;
            if (!(isCheck(k) || isRadio(k))) return 0;
            if (s->check != value) {
                s->check = value;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            if (isRadio(k)) {
                // A checked radio button is the group's tab stop.
                LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
                Window* w = fromHandle(hwnd);
                // Runs even when the check mark didn't change, so the tab stop is put right each
                // time. Since clearing a sibling sends this message too, Tab lands on the chosen
                // button of a group.
                if (value == BST_CHECKED) w->style = static_cast<DWORD>(style) | WS_TABSTOP;
                else w->style = static_cast<DWORD>(style) & ~static_cast<DWORD>(WS_TABSTOP);
            }
            return 0;
        }
        case BM_GETSTATE:
            return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            // Changes only the pressed look; no click is sent to the parent.
            s->pushed = wParam != 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case BM_SETSTYLE: {
            Window* w = fromHandle(hwnd);
            // Replaces the kind and keeps the other style bits, such as WS_DISABLED or BS_NOTIFY,
            // whatever wParam holds.
            w->style = (w->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            if (!IsWindowEnabled(hwnd)) return 0;
            click(hwnd, s);
            return 0;
        case BM_SETIMAGE: {
            // The previous image goes back to the caller. The control frees neither the old nor
            // the new one, so both remain the caller's to release.
            HANDLE old = s->image;
            s->image = reinterpret_cast<HANDLE>(lParam);
            s->imageType = wParam;
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
        case WM_LBUTTONDOWN:
        // A double click is also treated as a press, so that in fast clicking each second press
        // still counts.
        case WM_LBUTTONDBLCLK:
            if (k == BS_GROUPBOX) return 0;
            // With the mouse captured the release arrives here even when it happens outside the
            // button, and pushed can't get stuck.
            SetCapture(hwnd);
            SetFocus(hwnd);
            s->pushed = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            if (msg == WM_LBUTTONDBLCLK && (isRadio(k) || k == BS_OWNERDRAW)) notifyParentCommand(hwnd, BN_DOUBLECLICKED);
            return 0;
        case WM_LBUTTONUP: {
            if (GetCapture() == hwnd) ReleaseCapture();
            // Remembered before it is cleared: a click needs both a press that began here and a
            // release inside the button. Dragging off before letting go cancels it.
            bool was = s->pushed;
            s->pushed = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            RECT r;
            GetClientRect(hwnd, &r);
            // The coordinates are signed, because a captured mouse can be left of or above the
            // button: -5 must stay -5 to fail the test below.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (was && PtInRect(&r, p)) click(hwnd, s);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_F1) return DefWindowProc(hwnd, msg, wParam, lParam);  // help on the dialog
            // The key only presses the button; the click comes on release, as with the mouse.
            // Repeated key-down messages just set the flag again.
            if (wParam == VK_SPACE && k != BS_GROUPBOX) {
                s->pushed = true;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_KEYUP:
            // A release without a press here does nothing, for example when Space went down in
            // another window and the focus then moved.
            if (wParam == VK_SPACE && s->pushed) {
                s->pushed = false;
                click(hwnd, s);
            }
            return 0;
        case WM_SETFOCUS:
            s->focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            if (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY) notifyParentCommand(hwnd, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            // Losing the focus cancels a half-finished press, so a later key or mouse release
            // can't click.
            s->pushed = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            if (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY) notifyParentCommand(hwnd, BN_KILLFOCUS);
            return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_SETTEXT: {
            // The default handling stores the text first, so the repaint that follows shows the
            // new one.
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_PAINT: paintButton(hwnd, s); return 0;
        // Reported as done, because the background is left to painting.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerButtonClass() {
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all. The redraw styles repaint the
    // whole button on a size change, since its contents are centred.
    registerSystemClass("Button", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, buttonProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
