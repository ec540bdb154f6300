// The list of a combo box ("ComboLBox"). Dropped, it is a pop-up window
// over everything that holds the mouse capture: moving over it marks an
// item, releasing the button on an item chooses it, and a click anywhere
// outside closes it. It never takes the activation or the focus; the combo
// box keeps the keyboard. It scrolls with its own scroll bar and the wheel.
#include "user/combo_internal.h"

#include <algorithm>

namespace orv_user::combo {

namespace {

// Runs the list window of a combo box: creation, placement, painting, scrolling and mouse input.
// The window keeps little of its own; its ListState names the combo box, whose State supplies the
// items, the marked item and the scroll position. Messages arrive in comboListProc, which updates
// that State and ends a choice through closeList or pickItem. Scrolling goes through scrollList,
// which bounds the position and keeps the scroll bar in step. The class must be registered before
// listWindowOf first creates a window.
constexpr const char* kListClass = "ComboLBox";
constexpr int kListScrollBarId = 1;

// Attached at WM_NCCREATE. The scroll bar stays null until the items first outgrow the rows; after
// that it is hidden and shown, not made again.
struct ListState : ControlState {
    HWND combo = nullptr;
    HWND scrollBar = nullptr;
};

State* comboStateOf(HWND combo) { return controlState<State>(combo); }

// Tells the two modes apart: the dropped list is a pop-up, the simple style's list a child.
bool isPopup(HWND list) { return !(GetWindowLongPtr(list, GWL_STYLE) & WS_CHILD); }

// The part of the list that shows items: inside the border, left of the
// scroll bar when there is one.
RECT itemArea(HWND list, const ListState* ls) {
    RECT r;
    GetClientRect(list, &r);
    InflateRect(&r, -1, -1);
    if (ls->scrollBar && IsWindowVisible(ls->scrollBar)) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    return r;
}

// The point is in the list's client coordinates. With listTop 4, rows of 16 and the area starting
// at 1, y = 40 gives 4 + 39 / 16 = 6. The border, the scroll bar and the space below the last item
// give -1.
int rowAt(HWND list, const ListState* ls, const State* s, POINT p) {
    RECT area = itemArea(list, ls);
    if (!PtInRect(&area, p)) return -1;
    int i = s->listTop + (p.y - area.top) / std::max(1, s->itemHeight);
    return s->list.valid(i) ? i : -1;
}

void syncScrollBar(HWND list, ListState* ls, State* s) {
    int rows = rowsShown(ls->combo, s);
    bool needed = s->list.count() > rows;
    RECT client;
    GetClientRect(list, &client);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    if (needed && !ls->scrollBar)
        ls->scrollBar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | SBS_VERT, 0, 0, width, 10, list,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListScrollBarId)), nullptr, nullptr);
    if (!ls->scrollBar) return;
    if (needed) {
        // Placed inside the one-pixel border; the height stays at least 1 even while the list is
        // tiny.
        SetWindowPos(ls->scrollBar, nullptr, client.right - 1 - width, 1, width, std::max<LONG>(1, client.bottom - 2),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The range counts items and the page counts rows: 50 items and 10 rows give 0 to 49 with
        // a page of 10, so the bar ends at 40, the same limit scrollList uses.
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, s->list.count() - 1, static_cast<UINT>(rows),
                      s->listTop, 0};
        SetScrollInfo(ls->scrollBar, SB_CTL, &si, TRUE);
    } else {
        ShowWindow(ls->scrollBar, SW_HIDE);
    }
}

