// The combo box control: a selection field (an edit control of id 1001 for
// the simple and drop-down styles) with a list that drops down.
#include "user/control_common.h"
#include "user/item_list.h"

#include <algorithm>

using namespace orv_user;

namespace {

constexpr int kEditId = 1001;

struct ComboState : FontHolder {
    ItemList list;
    int current = -1;
    bool dropped = false;
    int itemHeight = 16;
    int fieldHeight = 18;
    int droppedWidth = 0;
    HWND edit = nullptr;
    bool focused = false;
};

DWORD comboKind(HWND hwnd) { return styleOf(hwnd) & 0x3; }
bool ownerDrawCombo(HWND hwnd) { return (styleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

void showSelectionInEdit(ComboState* s) {
    if (!s->edit) return;
    std::string text = s->list.valid(s->current) ? s->list.items[static_cast<size_t>(s->current)].text : "";
    // The edit's own change notifications are not passed on for this.
    HWND edit = s->edit;
    s->edit = nullptr;
    SetWindowText(edit, text.c_str());
    s->edit = edit;
}

void select(HWND hwnd, ComboState* s, int index, bool byUser) {
    if (index != -1 && !s->list.valid(index)) return;
    bool changed = s->current != index;
    s->current = index;
    showSelectionInEdit(s);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (byUser && changed) notifyParentCommand(hwnd, CBN_SELCHANGE);
}

void drop(HWND hwnd, ComboState* s, bool down) {
    if (comboKind(hwnd) == CBS_SIMPLE || s->dropped == down) return;
    if (down) notifyParentCommand(hwnd, CBN_DROPDOWN);
    s->dropped = down;
    if (!down) notifyParentCommand(hwnd, CBN_CLOSEUP);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void paintCombo(HWND hwnd, ComboState* s) {
    Window* w = fromHandle(hwnd);
    ControlPaint p(hwnd, s->font, WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    RECT field = p.client();
    field.bottom = std::min<LONG>(field.bottom, s->fieldHeight);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    RECT button = {field.right - 2 - GetSystemMetrics(SM_CXVSCROLL), field.top + 2, field.right - 2, field.bottom - 2};
    if (comboKind(hwnd) != CBS_SIMPLE) {
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
    }
    if (s->edit) return;
    RECT text = {field.left + 3, field.top + 2, button.left - 1, field.bottom - 2};
    if (ownerDrawCombo(hwnd)) {
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_COMBOBOX;
        di.CtlID = static_cast<UINT>(w->id);
        di.itemID = static_cast<UINT>(s->current);
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = ODS_COMBOBOXEDIT | (s->focused ? (ODS_SELECTED | ODS_FOCUS) : 0) |
                       ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
        di.hwndItem = hwnd;
        di.hDC = dc;
        di.rcItem = text;
        di.itemData = s->list.valid(s->current) ? s->list.items[static_cast<size_t>(s->current)].data : 0;
        if (w->parent) send(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&di));
        return;
    }
    if (s->focused) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(s->focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    if (s->list.valid(s->current))
        drawTextLine(dc, s->list.items[static_cast<size_t>(s->current)].text, text,
                     DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT CALLBACK comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        ComboState* s = attachState<ComboState>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        s->list.sorted = (cs->style & CBS_SORT) != 0;
        s->list.hasStrings = !(cs->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (cs->style & CBS_HASSTRINGS);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* s = controlState<ComboState>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = s->list.count();
    switch (msg) {
        case WM_CREATE: {
            Window* w = fromHandle(hwnd);
            s->itemHeight = fontLineHeight(nullptr);
            s->fieldHeight = s->itemHeight + 6;
            if (ownerDrawCombo(hwnd) && w->parent) {
                MEASUREITEMSTRUCT field{ODT_COMBOBOX, static_cast<UINT>(w->id), static_cast<UINT>(-1), 0,
                                        static_cast<UINT>(s->itemHeight), 0};
                send(w->parent, WM_MEASUREITEM, w->id, reinterpret_cast<LPARAM>(&field));
                MEASUREITEMSTRUCT item{ODT_COMBOBOX, static_cast<UINT>(w->id), 0, 0, static_cast<UINT>(s->itemHeight), 0};
                send(w->parent, WM_MEASUREITEM, w->id, reinterpret_cast<LPARAM>(&item));
                if (item.itemHeight) s->itemHeight = static_cast<int>(item.itemHeight);
                if (field.itemHeight) s->fieldHeight = static_cast<int>(field.itemHeight) + 6;
            }
            if (comboKind(hwnd) != CBS_DROPDOWNLIST) {
                RECT r;
                GetClientRect(hwnd, &r);
                DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | ((w->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
                s->edit = CreateWindowEx(0, "Edit", "", editStyle, 3, 3,
                                         std::max<int>(1, r.right - 6 - GetSystemMetrics(SM_CXVSCROLL)), s->fieldHeight - 6,
                                         hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
            }
            return 0;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (s->edit) SendMessage(s->edit, WM_SETFONT, wParam, lParam);
            if (!ownerDrawCombo(hwnd)) {
                s->itemHeight = fontLineHeight(s->font);
                s->fieldHeight = s->itemHeight + 6;
            }
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_COMMAND:
            if (LOWORD(wParam) == kEditId && s->edit && reinterpret_cast<HWND>(lParam) == s->edit) {
                if (HIWORD(wParam) == EN_CHANGE) notifyParentCommand(hwnd, CBN_EDITCHANGE);
                if (HIWORD(wParam) == EN_UPDATE) notifyParentCommand(hwnd, CBN_EDITUPDATE);
                if (HIWORD(wParam) == EN_SETFOCUS) notifyParentCommand(hwnd, CBN_SETFOCUS);
                if (HIWORD(wParam) == EN_KILLFOCUS) notifyParentCommand(hwnd, CBN_KILLFOCUS);
            }
            return 0;
        case WM_SETFOCUS:
            if (s->edit) {
                SetFocus(s->edit);
                return 0;
            }
            s->focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            drop(hwnd, s, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            if (!s->edit) notifyParentCommand(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_SETTEXT:
            if (s->edit) return SendMessage(s->edit, WM_SETTEXT, wParam, lParam);
            {
                int i = s->list.find(-1, reinterpret_cast<LPCSTR>(lParam), true);
                if (i < 0) return CB_ERR;
                select(hwnd, s, i, false);
                return TRUE;
            }
        case WM_GETTEXT:
            if (s->edit) return SendMessage(s->edit, WM_GETTEXT, wParam, lParam);
            return copyText(s->list.valid(s->current) ? s->list.items[static_cast<size_t>(s->current)].text : "",
                            reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            if (s->edit) return SendMessage(s->edit, WM_GETTEXTLENGTH, 0, 0);
            return s->list.valid(s->current) ? static_cast<LRESULT>(s->list.items[static_cast<size_t>(s->current)].text.size()) : 0;
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            int at = s->list.insert(msg == CB_ADDSTRING ? -1 : static_cast<int>(static_cast<INT_PTR>(wParam)),
                                    reinterpret_cast<LPCSTR>(lParam), 0);
            if (at < 0) return CB_ERR;
            if (s->current >= at) ++s->current;
            return at;
        }
        case CB_DELETESTRING: {
            int i = static_cast<int>(wParam);
            if (!s->list.remove(i)) return CB_ERR;
            if (s->current == i) select(hwnd, s, -1, false);
            else if (s->current > i) --s->current;
            return s->list.count();
        }
        case CB_RESETCONTENT:
            s->list.items.clear();
            s->current = -1;
            if (s->edit) showSelectionInEdit(s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return CB_OKAY;
        case CB_GETCOUNT: return count;
        case CB_GETCURSEL: return s->current;
        case CB_SETCURSEL: {
            int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (i != -1 && !s->list.valid(i)) {
                select(hwnd, s, -1, false);
                return CB_ERR;
            }
            select(hwnd, s, i, false);
            return i < 0 ? CB_ERR : i;
        }
        case CB_GETLBTEXT: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return CB_ERR;
            const ListItem& it = s->list.items[static_cast<size_t>(i)];
            if (!s->list.hasStrings) {
                *reinterpret_cast<ULONG_PTR*>(lParam) = it.data;
                return sizeof(ULONG_PTR);
            }
            return copyText(it.text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(it.text.size()) + 1);
        }
        case CB_GETLBTEXTLEN: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return CB_ERR;
            return s->list.hasStrings ? static_cast<LRESULT>(s->list.items[static_cast<size_t>(i)].text.size())
                                      : static_cast<LRESULT>(sizeof(ULONG_PTR));
        }
        case CB_GETITEMDATA: {
            int i = static_cast<int>(wParam);
            return s->list.valid(i) ? static_cast<LRESULT>(s->list.items[static_cast<size_t>(i)].data) : CB_ERR;
        }
        case CB_SETITEMDATA: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return CB_ERR;
            s->list.items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
            return TRUE;
        }
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT: {
            int r = s->list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                                 msg == CB_FINDSTRINGEXACT);
            return r < 0 ? CB_ERR : r;
        }
        case CB_SELECTSTRING: {
            int r = s->list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
            if (r < 0) return CB_ERR;
            select(hwnd, s, r, false);
            return r;
        }
        case CB_SHOWDROPDOWN: drop(hwnd, s, wParam != 0); return TRUE;
        case CB_GETDROPPEDSTATE: return s->dropped;
        case CB_GETDROPPEDCONTROLRECT: {
            RECT r;
            GetWindowRect(hwnd, &r);
            r.bottom = r.top + s->fieldHeight + s->itemHeight * std::max(1, std::min(count, 8));
            if (s->droppedWidth) r.right = r.left + s->droppedWidth;
            *reinterpret_cast<RECT*>(lParam) = r;
            return TRUE;
        }
        case CB_SETDROPPEDWIDTH: s->droppedWidth = static_cast<int>(wParam); return s->droppedWidth;
        case CB_GETITEMHEIGHT:
            return static_cast<int>(static_cast<INT_PTR>(wParam)) == -1 ? s->fieldHeight - 6 : s->itemHeight;
        case CB_SETITEMHEIGHT:
            if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1)
                s->fieldHeight = static_cast<int>(lParam) + 6;
            else
                s->itemHeight = static_cast<int>(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case CB_LIMITTEXT: return s->edit ? SendMessage(s->edit, EM_LIMITTEXT, wParam, 0) : TRUE;
        case CB_GETEDITSEL: return s->edit ? SendMessage(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_SETEDITSEL:
            if (!s->edit) return CB_ERR;
            SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                        static_cast<SHORT>(HIWORD(lParam)));
            return TRUE;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            drop(hwnd, s, !s->dropped);
            return 0;
        case WM_KEYDOWN: {
            int i = s->current;
            switch (wParam) {
                case VK_F4: drop(hwnd, s, !s->dropped); return 0;
                case VK_UP: i = std::max(0, i - 1); break;
                case VK_DOWN:
                    if (GetKeyState(VK_MENU) & 0x8000) {
                        drop(hwnd, s, true);
                        return 0;
                    }
                    i = std::min(count - 1, i + 1);
                    break;
                case VK_HOME: i = 0; break;
                case VK_END: i = count - 1; break;
                case VK_RETURN:
                case VK_ESCAPE: drop(hwnd, s, false); return 0;
                default: return 0;
            }
            if (count > 0) select(hwnd, s, i, true);
            return 0;
        }
        case WM_CHAR: {
            if (s->edit || wParam < 0x20) return 0;
            char prefix[2] = {static_cast<char>(wParam), 0};
            int r = s->list.find(s->current, prefix, false);
            if (r >= 0) select(hwnd, s, r, true);
            return 0;
        }
        case WM_PAINT: paintCombo(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerComboBoxClass() {
    registerSystemClass("ComboBox", CS_DBLCLKS | CS_PARENTDC, comboProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
