// The static control: text, frames, rectangles, icons and bitmaps.
#include "user/control_common.h"

#include <cstdlib>

using namespace orv_user;

namespace {

// Implements the static control, which draws text, a filled rectangle, a frame, an etched line, an
// icon or a bitmap, as chosen by the type bits of its style. staticProc attaches a StaticState on
// WM_NCCREATE, and later messages change its font or image, or the window's text, and ask for a
// repaint. paintStatic then reads the style, text and image afresh. outlineWidth tells frame and
// etched types from the rest, both for painting here and for callers elsewhere in orv_user.
struct StaticState : FontHolder {
    HANDLE image = nullptr;
};

void paintStatic(HWND hwnd, StaticState* s) {
    Window* w = fromHandle(hwnd);
    DWORD type = w->style & SS_TYPEMASK;
    if (type == SS_OWNERDRAW) {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even when there is no parent to draw the item; otherwise the
        // area would stay invalid and WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_STATIC;
        di.CtlID = static_cast<UINT>(w->id);
        di.itemAction = ODA_DRAWENTIRE;
        di.hwndItem = hwnd;
        di.hDC = ps.hdc;
        GetClientRect(hwnd, &di.rcItem);
        if (w->parent) send(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&di));
        EndPaint(hwnd, &ps);
        return;
    }
    ControlPaint p(hwnd, s->font, WM_CTLCOLORSTATIC, outlineWidth(w) == 0);
    HDC dc = p.dc();
    if (!dc) return;
    RECT r = p.client();
    switch (type) {
        case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
        case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
        case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
        case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
        case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); break;
        case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); break;
        case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
        case SS_ICON:
            if (s->image) DrawIcon(dc, 0, 0, static_cast<HICON>(s->image));
            break;
        case SS_BITMAP:
            if (s->image) {
                HDC mem = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(mem, s->image);
                BITMAP bm{};
                GetObject(s->image, sizeof(bm), &bm);
                BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
                // The bitmap is taken out of the memory DC before the DC goes, since a bitmap can
                // be selected into only one DC at a time.
                SelectObject(mem, old);
                DeleteDC(mem);
            }
            break;
        default: {
            // Text types start out wrapped and left-aligned; the steps below adjust that, and
            // their order counts because SS_SIMPLE and SS_LEFTNOWORDWRAP replace the whole format.
            UINT format = DT_WORDBREAK | DT_EXPANDTABS;
            if (type == SS_CENTER) format |= DT_CENTER;
            if (type == SS_RIGHT) format |= DT_RIGHT;
            if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
            // DT_VCENTER works only with DT_SINGLELINE, so wrapping has to be removed. This comes
            // after the type tests so that it applies to each text type.
            if (w->style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
            if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
            SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
            drawTextLine(dc, w->text, r, format);
        }
    }
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        StaticState* st = attachState<StaticState>(hwnd);
        // An icon or bitmap static of a template names its image "#id".
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        DWORD type = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
        if ((type == SS_ICON || type == SS_BITMAP) && cs->lpszName && cs->lpszName[0] == '#') {
            // The text "#101" loads resource 101 from the creating module. Any other text leaves
            // the image null, and painting then draws nothing for it.
            LPCSTR id = MAKEINTRESOURCE(std::atoi(cs->lpszName + 1));
            st->image = type == SS_ICON ? static_cast<HANDLE>(LoadIcon(cs->hInstance, id))
                                        : static_cast<HANDLE>(LoadBitmap(cs->hInstance, id));
        }
    }
    auto* s = controlState<StaticState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_GETDLGCODE: return DLGC_STATIC;
        // Without SS_NOTIFY the mouse goes to the window under the static.
        case WM_NCHITTEST:
            if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case STM_SETICON:
        case STM_SETIMAGE: {
            HANDLE old = s->image;
            // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. The previous
            // handle is returned to the sender and not destroyed here, so the sender decides what
            // becomes of it.
            s->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
            // An icon static takes the icon's size.
            if ((GetWindowLongPtr(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && s->image)
                SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETICON:
        case STM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Hit testing already turns the mouse away without SS_NOTIFY, but a button message can
            // also be sent directly, so the style is tested again.
            if (GetWindowLongPtr(hwnd, GWL_STYLE) & SS_NOTIFY)
                notifyParentCommand(fromHandle(hwnd), msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
            return 0;
        case WM_SETTEXT: {
            // DefWindowProc stores the new text first; the repaint then picks it up from the
            // window.
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        // The text colour depends on WS_DISABLED, so a change of state needs a repaint.
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_PAINT: paintStatic(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
// Gives 1 for plain frames, 2 for etched types, whose edge is a dark and a light line side by
// side, and 0 for the rest. The class name is checked first because the same style bits mean other
// things in other classes.
int outlineWidth(const Window* w) {
    if (!equalsIgnoreCase(w->cls->name, "Static")) return 0;
    switch (w->style & SS_TYPEMASK) {
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME: return 1;
        case SS_ETCHEDHORZ:
        case SS_ETCHEDVERT:
        case SS_ETCHEDFRAME: return 2;
        default: return 0;
    }
}

// Has to run before the first "Static" window is created, as creation looks the class up by name.
void registerStaticClass() {
    registerSystemClass("Static", CS_DBLCLKS | CS_PARENTDC, staticProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