void paintList(HWND list, ListState* ls, State* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    if (!dc) return;
    Window* combo = fromHandle(ls->combo);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    RECT client;
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT area = itemArea(list, ls);
    for (int i = s->listTop; s->list.valid(i); ++i) {
        RECT row{area.left, area.top + (i - s->listTop) * s->itemHeight, area.right, 0};
        row.bottom = row.top + s->itemHeight;
        // Only a row starting below the area ends the loop, so a partly visible last row is still
        // drawn.
        if (row.top >= area.bottom) break;
        const ListItem& item = s->list.items[static_cast<size_t>(i)];
        bool marked = i == s->hot;
        if (ownerDrawn(ls->combo)) {
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_COMBOBOX;
            di.CtlID = static_cast<UINT>(combo->id);
            di.itemID = static_cast<UINT>(i);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = marked ? (ODS_SELECTED | ODS_FOCUS) : 0;
            di.hwndItem = ls->combo;
            di.hDC = dc;
            di.rcItem = row;
            di.itemData = item.data;
            if (combo->parent) send(combo->parent, WM_DRAWITEM, combo->id, reinterpret_cast<LPARAM>(&di));
            // The parent's handler may destroy either window, so the loop stops before it reads
            // their state again. The list is tested first because ls belongs to it.
            if (!IsWindow(list) || !IsWindow(ls->combo)) break;
            continue;
        }
        if (marked) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = row;
        InflateRect(&text, -2, 0);
        drawTextLine(dc, item.text, text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    EndPaint(list, &ps);
}

// Limits the position so that the last page stays full: 20 items and 8 rows allow 0 to 12, and
// fewer items than rows allow only 0. An unchanged position returns without repainting.
void scrollList(HWND list, ListState* ls, State* s, int top) {
    int rows = rowsShown(ls->combo, s);
    top = std::clamp(top, 0, std::max(0, s->list.count() - rows));
    if (top == s->listTop) return;
    s->listTop = top;
    syncScrollBar(list, ls, s);
    InvalidateRect(list, nullptr, TRUE);
}

// Mouse buttons on the dropped list (which holds the capture) or on the
// simple style's list.
void buttonDown(HWND list, ListState* ls, State* s, POINT at, bool doubleClick) {
    RECT client;
    GetClientRect(list, &client);
    if (!isPopup(list)) {
        int row = rowAt(list, ls, s, at);
        // The simple style selects on the press, without waiting for the release. A double click
        // picks the row as well, then notifies the parent if the combo box still exists.
        if (row >= 0) pickItem(ls->combo, row);
        if (doubleClick && row >= 0 && IsWindow(ls->combo)) notifyParentCommand(fromHandle(ls->combo), CBN_DBLCLK);
        return;
    }
    if (!PtInRect(&client, at)) {
        // Anywhere else, the combo box's own field too, closes the list.
        closeList(ls->combo, false);
        return;
    }
    // With the capture held, presses over the scroll bar arrive here, so they are passed on by
    // hand. The point goes from list to screen to scroll bar coordinates, as the bar expects its
    // own.
    if (ls->scrollBar && IsWindowVisible(ls->scrollBar)) {
        RECT bar;
        GetWindowRect(ls->scrollBar, &bar);
        POINT screen = at;
        ClientToScreen(list, &screen);
        if (PtInRect(&bar, screen)) {
            ScreenToClient(ls->scrollBar, &screen);
            SendMessage(ls->scrollBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
            return;
        }
    }
    // A press only marks the row; the choice is made when the button is released.
    int row = rowAt(list, ls, s, at);
    if (row >= 0 && row != s->hot) {
        s->hot = row;
        InvalidateRect(list, nullptr, TRUE);
    }
}

LRESULT CALLBACK comboListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* ls = attachState<ListState>(list);
        // The combo box comes in as the last argument of CreateWindowEx in listWindowOf. It is
        // stored this early because later creation messages, such as WM_SIZE, already need it.
        if (ls) ls->combo = static_cast<HWND>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        return DefWindowProc(list, msg, wParam, lParam);
    }
    auto* ls = controlState<ListState>(list);
    State* s = ls ? comboStateOf(ls->combo) : nullptr;
    // Without the state of both windows the message gets default handling, so the cases below can
    // use ls and s unchecked.
    if (!s) return DefWindowProc(list, msg, wParam, lParam);
    // Read as signed values, since under capture the pointer can be left of or above the list.
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_MOUSEMOVE: {
            if (!isPopup(list) || !s->dropped) return 0;
            int row = rowAt(list, ls, s, at);
            if (row >= 0 && row != s->hot) {
                s->hot = row;
                InvalidateRect(list, nullptr, TRUE);
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            buttonDown(list, ls, s, at, msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_LBUTTONUP:
            // A release that hits no item leaves the list open.
            if (isPopup(list) && s->dropped && rowAt(list, ls, s, at) >= 0) {
                // The item under the pointer is marked first because closeList accepts whichever
                // item is marked.
                s->hot = rowAt(list, ls, s, at);
                closeList(ls->combo, true);
            }
            return 0;
        case WM_MOUSEWHEEL:
            // One notch is 120 and moves three rows: from 10 up to 7, or down to 13. Multiplying
            // before dividing lets half a notch still move one row.
            scrollList(list, ls, s, s->listTop - 3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA);
            return 0;
        case WM_VSCROLL: {
            int rows = rowsShown(ls->combo, s);
            int top = s->listTop;
            switch (LOWORD(wParam)) {
                case SB_LINEUP: --top; break;
                case SB_LINEDOWN: ++top; break;
                case SB_PAGEUP: top -= rows; break;
                case SB_PAGEDOWN: top += rows; break;
                case SB_TOP: top = 0; break;
                // One past the last item is fine here, as scrollList brings it back to the last
                // full page.
                case SB_BOTTOM: top = s->list.count(); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: top = static_cast<SHORT>(HIWORD(wParam)); break;
                default: return 0;
            }
            scrollList(list, ls, s, top);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Someone else took the mouse: the list closes.
            if (isPopup(list) && s->dropped && reinterpret_cast<HWND>(lParam) != list) closeList(ls->combo, false);
            return 0;
        case WM_CLOSE:
        case WM_SYSCOMMAND:
            // The low four bits of the command are used by the system and must be masked off
            // before comparing.
            if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_CLOSE) break;
            if (s->dropped) closeList(ls->combo, false);
            return 0;
        case WM_SIZE: syncScrollBar(list, ls, s); return 0;
        case WM_PAINT: paintList(list, ls, s); return 0;
        // paintList fills the whole client area, so erasing it beforehand would only cause
        // flicker.
        case WM_ERASEBKGND: return 1;
        default: break;
    }
    return DefWindowProc(list, msg, wParam, lParam);
}

}  // namespace

void registerListClass() {
    registerSystemClass(kListClass, CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW, comboListProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}

// Two pixels go to the border: a height of 130 with rows of 16 gives 128 / 16 = 8. With five items
// it is 5, and an empty list still counts as one row, so callers never get 0.
int rowsShown(HWND combo, State* s) {
    int height = s->droppedHeight;
    if ((styleOf(combo) & 0x3) == CBS_SIMPLE) {
        RECT client;
        GetClientRect(combo, &client);
        height = client.bottom - s->fieldHeight;
    }
    int rows = std::max(1, (height - 2) / std::max(1, s->itemHeight));
    return std::max(1, std::min(rows, s->list.count()));
}

HWND listWindowOf(HWND combo, State* s) {
    // The stored handle may belong to a window destroyed since; then a new list is made.
    if (s->listWindow && IsWindow(s->listWindow)) return s->listWindow;
    bool simple = (styleOf(combo) & 0x3) == CBS_SIMPLE;
    if (simple) {
        RECT client;
        GetClientRect(combo, &client);
        s->listWindow = CreateWindowEx(0, kListClass, "", WS_CHILD | WS_VISIBLE, 0, s->fieldHeight, client.right,
                                       std::max<LONG>(1, client.bottom - s->fieldHeight), combo, nullptr, nullptr, combo);
    } else {
        // Created hidden and one pixel in size; placeList gives it its real place and size but
        // does not show it.
        s->listWindow = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kListClass, "", WS_POPUP, 0,
                                       0, 1, 1, GetAncestor(combo, GA_ROOT), nullptr, nullptr, combo);
    }
    return s->listWindow;
}

void placeList(HWND combo, State* s) {
    HWND list = listWindowOf(combo, s);
    if (!list) return;
    if (!isPopup(list)) {
        RECT client;
        GetClientRect(combo, &client);
        SetWindowPos(list, nullptr, 0, s->fieldHeight, client.right, std::max<LONG>(1, client.bottom - s->fieldHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT field;
    GetWindowRect(combo, &field);
    // The reverse of the sum in rowsShown: 8 rows of 16 plus the border make 130.
    int height = rowsShown(combo, s) * s->itemHeight + 2;
    int width = std::max<int>(s->droppedWidth, field.right - field.left);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int y = field.bottom;
    // Moves above only if it fits there. On a screen 768 high, a field from 700 to 720 and a
    // height of 130 would end at 850, so the list starts at 570. If neither side has room it stays
    // below.
    if (y + height > screen.bottom && field.top - height >= screen.top) y = field.top - height;
    SetWindowPos(list, HWND_TOPMOST, field.left, y, width, height, SWP_NOACTIVATE);
    // An unchanged size may bring no WM_SIZE, yet the item count can differ, so the bar is brought
    // up to date here.
    if (auto* ls = controlState<ListState>(list)) syncScrollBar(list, ls, s);
}

void showItem(HWND combo, State* s, int i) {
    HWND list = listWindowOf(combo, s);
    auto* ls = list ? controlState<ListState>(list) : nullptr;
    if (!ls) return;
    int rows = rowsShown(combo, s);
    int top = s->listTop;
    if (i >= 0 && i < top) top = i;
    // Scrolls just far enough: with 8 rows from 0, item 10 gives top 3 and becomes the last row.
    // An item already in view moves nothing.
    if (i >= top + rows) top = i - rows + 1;
    scrollList(list, ls, s, top);
    // scrollList does nothing when the position is unchanged, so the bar and the marked row are
    // refreshed here in any case.
    syncScrollBar(list, ls, s);
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace orv_user::combo
