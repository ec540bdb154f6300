// The list box control (single, multiple and extended selection; owner-
// drawn fixed items) and the check-list box made of it.
#include "user/control_common.h"
#include "user/item_list.h"
#include "win/checklist_box.h"

#include <strings.h>

#include <algorithm>

using namespace orv_user;

namespace {

// State of one list box window, attached at WM_NCCREATE. A single-selection list keeps its
// selection in `current` alone, while the other kinds keep it in the `selected` flag of the items;
// code that asks about selection goes through isSelected to get the right one.
struct ListBoxState : FontHolder {
    ItemList list;
    int current = -1;  // the selection (single) or the caret (multiple)
    // Index of the first row shown; painting, hit testing and item rectangles all count from it.
    int top = 0;
    // One height in pixels for every row. The value here holds only until WM_CREATE puts in the
    // font's height or the parent's answer.
    int itemHeight = 16;
    bool focused = false;
    // Made with WS_VSCROLL: the bar comes and goes with the items (the
    // style bit itself goes while the bar is hidden).
    bool scrolls = false;
    // A check-list box: every entry starts with its check box.
    bool checks = false;
};

constexpr int kCheckBoxSize = 13;

// Extended selection counts as multiple here, so code that treats the two differently tests
// LBS_EXTENDEDSEL as well.
bool multi(HWND hwnd) { return (styleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool ownerDrawList(HWND hwnd) { return (styleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// Counts whole rows only: a client height of 100 with rows of 16 gives 6. The answer is at least
// 1, so that paging moves even in a tiny window.
int visibleRows(HWND hwnd, ListBoxState* s) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, static_cast<int>(r.bottom) / std::max(1, s->itemHeight));
}

// With the range ending at count - 1 and a page of the visible rows, the bar's last position is
// count - rows: 20 items with 6 rows stop at 14, the same limit that WM_VSCROLL clamps to.
void updateScroll(HWND hwnd, ListBoxState* s) {
    if (!s->scrolls) return;
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, s->list.count() - 1),
                  static_cast<UINT>(visibleRows(hwnd, s)), s->top, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Scrolls by the least that shows the item: with 6 rows from 0, index 9 makes `top` 4, so rows 4
// to 9 show. Only the field changes; repainting and the scroll bar are left to the caller.
void ensureVisible(HWND hwnd, ListBoxState* s, int index) {
    int rows = visibleRows(hwnd, s);
    if (index < s->top) s->top = index;
    if (index >= s->top + rows) s->top = index - rows + 1;
    s->top = std::max(0, s->top);
}

void notifyIfAsked(HWND hwnd, UINT code) {
    if (styleOf(hwnd) & LBS_NOTIFY)
        if (Window* w = fromHandle(hwnd)) notifyParentCommand(w, code);
}

// Moves the selection or caret to a valid index and ignores others. Choosing the current item of a
// single-selection list again does nothing, so the parent hears of real changes only. `byUser`
// separates clicks and keys, which notify the parent, from messages of the program, which do not.
void select(HWND hwnd, ListBoxState* s, int index, bool byUser) {
    if (!s->list.valid(index)) return;
    if (!multi(hwnd)) {
        if (s->current == index) return;
        s->current = index;
    } else {
        s->current = index;
        ListItem& it = s->list.items[static_cast<size_t>(index)];
        if (styleOf(hwnd) & LBS_EXTENDEDSEL) {
            // Extended selection: the chosen item replaces whatever was selected before.
            for (auto& other : s->list.items) other.selected = false;
            it.selected = true;
        } else if (byUser) {
            // Multiple selection: each choice by the user turns this one item on or off and leaves
            // the others.
            it.selected = !it.selected;
        }
    }
    // Comes before updateScroll, which hands the new `top` to the bar.
    ensureVisible(hwnd, s, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScroll(hwnd, s);
    // Sent last, so that a parent asking for the selection in its handler gets the new one.
    if (byUser) notifyIfAsked(hwnd, LBN_SELCHANGE);
}

bool isSelected(HWND hwnd, ListBoxState* s, int index) {
    if (!s->list.valid(index)) return false;
    return multi(hwnd) ? s->list.items[static_cast<size_t>(index)].selected : index == s->current;
}

// Tells the parent of an owner-drawn list that an item goes, so that it can free what the item
// data refers to. The item must still be in the list, since its data is read here, and `index`
// must be valid.
void sendDeleteItem(HWND hwnd, ListBoxState* s, int index) {
    Window* w = fromHandle(hwnd);
    if (!w || !w->parent || !ownerDrawList(hwnd)) return;
    DELETEITEMSTRUCT di{ODT_LISTBOX, static_cast<UINT>(w->id), static_cast<UINT>(index), hwnd,
                        s->list.items[static_cast<size_t>(index)].data};
    send(w->parent, WM_DELETEITEM, w->id, reinterpret_cast<LPARAM>(&di));
}

// Width of the check box column, used for painting and for clicks alike, so the two agree. Rows of
// 16 give 18 pixels; rows lower than the box are counted as 13.
int checkColumnWidth(const ListBoxState* s) { return std::max(kCheckBoxSize, s->itemHeight) + 2; }

void drawEntryCheck(HDC dc, const RECT& row, bool checked) {
    // Centres the box in the row: in a row of 16 it starts 1 pixel down.
    const int top = row.top + (row.bottom - row.top - kCheckBoxSize) / 2;
    RECT box = {row.left + 2, top, row.left + 2 + kCheckBoxSize, top + kCheckBoxSize};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (!checked) return;
    // The tick is two strokes inside the box, down to its low point and up to the right.
    MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
    LineTo(dc, box.left + 5, box.top + 9);
    LineTo(dc, box.left + 10, box.top + 3);
}

// Turns an entry's check by the user's hand and tells the parent.
void toggleCheck(HWND hwnd, ListBoxState* s, int index) {
    ListItem& item = s->list.items[static_cast<size_t>(index)];
    item.checked = !item.checked;
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent whether or not the list has LBS_NOTIFY, unlike the selection notices.
    if (Window* w = fromHandle(hwnd)) notifyParentCommand(w, CLBN_CHKCHANGE);
}

// Paints from `top` down to the first row that starts below the client area, so a row cut by the
// lower edge is still drawn.
void paintList(HWND hwnd, ListBoxState* s) {
    Window* w = fromHandle(hwnd);
    ControlPaint p(hwnd, s->font, WM_CTLCOLORLISTBOX);
    HDC dc = p.dc();
    if (!dc) return;
    RECT client = p.client();
    for (int i = s->top; i < s->list.count(); ++i) {
        // Rows are placed relative to `top`: with `top` 3 and height 16, item 5 spans 32 to 48.
        RECT r{0, (i - s->top) * s->itemHeight, client.right, (i - s->top + 1) * s->itemHeight};
        if (r.top >= client.bottom) break;
        bool selected = isSelected(hwnd, s, i);
        // The parent draws the whole row from this structure, its selection and focus included, so
        // the rest of the loop is skipped.
        if (ownerDrawList(hwnd)) {
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_LISTBOX;
            di.CtlID = static_cast<UINT>(w->id);
            di.itemID = static_cast<UINT>(i);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (selected ? ODS_SELECTED : 0) | ((s->focused && i == s->current) ? ODS_FOCUS : 0) |
                           ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
            di.hwndItem = hwnd;
            di.hDC = dc;
            di.rcItem = r;
            di.itemData = s->list.items[static_cast<size_t>(i)].data;
            if (w->parent) send(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&di));
            continue;
        }
        RECT text = r;
        text.left += 2;
        if (s->checks) {
            drawEntryCheck(dc, r, s->list.items[static_cast<size_t>(i)].checked);
            // With rows of 16 the text starts at 20 and its highlight at 18, which keeps the check
            // box column out of the highlight.
            text.left = r.left + checkColumnWidth(s) + 2;
        }
        RECT back = r;
        back.left = text.left - 2;
        if (selected) FillRect(dc, &back, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        drawTextLine(dc, s->list.items[static_cast<size_t>(i)].text, text,
                     DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                         ((w->style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
        // Drawn after the highlight and text, because DrawFocusRect inverts what is already there.
        // It spans the whole row, check box included.
        if (s->focused && i == s->current) DrawFocusRect(dc, &r);
    }
}

int itemAt(HWND hwnd, ListBoxState* s, int y) {
    (void)hwnd;
    // With `top` 3 and height 16, y 40 gives 3 + 2 = 5. A point below the last item gives -1.
    int index = s->top + y / std::max(1, s->itemHeight);
    return s->list.valid(index) ? index : -1;
}

// Serves both the plain and the check-list class. The state is made at WM_NCCREATE; a message that
// finds none goes to DefWindowProc.
LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        ListBoxState* s = attachState<ListBoxState>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        s->list.sorted = (cs->style & LBS_SORT) != 0;
        // The class may be given as an atom instead of a name, so that is ruled out before the
        // comparison reads it as a string.
        s->checks = cs->lpszClass && !IS_INTRESOURCE(cs->lpszClass) && strcasecmp(cs->lpszClass, WC_CHECKLISTBOX) == 0;
        s->scrolls = (cs->style & WS_VSCROLL) != 0;
        // An owner-drawn list holds bare values unless LBS_HASSTRINGS asks for texts; the add,
        // find and get messages then take or give the value itself.
        s->list.hasStrings = !(cs->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (cs->style & LBS_HASSTRINGS);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* s = controlState<ListBoxState>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_SETFONT) {
        s->font = reinterpret_cast<HFONT>(wParam);
        // An owner-drawn list keeps its height, which the parent chose in WM_MEASUREITEM or
        // LB_SETITEMHEIGHT.
        if (!ownerDrawList(hwnd)) s->itemHeight = fontLineHeight(s->font);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(s->font);
    // The number of items before the message acts; LB_DELETESTRING asks the list again for its
    // answer.
    int count = s->list.count();
    switch (msg) {
        case WM_CREATE: {
            s->itemHeight = fontLineHeight(nullptr);
            Window* w = fromHandle(hwnd);
            if (ownerDrawList(hwnd) && w->parent) {
                // The font's height is offered as the default and stays if the parent leaves it or
                // answers 0. The parent is asked once, for item 0, and the answer serves all rows.
                MEASUREITEMSTRUCT mi{ODT_LISTBOX, static_cast<UINT>(w->id), 0, 0, static_cast<UINT>(s->itemHeight), 0};
                send(w->parent, WM_MEASUREITEM, w->id, reinterpret_cast<LPARAM>(&mi));
                if (mi.itemHeight > 0) s->itemHeight = static_cast<int>(mi.itemHeight);
            }
            return 0;
        }
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            // -1 lets ItemList choose the end or the sorted place, so the answer tells the caller
            // where the item went.
            int at = s->list.insert(msg == LB_ADDSTRING ? -1 : static_cast<int>(static_cast<INT_PTR>(wParam)),
                                    reinterpret_cast<LPCSTR>(lParam), 0);
            if (at < 0) return LB_ERR;
            // Keeps the same item selected: with `current` 2, an insertion at 1 makes it 3. With
            // nothing selected, -1 is below any place and stays.
            if (!multi(hwnd) && s->current >= at) ++s->current;
            updateScroll(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return at;
        }
        case LB_DELETESTRING: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return LB_ERR;
            // Before the removal, while the item's data can still be read.
            sendDeleteItem(hwnd, s, i);
            s->list.remove(i);
            // Deleting the current item leaves none; deleting one above it moves the index along,
            // so 4 becomes 3 after item 1 goes.
            if (s->current == i) s->current = -1;
            else if (s->current > i) --s->current;
            updateScroll(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return s->list.count();
        }
        case LB_RESETCONTENT:
            // Every item is announced before the list is cleared, for the same reason as in
            // LB_DELETESTRING.
            for (int i = 0; i < count; ++i) sendDeleteItem(hwnd, s, i);
            s->list.items.clear();
            s->current = -1;
            s->top = 0;
            updateScroll(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETCOUNT: return count;
        case LB_SETCURSEL: {
            int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (multi(hwnd)) return LB_ERR;
            // A negative index clears the selection. LB_ERR is the regular answer to that, not a
            // sign of failure.
            if (i < 0) {
                s->current = -1;
                InvalidateRect(hwnd, nullptr, TRUE);
                return LB_ERR;
            }
            if (!s->list.valid(i)) return LB_ERR;
            select(hwnd, s, i, false);
            return i;
        }
        case LB_GETCURSEL:
            if (multi(hwnd)) return s->current;  // the caret, as Windows answers
            return s->current;
        case LB_SETSEL: {
            int i = static_cast<int>(static_cast<INT_PTR>(lParam));
            if (!multi(hwnd)) return LB_ERR;
            // Index -1 sets or clears all items and leaves the caret where it was; a single item
            // takes the caret with it.
            if (i == -1) {
                for (auto& it : s->list.items) it.selected = wParam != 0;
            } else if (s->list.valid(i)) {
                s->list.items[static_cast<size_t>(i)].selected = wParam != 0;
                s->current = i;
            } else {
                return LB_ERR;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case LB_GETSEL: {
            int i = static_cast<int>(wParam);
            return s->list.valid(i) ? (isSelected(hwnd, s, i) ? 1 : 0) : LB_ERR;
        }
        case LB_GETSELCOUNT: {
            if (!multi(hwnd)) return LB_ERR;
            return std::count_if(s->list.items.begin(), s->list.items.end(), [](const ListItem& it) { return it.selected; });
        }
        case LB_GETSELITEMS: {
            if (!multi(hwnd)) return LB_ERR;
            auto* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            // Writes at most wParam indices, in ascending order, so the caller's array needs room
            // for that many.
            for (int i = 0; i < count && n < static_cast<int>(wParam); ++i)
                if (s->list.items[static_cast<size_t>(i)].selected) out[n++] = i;
            return n;
        }
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX: {
            if (!multi(hwnd)) return LB_ERR;
            // The plain message packs both ends into lParam and has the new state in wParam. The
            // EX form has one end in each parameter, and their order gives the state: 2 to 5
            // selects items 2 to 5, 5 to 2 clears them.
            int a = msg == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
            int b = msg == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
            bool on = msg == LB_SELITEMRANGE ? wParam != 0 : a <= b;
            // Ends outside the list do no harm to the rest of the range: only valid indices are
            // touched.
            for (int i = std::min(a, b); i <= std::max(a, b); ++i)
                if (s->list.valid(i)) s->list.items[static_cast<size_t>(i)].selected = on;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case LB_GETTEXT: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return LB_ERR;
            const ListItem& it = s->list.items[static_cast<size_t>(i)];
            if (!s->list.hasStrings) {
                *reinterpret_cast<ULONG_PTR*>(lParam) = it.data;
                return sizeof(ULONG_PTR);
            }
            // The limit comes from the item, not from the caller, whose buffer must hold the text
            // and its NUL: LB_GETTEXTLEN plus one.
            return copyText(it.text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(it.text.size()) + 1);
        }
        case LB_GETTEXTLEN: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return LB_ERR;
            return s->list.hasStrings ? static_cast<LRESULT>(s->list.items[static_cast<size_t>(i)].text.size())
                                      : static_cast<LRESULT>(sizeof(ULONG_PTR));
        }
        case LB_GETITEMDATA: {
            int i = static_cast<int>(wParam);
            // An item whose data is -1 gives the same answer as a bad index.
            return s->list.valid(i) ? static_cast<LRESULT>(s->list.items[static_cast<size_t>(i)].data) : LB_ERR;
        }
        case LB_SETITEMDATA: {
            int i = static_cast<int>(wParam);
            if (!s->list.valid(i)) return LB_ERR;
            s->list.items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
            return TRUE;
        }
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: {
            // wParam is the index to search after, with -1 for the whole list; the search wraps
            // round to the top.
            int r = s->list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam),
                                 msg == LB_FINDSTRINGEXACT);
            return r < 0 ? LB_ERR : r;
        }
        case LB_SELECTSTRING: {
            int r = s->list.find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
            if (r < 0) return LB_ERR;
            // In a multiple list the item found joins those already selected and takes the caret.
            if (multi(hwnd)) {
                s->list.items[static_cast<size_t>(r)].selected = true;
                s->current = r;
            } else {
                select(hwnd, s, r, false);
            }
            return r;
        }
        case LB_GETTOPINDEX: return s->top;
        case LB_SETTOPINDEX: {
            int i = static_cast<int>(wParam);
            if (count && !s->list.valid(i)) return LB_ERR;
            s->top = std::max(0, i);
            updateScroll(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case LB_SETCARETINDEX:
            if (!s->list.valid(static_cast<int>(wParam))) return LB_ERR;
            s->current = static_cast<int>(wParam);
            ensureVisible(hwnd, s, s->current);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        // With no caret yet the answer is 0, not -1.
        case LB_GETCARETINDEX: return s->current < 0 ? 0 : s->current;
        case LB_GETITEMHEIGHT: return s->itemHeight;
        case LB_SETITEMHEIGHT:
            // Accepts heights from 1 to 255 only; a zero height would leave rows with no extent.
            if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
            s->itemHeight = LOWORD(lParam);
            updateScroll(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETITEMRECT: {
            int i = static_cast<int>(wParam);
            // Index 0 is allowed in an empty list, so that the place of a first row can be asked
            // for.
            if (!s->list.valid(i) && !(i == 0 && count == 0)) return LB_ERR;
            RECT client;
            GetClientRect(hwnd, &client);
            *reinterpret_cast<RECT*>(lParam) = {0, (i - s->top) * s->itemHeight, client.right,
                                                 (i - s->top + 1) * s->itemHeight};
            return 1;
        }
        case LB_ITEMFROMPOINT: {
            int i = itemAt(hwnd, s, GET_Y_LPARAM(lParam));
            // The high word is 1 when the point is on no item, and the low word then names the
            // last one: below 5 items the answer is 4 and 1. An empty list gives 0 and 1.
            return i < 0 ? MAKELRESULT(std::max(0, count - 1), 1) : MAKELRESULT(i, 0);
        }
        case WM_LBUTTONDOWN: {
            // The focus comes first, so the parent hears LBN_SETFOCUS before the selection
            // changes.
            SetFocus(hwnd);
            int i = itemAt(hwnd, s, GET_Y_LPARAM(lParam));
            if (i >= 0) select(hwnd, s, i, true);
            // A click on the check box column both selects the row and turns its check, in that
            // order. With rows of 16 this is x below 18.
            if (i >= 0 && s->checks && GET_X_LPARAM(lParam) < checkColumnWidth(s)) toggleCheck(hwnd, s, i);
            return 0;
        }
        case CLB_GETCHECK: {
            int i = static_cast<int>(wParam);
            // A plain list box has no checks and answers LB_ERR to both check messages.
            return s->checks && s->list.valid(i) ? static_cast<LRESULT>(s->list.items[static_cast<size_t>(i)].checked)
                                                 : LB_ERR;
        }
        case CLB_SETCHECK: {
            int i = static_cast<int>(wParam);
            if (!s->checks || !s->list.valid(i)) return LB_ERR;
            // Set by the program, so no CLBN_CHKCHANGE goes out, unlike in toggleCheck.
            s->list.items[static_cast<size_t>(i)].checked = lParam != 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            int i = itemAt(hwnd, s, GET_Y_LPARAM(lParam));
            // The first click of the pair has already selected the row, so only the notice is left
            // to send.
            if (i >= 0) notifyIfAsked(hwnd, LBN_DBLCLK);
            return 0;
        }
        case WM_KEYDOWN: {
            int rows = visibleRows(hwnd, s);
            // May be -1 when nothing is current; Up, Down and Home then all lead to item 0, and
            // Page Down with 6 rows to item 5 of a longer list.
            int i = s->current;
            switch (wParam) {
                case VK_UP: i = std::max(0, i - 1); break;
                case VK_DOWN: i = std::min(count - 1, i + 1); break;
                case VK_HOME: i = 0; break;
                case VK_END: i = count - 1; break;
                case VK_PRIOR: i = std::max(0, i - rows); break;
                case VK_NEXT: i = std::min(count - 1, i + rows); break;
                case VK_SPACE:
                    // In a check-list box the space bar turns the check; elsewhere it acts on the
                    // caret's item in lists with multiple selection and does nothing in a single
                    // one.
                    if (s->checks && s->list.valid(i))
                        toggleCheck(hwnd, s, i);
                    else if (multi(hwnd) && s->list.valid(i))
                        select(hwnd, s, i, true);
                    return 0;
                default: return 0;
            }
            // In an empty list the index worked out above names no item, so it must not be stored.
            if (count == 0) return 0;
            // In a multiple list the keys move only the caret, and the space bar selects. In
            // single and extended lists the selection follows the caret and the parent is told.
            if (multi(hwnd) && !(styleOf(hwnd) & LBS_EXTENDEDSEL)) {
                s->current = i;
                ensureVisible(hwnd, s, i);
                InvalidateRect(hwnd, nullptr, TRUE);
            } else {
                select(hwnd, s, i, true);
            }
            return 0;
        }
        case WM_VSCROLL: {
            int rows = visibleRows(hwnd, s);
            switch (LOWORD(wParam)) {
                case SB_LINEUP: s->top--; break;
                case SB_LINEDOWN: s->top++; break;
                case SB_PAGEUP: s->top -= rows; break;
                case SB_PAGEDOWN: s->top += rows; break;
                case SB_THUMBTRACK:
                // The thumb position comes in the high word, so it is limited to 16 bits.
                case SB_THUMBPOSITION: s->top = HIWORD(wParam); break;
                case SB_TOP: s->top = 0; break;
                case SB_BOTTOM: s->top = count; break;
                default: return 0;
            }
            // The cases above may overshoot either end. With 20 items and 6 rows SB_BOTTOM sets 20
            // and ends at 14; a list that fits its window stays at 0.
            s->top = std::clamp(s->top, 0, std::max(0, count - rows));
            updateScroll(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            s->focused = true;
            // The focus rectangle and the focus state given to an owner-drawing parent depend on
            // `focused`, so both focus messages repaint.
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyIfAsked(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyIfAsked(hwnd, LBN_KILLFOCUS);
            return 0;
        // A new height changes the number of visible rows and so the bar's page.
        case WM_SIZE: updateScroll(hwnd, s); return 0;
        case WM_PAINT: paintList(hwnd, s); return 0;
        // Reports the background as erased, so that the default handling does not fill it.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerListBoxClass() {
    // CS_DBLCLKS is needed for LBN_DBLCLK: without it deliverMouse sends a second plain press
    // instead of WM_LBUTTONDBLCLK. Both classes share the procedure, which tells them apart by the
    // class name at creation.
    registerSystemClass("ListBox", CS_DBLCLKS | CS_PARENTDC, listBoxProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
    registerSystemClass(WC_CHECKLISTBOX, CS_DBLCLKS | CS_PARENTDC, listBoxProc, 0, LoadCursor(nullptr, IDC_ARROW),
                        nullptr);
}
}  // namespace orv_user
