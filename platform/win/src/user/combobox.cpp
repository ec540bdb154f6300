// The combo box control: a selection field (an edit control of id 1001 for
// the simple and drop-down styles) with a list (combo_list.cpp) that drops
// down as a pop-up window of its own. The window is as high as the field;
// the height it was made with (less the field) is the dropped list's.
// Keyboard: Alt+Down, Alt+Up and F4 (not Alt+F4, which closes the window)
// open and close the list, the arrows move through the items, letters typed
// in a short while find an item by its beginning, Enter takes the marked
// item and Escape closes the list.
#include "user/combo_internal.h"

#include <algorithm>

namespace orv_user::combo {

// Turns window messages, keys and clicks into changes of one State object per combo box, and
// paints the field from it. comboProc is the entry: WM_NCCREATE attaches the State, WM_CREATE
// measures the field and makes the edit, and later messages work on the list, the selection
// (current) and the marked item (hot). select keeps edit, field and list window in step when the
// selection moves. openList and closeList bracket the time the dropped flag is set, and closeList
// decides whether hot becomes the selection. The parent is told through CBN_ notifications, and
// since its handlers may destroy the window, code that goes on afterwards checks IsWindow first.
bool ownerDrawn(HWND combo) { return (styleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

namespace {

constexpr int kEditId = 1001;
constexpr const char* kComboEditProcProp = "OrvComboEditProc";

// The low two bits hold the kind as a number, not as flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. Compare the result for equality; testing single bits would take a drop-down
// list for a simple box.
DWORD comboKind(HWND hwnd) { return styleOf(hwnd) & 0x3; }

void showSelectionInEdit(State* s) {
    if (!s->edit) return;
    std::string text = s->list.valid(s->current) ? s->list.items[static_cast<size_t>(s->current)].text : "";
    // The edit's own change notifications are not passed on for this.
    HWND edit = s->edit;
    // The WM_COMMAND case in comboProc ignores messages from the edit while s->edit is null, so
    // EN_CHANGE and EN_UPDATE raised by SetWindowText stop there. The handle must be put back
    // afterwards, or the box would behave as one without an edit.
    s->edit = nullptr;
    SetWindowText(edit, text.c_str());
    s->edit = edit;
}

void refreshList(State* s) {
    if (s->listWindow && IsWindow(s->listWindow)) InvalidateRect(s->listWindow, nullptr, TRUE);
}

// Makes index the selection and brings edit, field and list window into line with it. An index of
// -1 clears the selection; another index outside the list changes nothing. byUser tells input from
// program calls: messages such as CB_SETCURSEL pass false and so raise no CBN_SELCHANGE.
void select(HWND hwnd, State* s, int index, bool byUser) {
    if (index != -1 && !s->list.valid(index)) return;
    bool changed = s->current != index;
    s->current = index;
    s->hot = index;
    showSelectionInEdit(s);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (s->listWindow) showItem(hwnd, s, index);
    // The notification comes last because the parent's handler may destroy the combo box; nothing
    // here touches s after it. Choosing the item that is already selected sends nothing.
    if (byUser && changed) notifyParentCommand(hwnd, CBN_SELCHANGE);
}

// The window keeps the field's height (and the simple style its whole
// height, list included).
int fieldWindowHeight(HWND hwnd, const State* s) {
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // Window height less client height is the frame, which is added to the field's height. With a
    // window 26 high, a client area 22 high and a field of 24, the result is 24 + 26 - 22 = 28.
    return s->fieldHeight + (window.bottom - window.top) - client.bottom;
}

// Needed after each change of fieldHeight. The height asked for equals the one
// WM_WINDOWPOSCHANGING computes, so that handler lets it through and droppedHeight stays as it
// was.
void fitToField(HWND hwnd, State* s) {
    if (comboKind(hwnd) == CBS_SIMPLE) return;
    RECT window;
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, fieldWindowHeight(hwnd, s),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void openList(HWND hwnd, State* s) {
    if (comboKind(hwnd) == CBS_SIMPLE || s->dropped) return;
    notifyParentCommand(hwnd, CBN_DROPDOWN);
    // The parent may fill the list, destroy the combo box or open the list itself while it handles
    // CBN_DROPDOWN, so both conditions are tested again before going on.
    if (!IsWindow(hwnd) || s->dropped) return;
    HWND list = listWindowOf(hwnd, s);
    if (!list) return;
    s->dropped = true;
    // Marking starts at the selection, so Enter straight after opening picks the same item and
    // select reports no change.
    s->hot = s->current;
    s->listTop = 0;
    placeList(hwnd, s);
    showItem(hwnd, s, s->current);
    // The list is shown without being activated, so the keyboard focus stays with the field or its
    // edit. The capture then sends mouse input to the list even when the pointer is outside it;
    // closeList releases it.
    ShowWindow(list, SW_SHOWNA);
    SetCapture(list);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The item that letters typed find, from the marked item (dropped) or the
// selection on.
int typeAhead(State* s, char letter) {
    TypeAhead::Search search = s->typed.add(letter);
    int from = s->dropped ? s->hot : s->current;
    // The search begins after the index it is given. With fromNext it leaves the present item
    // behind; otherwise from - 1 lets the present item match again, so with item 4 marked the
    // search starts after 3 and a longer prefix can stay on 4.
    return s->list.find(search.fromNext ? from : from - 1, search.prefix.c_str(), false);
}

// Keys of the field (and of the drop-down style's edit, which passes them on).
bool handleKey(HWND hwnd, State* s, WPARAM key, bool alt) {
    int count = s->list.count();
    if ((alt && (key == VK_DOWN || key == VK_UP)) || (!alt && key == VK_F4)) {
        if (s->dropped)
            closeList(hwnd, true);
        else
            openList(hwnd, s);
        return true;
    }
    if (alt) return false;
    if (s->dropped) {
        int rows = rowsShown(hwnd, s);
        int i = s->hot;
        switch (key) {
            // Enter accepts the marked item and Escape drops it, which leaves the selection as it
            // was before the list opened.
            case VK_RETURN: closeList(hwnd, true); return true;
            case VK_ESCAPE: closeList(hwnd, false); return true;
            case VK_UP: i = std::max(0, i - 1); break;
            case VK_DOWN: i = std::min(count - 1, i + 1); break;
            case VK_PRIOR: i = std::max(0, i - rows); break;
            // Paging stops at the ends: with 10 items, 8 rows and item 3 marked, Page Down gives
            // min(9, 11) = 9.
            case VK_NEXT: i = std::min(count - 1, i + rows); break;
            case VK_HOME: i = 0; break;
            case VK_END: i = count - 1; break;
            default: return false;
        }
        // An empty list makes count - 1 equal to -1, so the mark is left alone then. The key still
        // counts as handled.
        if (count > 0) {
            s->hot = std::max(0, i);
            showItem(hwnd, s, s->hot);
        }
        return true;
    }
    int i = s->current;
    switch (key) {
        case VK_UP: i = std::max(0, i - 1); break;
        // With no selection i is -1, so Down gives item 0. Up gives max(0, -2), which is item 0 as
        // well.
        case VK_DOWN: i = std::min(count - 1, i + 1); break;
        case VK_PRIOR: i = std::max(0, i - rowsShown(hwnd, s)); break;
        case VK_NEXT: i = std::min(count - 1, i + rowsShown(hwnd, s)); break;
        case VK_HOME:
            // With an edit and the list closed, Home and End are left to the edit, where they move
            // the caret.
            if (s->edit) return false;
            i = 0;
            break;
        case VK_END:
            if (s->edit) return false;
            i = count - 1;
            break;
        default: return false;
    }
    if (count > 0) select(hwnd, s, i, true);
    return true;
}

// Enter and Escape belong to the combo box while its list is down, not to
// the dialog's default and cancel buttons.
LRESULT dialogCode(const State* s, LPARAM lParam, LRESULT base) {
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    // A dialog passes the pending message in lParam, or null when it only asks for general codes.
    // DLGC_WANTMESSAGE claims just this key press, so with the list closed Enter and Escape work
    // the dialog's buttons as usual.
    if (s->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        base |= DLGC_WANTMESSAGE;
    return base;
}

// The drop-down style's edit passes the list's keys on to the combo box.
LRESULT CALLBACK comboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The edit's own procedure is kept as a window property and looked up for each message;
    // whatever is not used up here goes on to it.
    auto base = reinterpret_cast<WNDPROC>(GetProp(edit, kComboEditProcProp));
    HWND combo = GetParent(edit);
    State* s = controlState<State>(combo);
    if (s) {
        switch (msg) {
            case WM_GETDLGCODE: return dialogCode(s, lParam, CallWindowProc(base, edit, msg, wParam, lParam));
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                // Keys that handleKey turns down, such as Left, Right or plain letters, fall
                // through to the edit for normal editing.
                if (handleKey(combo, s, wParam, msg == WM_SYSKEYDOWN)) return 0;
                break;
            case WM_CHAR:
                if (s->dropped && (wParam == '\r' || wParam == 0x1B)) return 0;
                break;
            case WM_NCDESTROY:
                // The subclassing is undone with the edit's last message. base was read before the
                // property went, so the call at the end still reaches the edit's own procedure.
                RemoveProp(edit, kComboEditProcProp);
                SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
                break;
            default: break;
        }
    }
    return CallWindowProc(base, edit, msg, wParam, lParam);
}

void paintCombo(HWND hwnd, State* s) {
    Window* w = fromHandle(hwnd);
    ControlPaint p(hwnd, s->font, WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    RECT field = p.client();
    // The simple style's client area also covers its list, so the sunken frame is limited to the
    // field's height.
    field.bottom = std::min<LONG>(field.bottom, s->fieldHeight);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    RECT button = {field.right - 2 - GetSystemMetrics(SM_CXVSCROLL), field.top + 2, field.right - 2, field.bottom - 2};
    if (comboKind(hwnd) != CBS_SIMPLE) {
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &button, s->dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // The arrow on the button.
        int cx = (button.left + button.right) / 2 + (s->dropped ? 1 : 0);
        int cy = (button.top + button.bottom) / 2 + (s->dropped ? 1 : 0);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject((w->style & WS_DISABLED) ? WHITE_PEN : BLACK_PEN));
        // LineTo leaves out its end point, so the four rows are 7, 5, 3 and 1 pixels wide and form
        // a triangle pointing down.
        for (int k = 0; k < 4; ++k) {
            MoveToEx(dc, cx - 3 + k, cy - 2 + k, nullptr);
            LineTo(dc, cx + 4 - k, cy - 2 + k);
        }
        SelectObject(dc, oldPen);
    }
    // The edit window draws the text itself. Only the drop-down list style, or a box whose edit
    // could not be made, goes on from here.
    if (s->edit) return;
    RECT text = {field.left + 3, field.top + 2, button.left - 1, field.bottom - 2};
    if (ownerDrawn(hwnd)) {
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_COMBOBOX;
        di.CtlID = static_cast<UINT>(w->id);
        // With no selection current is -1, which becomes the largest UINT. The parent's drawing
        // code must take that itemID as "no item"; itemData is 0 then.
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
        State* s = attachState<State>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        s->list.sorted = (cs->style & CBS_SORT) != 0;
        // Items hold strings unless the box is owner-drawn without CBS_HASSTRINGS. In that case
        // CB_GETLBTEXT and CB_GETLBTEXTLEN deal in item data instead of text.
        s->list.hasStrings = !(cs->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (cs->style & CBS_HASSTRINGS);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* s = controlState<State>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = s->list.count();
    switch (msg) {
        case WM_CREATE: {
            Window* w = fromHandle(hwnd);
            int createdHeight = reinterpret_cast<CREATESTRUCT*>(lParam)->cy;
            s->itemHeight = fontLineHeight(nullptr);
            // The 6 extra pixels are 3 above and 3 below the text, so a line height of 16 gives a
            // field of 22. The edit's position and CB_GETITEMHEIGHT rely on the same 6.
            s->fieldHeight = s->itemHeight + 6;
            if (ownerDrawn(hwnd) && w->parent) {
                // An owner-drawn box asks its parent twice: item -1 stands for the selection field
                // and item 0 for the list's rows. Both start with the font's line height, and an
                // answer of 0 keeps the default.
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
                // Leaves 3 pixels at each side and the button's width where there is a button: a
                // client width of 120 and a button of 16 give 98. A very narrow box still gets an
                // edit 1 pixel wide.
                int editWidth = r.right - 6 - (comboKind(hwnd) == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL));
                s->edit = CreateWindowEx(0, "Edit", "", editStyle, 3, 3, std::max<int>(1, editWidth), s->fieldHeight - 6,
                                         hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
                if (s->edit && comboKind(hwnd) == CBS_DROPDOWN) {
                    // The property has to be set before the procedure is replaced, because
                    // comboEditProc looks up the old procedure there from its first message on.
                    SetProp(s->edit, kComboEditProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(s->edit, GWLP_WNDPROC)));
                    SetWindowLongPtr(s->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&comboEditProc));
                }
            }
            // The simple style's list is always in view and openList returns early for it, so its
            // window is asked for here. The other styles do so when they first drop down.
            if (comboKind(hwnd) == CBS_SIMPLE) {
                listWindowOf(hwnd, s);
            } else {
                // A box made 200 high with a field of 22 keeps 178 for the dropped list, and the
                // window then shrinks to the field.
                s->droppedHeight = std::max(0, createdHeight - s->fieldHeight);
                fitToField(hwnd, s);
            }
            return 0;
        }
        case WM_NCCALCSIZE: {
            // The scroll-bar styles are the list's; the field has no bars.
            Window* w = fromHandle(hwnd);
            DWORD style = w->style;
            // The bits are hidden only during the default calculation, so no room is set aside for
            // bars, and are put back so that the window's style still carries them.
            w->style &= ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            w->style = style;
            return r;
        }
        case WM_WINDOWPOSCHANGING: {
            // A new height is the dropped list's; the window keeps the field's.
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            int field = fieldWindowHeight(hwnd, s);
            if (comboKind(hwnd) != CBS_SIMPLE && !(wp->flags & SWP_NOSIZE) && wp->cy != field) {
                // With a field height of 22, a request for 150 stores 128 for the list and sets
                // the window to 22. A request for 10 is also turned into 22 but leaves the stored
                // list height alone.
                if (wp->cy > field) s->droppedHeight = wp->cy - field;
                wp->cy = field;
            }
            return 0;
        }
        case WM_SIZE:
            if (comboKind(hwnd) == CBS_SIMPLE && s->listWindow) placeList(hwnd, s);
            return 0;
        case WM_DESTROY:
            if (s->dropped && GetCapture() == s->listWindow) ReleaseCapture();
            // With dropped cleared first, a closeList call made while the list window is being
            // destroyed returns at once and sends no notifications.
            s->dropped = false;
            if (s->listWindow && IsWindow(s->listWindow)) DestroyWindow(s->listWindow);
            s->listWindow = nullptr;
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (s->edit) SendMessage(s->edit, WM_SETFONT, wParam, lParam);
            // Owner-drawn heights come from the parent or CB_SETITEMHEIGHT, so a new font leaves
            // them alone.
            if (!ownerDrawn(hwnd)) {
                s->itemHeight = fontLineHeight(s->font);
                s->fieldHeight = s->itemHeight + 6;
                fitToField(hwnd, s);
            }
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_GETDLGCODE: return dialogCode(s, lParam, DLGC_WANTARROWS | DLGC_WANTCHARS);
        case WM_COMMAND:
            if (LOWORD(wParam) == kEditId && s->edit && reinterpret_cast<HWND>(lParam) == s->edit) {
                if (HIWORD(wParam) == EN_CHANGE) notifyParentCommand(hwnd, CBN_EDITCHANGE);
                if (HIWORD(wParam) == EN_UPDATE) notifyParentCommand(hwnd, CBN_EDITUPDATE);
                if (HIWORD(wParam) == EN_SETFOCUS) notifyParentCommand(hwnd, CBN_SETFOCUS);
                if (HIWORD(wParam) == EN_KILLFOCUS) {
                    // The list closes without taking the marked item before the parent hears that
                    // the focus has gone.
                    if (s->dropped) closeList(hwnd, false);
                    notifyParentCommand(hwnd, CBN_KILLFOCUS);
                }
            }
            return 0;
        case WM_SETFOCUS:
            if (s->edit) {
                // The edit's EN_SETFOCUS comes back through WM_COMMAND and sends CBN_SETFOCUS, so
                // returning here avoids telling the parent twice.
                SetFocus(s->edit);
                return 0;
            }
            s->focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyParentCommand(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            if (s->dropped) closeList(hwnd, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            // With an edit, this window loses the focus when it hands it on to the edit, which is
            // no loss for the combo box as a whole. EN_KILLFOCUS reports the real one.
            if (!s->edit) notifyParentCommand(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_SETTEXT:
            if (s->edit) return SendMessage(s->edit, WM_SETTEXT, wParam, lParam);
            {
                // Without an edit, setting the text means selecting the item whose whole text
                // matches, searched from the top; no match leaves the selection unchanged.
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
            // Indexes at or after the new item move up by one so that they keep naming the same
            // item: inserting at 1 turns a selection of 2 into 3. No selection (-1) stays -1, as
            // at is never negative here.
            if (s->current >= at) ++s->current;
            if (s->hot >= at) ++s->hot;
            refreshList(s);
            return at;
        }
        case CB_DELETESTRING: {
            int i = static_cast<int>(wParam);
            if (!s->list.remove(i)) return CB_ERR;
            // Deleting the selected item clears the selection; deleting one before it moves the
            // index down, so removing 1 turns 3 into 2.
            if (s->current == i) select(hwnd, s, -1, false);
            else if (s->current > i) --s->current;
            s->hot = s->current;
            // The inner minimum keeps the top row within the shorter list, and the outer maximum
            // turns the -1 of an empty list into 0.
            s->listTop = std::max(0, std::min(s->listTop, s->list.count() - 1));
            refreshList(s);
            return s->list.count();
        }
        case CB_RESETCONTENT:
            s->list.items.clear();
            s->current = -1;
            s->hot = -1;
            s->listTop = 0;
            refreshList(s);
            if (s->edit) showSelectionInEdit(s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return CB_OKAY;
        case CB_GETCOUNT: return count;
        case CB_GETCURSEL: return s->current;
        case CB_SETCURSEL: {
            int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (i != -1 && !s->list.valid(i)) {
                // An index outside the list clears the selection as well as failing. Clearing it
                // on purpose with -1 also returns CB_ERR, so that result does not show that
                // nothing happened.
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
            // Without strings the buffer receives the item's data and must hold a ULONG_PTR. With
            // strings it must hold the text and its ending zero, one more than CB_GETLBTEXTLEN
            // returns.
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
        case CB_SHOWDROPDOWN:
            if (wParam)
                openList(hwnd, s);
            else if (s->dropped)
                closeList(hwnd, false);
            return TRUE;
        case CB_GETDROPPEDSTATE: return s->dropped;
        case CB_GETDROPPEDCONTROLRECT: {
            RECT r;
            GetWindowRect(hwnd, &r);
            // The rectangle spans field and list, open or not: a window of 22 and 8 rows of 16
            // give 22 + 128 + 2 = 152. A dropped width only counts when it is wider than the box.
            r.bottom = r.top + fieldWindowHeight(hwnd, s) + rowsShown(hwnd, s) * s->itemHeight + 2;
            if (s->droppedWidth) r.right = r.left + std::max<LONG>(s->droppedWidth, r.right - r.left);
            *reinterpret_cast<RECT*>(lParam) = r;
            return TRUE;
        }
        case CB_SETDROPPEDWIDTH: s->droppedWidth = static_cast<int>(wParam); return s->droppedWidth;
        case CB_GETTOPINDEX: return s->listTop;
        case CB_SETTOPINDEX:
            if (!s->list.valid(static_cast<int>(wParam))) return CB_ERR;
            s->listTop = static_cast<int>(wParam);
            refreshList(s);
            return 0;
        case CB_GETITEMHEIGHT:
            // Index -1 means the field, reported without its 6 pixels of margin, so a height set
            // to 20 is stored as 26 and read back as 20.
            return static_cast<int>(static_cast<INT_PTR>(wParam)) == -1 ? s->fieldHeight - 6 : s->itemHeight;
        case CB_SETITEMHEIGHT:
            if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) {
                s->fieldHeight = static_cast<int>(lParam) + 6;
                fitToField(hwnd, s);
            } else {
                s->itemHeight = static_cast<int>(lParam);
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            refreshList(s);
            return 0;
        case CB_LIMITTEXT: return s->edit ? SendMessage(s->edit, EM_LIMITTEXT, wParam, 0) : TRUE;
        case CB_GETEDITSEL: return s->edit ? SendMessage(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_SETEDITSEL:
            if (!s->edit) return CB_ERR;
            // The casts through SHORT keep the sign: a half of 0xFFFF arrives as -1, which
            // EM_SETSEL treats specially, and not as position 65535.
            SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                        static_cast<SHORT>(HIWORD(lParam)));
            return TRUE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(hwnd);
            if (comboKind(hwnd) == CBS_SIMPLE) return 0;
            if (s->dropped)
                closeList(hwnd, false);
            else
                openList(hwnd, s);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (handleKey(hwnd, s, wParam, msg == WM_SYSKEYDOWN)) return 0;
            return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
        case WM_CHAR: {
            // Control characters such as Enter, Escape and Tab are below 0x20 and must not enter
            // the typed prefix. With an edit, letters belong to the edit.
            if (s->edit || wParam < 0x20 || wParam > 0xFF) return 0;
            int r = typeAhead(s, static_cast<char>(wParam));
            if (r < 0) return 0;
            // An open list only moves its mark, to be accepted or dropped later; a closed one
            // changes the selection at once and tells the parent.
            if (s->dropped) {
                s->hot = r;
                showItem(hwnd, s, r);
            } else {
                select(hwnd, s, r, true);
            }
            return 0;
        }
        case WM_PAINT: paintCombo(hwnd, s); return 0;
        // Claims the erasing as done, because ControlPaint fills the client area when painting.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Does nothing unless the list is down. The parent gets CBN_SELCHANGE if the selection changed,
// then CBN_SELENDOK, or just CBN_SELENDCANCEL when nothing is taken; CBN_CLOSEUP comes last.
void closeList(HWND combo, bool accept) {
    State* s = controlState<State>(combo);
    if (!s || !s->dropped) return;
    // Clearing the flag before the capture and the window are given up makes a nested call return
    // at the guard above, so the notifications go out once.
    s->dropped = false;
    int chosen = s->hot;
    if (s->listWindow && GetCapture() == s->listWindow) ReleaseCapture();
    if (s->listWindow && IsWindow(s->listWindow)) ShowWindow(s->listWindow, SW_HIDE);
    InvalidateRect(combo, nullptr, TRUE);
    if (accept && s->list.valid(chosen)) {
        select(combo, s, chosen, true);
        if (!IsWindow(combo)) return;
        notifyParentCommand(combo, CBN_SELENDOK);
    } else {
        s->hot = s->current;
        notifyParentCommand(combo, CBN_SELENDCANCEL);
    }
    if (IsWindow(combo)) notifyParentCommand(combo, CBN_CLOSEUP);
}

// Selects an item as the user's choice, after putting the focus in the edit or, without one, in
// the box. It does not close the list, and an invalid index leaves even the focus alone.
void pickItem(HWND combo, int index) {
    State* s = controlState<State>(combo);
    if (!s || !s->list.valid(index)) return;
    SetFocus(s->edit ? s->edit : combo);
    select(combo, s, index, true);
}

}  // namespace orv_user::combo

namespace orv_user {
// CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which comboProc treats like a
// first one. The list's window class is registered along with the box's own.
void registerComboBoxClass() {
    registerSystemClass("ComboBox", CS_DBLCLKS | CS_PARENTDC, combo::comboProc, 0, LoadCursor(nullptr, IDC_ARROW),
                        nullptr);
    combo::registerListClass();
}
}  // namespace orv_user
