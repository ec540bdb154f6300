// The list view control ("SysListView32"): items with sub-item texts,
// images, data and states in one of four views (icon, small icon, list,
// report; see listview_layout.cpp), columns, selection and focus with
// LVN_ITEMCHANGING/LVN_ITEMCHANGED, finding, sorting, check boxes,
// scrolling, arranging and label editing (LVN_BEGINLABELEDIT/
// LVN_ENDLABELEDIT).
#include "user/label_edit.h"
#include "user/listview_internal.h"

#include <algorithm>
#include <optional>
#include <strings.h>

#include <cstring>

namespace orv_user::listview {

namespace {

// Runs a list view window from a single window procedure that looks up the control's State by
// window handle and answers list view, mouse, keyboard and scroll messages. Messages that depend
// on item geometry are routed to viewMessage, and the rest are handled in listViewProc, directly
// or through helpers. Changes to items, columns or style mark the scroll bars as due through
// layoutChanged, and settleBars recomputes them before geometry is used or painted. Clicks and
// keys both end in clickItem, which changes selection and focus through setState so that the
// parent is asked and told. Parent notifications run application code that may delete items or the
// window, so much of the code reads the state again or rechecks an index after them.
LRESULT notifyItem(HWND hwnd, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, LPARAM param) {
    NMLISTVIEW nm{};
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.lParam = param;
    return notifyParent(fromHandle(hwnd), &nm.hdr);
}

// The layout changed: the scroll bars follow before the next paint.
void layoutChanged(HWND hwnd, State* s) {
    // Only a flag is set here, so a run of inserts costs one scroll bar computation at the next
    // settleBars instead of one for each item.
    s->barsDue = true;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Must run before s->origin or the metrics are used for hit testing, scrolling or painting, since
// a pending layout change can alter both. It costs nothing when no change is pending.
void settleBars(HWND hwnd, State* s) {
    if (s->barsDue) updateScrollBars(hwnd, s);
}

// Changes an item's state bits, asking with LVN_ITEMCHANGING and telling
// with LVN_ITEMCHANGED as Windows does for any change.
void setState(HWND hwnd, State* s, int i, UINT state, UINT mask) {
    Item& it = s->items[static_cast<size_t>(i)];
    // Bits outside the mask keep their value. With state 0x1003, a mask of LVIS_SELECTED (0x2) and
    // a new state of 0, the result is 0x1001: focus and the check box image survive.
    UINT next = (it.state & ~mask) | (state & mask);
    // An unchanged state sends no notifications, so callers can loop over the whole list without
    // flooding the parent.
    if (next == it.state) return;
    UINT old = it.state;
    // A nonzero answer from the parent refuses the change: the item keeps its old state and no
    // LVN_ITEMCHANGED follows.
    if (notifyItem(hwnd, LVN_ITEMCHANGING, i, 0, next, old, LVIF_STATE, it.param)) return;
    // The parent may have deleted items while answering. From here on the item is fetched again by
    // index, because the reference taken above may no longer point at it.
    if (!valid(s, i)) return;
    // Focus belongs to one item, so the other holders lose it first, each through its own setState
    // call and notifications. The new state is stored only after that.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (size_t k = 0; k < s->items.size(); ++k)
            if (static_cast<int>(k) != i && (s->items[k].state & LVIS_FOCUSED)) setState(hwnd, s, static_cast<int>(k), 0, LVIS_FOCUSED);
    // With LVS_SINGLESEL, selecting an item deselects the others in the same way, whichever path
    // the selection came by: mouse, keyboard or LVM_SETITEMSTATE.
    if ((next & LVIS_SELECTED) && (styleOf(hwnd) & LVS_SINGLESEL))
        for (size_t k = 0; k < s->items.size(); ++k)
            if (static_cast<int>(k) != i && (s->items[k].state & LVIS_SELECTED)) setState(hwnd, s, static_cast<int>(k), 0, LVIS_SELECTED);
    s->items[static_cast<size_t>(i)].state = next;
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyItem(hwnd, LVN_ITEMCHANGED, i, 0, next, old, LVIF_STATE, s->items[static_cast<size_t>(i)].param);
}

// Copies the masked fields of a caller's LVITEM into an item. LVIF_STATE is left to the callers,
// because an insert stores the state directly while LVM_SETITEM must go through setState and its
// notifications.
void applyItem(Item& it, const LVITEM& in) {
    if (in.mask & LVIF_TEXT) {
        size_t sub = static_cast<size_t>(std::max(0, in.iSubItem));
        // Texts are stored only as far as they have been set. Setting sub-item 3 on an item that
        // has just a label grows the vector to four entries, with 1 and 2 empty.
        if (it.texts.size() <= sub) it.texts.resize(sub + 1);
        // A null pointer and LPSTR_TEXTCALLBACK both become an empty text. The callback value is a
        // marker and not a real address, so it must not be read as a string.
        it.texts[sub] = (in.pszText && in.pszText != LPSTR_TEXTCALLBACK) ? in.pszText : "";
        // The label's kept width belongs to the old text; -1 discards it. The same reset follows a
        // label edit and a font change.
        if (sub == 0) it.labelWidth = -1;
    }
    // Image, param and indent belong to the whole item, so a call that addresses a sub-item
    // changes its text alone.
    if (in.iSubItem != 0) return;
    if (in.mask & LVIF_IMAGE) it.image = in.iImage;
    if (in.mask & LVIF_PARAM) it.param = in.lParam;
    if (in.mask & LVIF_INDENT) it.indent = in.iIndent;
}

// Gives an empty string for a sub-item that has no stored text, so callers need not know how far
// an item's text vector reaches.
std::string textOf(const Item& it, int sub) {
    return (sub >= 0 && static_cast<size_t>(sub) < it.texts.size()) ? it.texts[static_cast<size_t>(sub)] : std::string();
}

// Searches from the item after start, so -1 begins at item 0. With LVFI_WRAP all items are visited
// once and start itself comes last: for five items and start 3 the order is 4, 0, 1, 2, 3. Without
// it the search ends after item 4.
int findItem(State* s, int start, const LVFINDINFO* fi) {
    int n = static_cast<int>(s->items.size());
    if (!fi || n == 0) return -1;
    int from = start + 1;
    for (int k = 0; k < n; ++k) {
        int i = from + k;
        if (i >= n) {
            if (!(fi->flags & LVFI_WRAP)) return -1;
            i -= n;
        }
        const Item& it = s->items[static_cast<size_t>(i)];
        // A search by param ignores the text, even when psz is also given.
        if (fi->flags & LVFI_PARAM) {
            if (it.param == fi->lParam) return i;
        } else if (fi->psz) {
            bool partial = (fi->flags & LVFI_PARTIAL) != 0;
            // The label is read without a size check, so every item must keep at least one text.
            // Deleting column 0 leaves it in place for that reason.
            const std::string& t = it.texts[0];
            // A partial match compares just the first strlen(psz) characters, ignoring case: "re"
            // finds "Readme". Otherwise the whole label must be equal apart from case.
            bool match = partial ? strncasecmp(t.c_str(), fi->psz, std::strlen(fi->psz)) == 0
                                 : strcasecmp(t.c_str(), fi->psz) == 0;
            if (match) return i;
        }
    }
    return -1;
}

// Applies the selection rules shared by mouse clicks, arrow keys and typing. Ctrl toggles one item
// and leaves the others alone; without it the selection is replaced. In a single selection list
// Ctrl and Shift have no effect on what gets selected.
void clickItem(HWND hwnd, State* s, int i, bool ctrl, bool shift) {
    if (!valid(s, i)) return;
    bool single = (styleOf(hwnd) & LVS_SINGLESEL) != 0;
    if (!ctrl || single) {
        // The clicked item is skipped, so clicking one that is already selected does not send a
        // deselect and a select for it.
        for (size_t k = 0; k < s->items.size(); ++k)
            if (static_cast<int>(k) != i && (s->items[k].state & LVIS_SELECTED)) setState(hwnd, s, static_cast<int>(k), 0, LVIS_SELECTED);
        // Shift selects the run between the mark and the clicked item, in either direction: mark 5
        // and a click on 2 select items 2 to 5. Without a valid mark only the clicked item is
        // selected.
        if (shift && !single && valid(s, s->selectionMark)) {
            for (int k = std::min(i, s->selectionMark); k <= std::max(i, s->selectionMark); ++k)
                setState(hwnd, s, k, LVIS_SELECTED, LVIS_SELECTED);
        }
        setState(hwnd, s, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
        // The XOR leaves LVIS_SELECTED set if it was clear and clear if it was set. Focus moves to
        // the item in both cases.
        UINT sel = (s->items[static_cast<size_t>(i)].state & LVIS_SELECTED) ^ LVIS_SELECTED;
        setState(hwnd, s, i, sel | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // The mark stays put during Shift clicks, so several of them in a row stretch or shrink the
    // range from the same starting item.
    if (!shift) s->selectionMark = i;
}

// ---- label editing ------------------------------------------------------------

// The editor's place: the label, widened for typing (a whole cell in the
// icon view).
RECT editorRect(HWND hwnd, State* s, int i) {
    Metrics m = metricsOf(hwnd, s);
    RECT r = itemRect(hwnd, s, m, i, LVIR_LABEL);
    if (m.view == LVS_ICON) {
        POINT p = itemPosition(m, s, i);
        // itemPosition gives view coordinates, so the scroll origin is subtracted to place the
        // editor in the client area.
        r.left = p.x - s->origin.x;
        r.right = r.left + m.cell.cx;
        r.bottom = r.top + m.lineHeight + 6;
    } else {
        r.right = std::max<LONG>(r.right, r.left + 100);
        if (m.view == LVS_REPORT && !s->columns.empty()) r.right = std::max<LONG>(r.right, r.left + s->columns[0].cx);
    }
    // The editor ends at the client edge but keeps at least 40 pixels. With a client width of 120
    // and a left edge of 100, a right edge of 200 is cut to max(120, 140) = 140.
    r.right = std::min<LONG>(r.right, std::max<LONG>(m.client.cx, r.left + 40));
    return r;
}

// Sends the label edit notifications with the item's current data. The state is looked up from the
// window because the call is made back from the label editor code. If the item no longer exists,
// only its index and the text are filled in.
LRESULT notifyDispInfo(HWND hwnd, UINT code, int i, LPSTR text, int size) {
    State* s = controlState<State>(hwnd);
    NMLVDISPINFO nm{};
    nm.hdr.code = code;
    nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
    nm.item.iItem = i;
    nm.item.pszText = text;
    nm.item.cchTextMax = size;
    if (s && valid(s, i)) {
        nm.item.lParam = s->items[static_cast<size_t>(i)].param;
        nm.item.state = s->items[static_cast<size_t>(i)].state;
        nm.item.stateMask = 0xFFFF;
        nm.item.iImage = s->items[static_cast<size_t>(i)].image;
    }
    return notifyParent(fromHandle(hwnd), &nm.hdr);
}

// Ends label editing, storing the text if the editor code returns one. It does nothing when no
// editor is open, so callers that delete, sort or restyle can call it unconditionally.
void finishEditing(HWND hwnd, bool keep) {
    State* s = controlState<State>(hwnd);
    if (!s || !labelEditorOf(hwnd)) return;
    int i = s->editItem;
    // The index is taken and cleared before the editor ends, so messages the parent sends while
    // handling LVN_ENDLABELEDIT already find no item marked as being edited.
    s->editItem = -1;
    std::optional<std::string> text = endLabelEdit(
        hwnd, keep, [&](LPSTR label, int size) { return notifyDispInfo(hwnd, LVN_ENDLABELEDIT, i, label, size); });
    // The parent has run application code during the notification, so the window's state is looked
    // up again and the index is rechecked before the label is written.
    s = controlState<State>(hwnd);
    if (!s) return;
    if (text && valid(s, i)) {
        Item& it = s->items[static_cast<size_t>(i)];
        it.texts[0] = *text;
        it.labelWidth = -1;
    }
    layoutChanged(hwnd, s);
}

// Opens the label editor on an item and returns its window, or null if none was created. An edit
// already in progress is finished first and its text kept, which can itself run application code;
// hence the fresh state lookup.
HWND startEditing(HWND hwnd, State* s, int i) {
    finishEditing(hwnd, true);
    s = controlState<State>(hwnd);
    if (!s || !valid(s, i)) return nullptr;
    settleBars(hwnd, s);
    // Scrolling must come before editorRect, since the rectangle is computed from the current
    // origin and would otherwise describe the place the item had before.
    ensureVisible(hwnd, s, i);
    // Set before the editor is created, so that inserts and deletes made by the parent during
    // LVN_BEGINLABELEDIT shift the index along with the item.
    s->editItem = i;
    HWND edit = beginLabelEdit(hwnd, editorRect(hwnd, s, i), labelOf(s, i), s->font ? s->font : defaultGuiFont(),
                               [&](LPSTR label, int size) {
                                   return notifyDispInfo(hwnd, LVN_BEGINLABELEDIT, i, label, size);
                               });
    if ((s = controlState<State>(hwnd))) {
        // The index is cleared only if no editor exists at all. An editor the parent opened from
        // within the notification keeps its own item.
        if (!edit && !labelEditorOf(hwnd)) s->editItem = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return edit;
}

// ---- keyboard -----------------------------------------------------------------

// The item an arrow or page key moves the focus to, by the view's layout.
int itemByKey(HWND hwnd, State* s, int focus, WPARAM key) {
    int count = static_cast<int>(s->items.size());
    Metrics m = metricsOf(hwnd, s);
    int across = 1, down = 1;  // steps of the left/right and up/down keys
    // These layouts fill downwards first, so left and right jump a whole line. With 8 items to a
    // line, the right key moves from item 3 to item 11 and the down key to item 4.
    if (m.view == LVS_LIST || ((m.view == LVS_ICON || m.view == LVS_SMALLICON) && m.alignLeft)) {
        across = perLine(m);
    } else if (m.view == LVS_ICON || m.view == LVS_SMALLICON) {
        // Here lines run across, so up and down jump a line and left and right move by one item.
        down = perLine(m);
    } else {
        // The report view has one item to a row; zero makes the left and right keys keep the focus
        // where it is.
        across = 0;
    }
    int page = m.view == LVS_REPORT ? std::max<int>(1, (m.client.cy - m.header) / m.rowHeight) : perLine(m);
    int next = focus;
    switch (key) {
        case VK_DOWN: next = focus + down; break;
        case VK_UP: next = focus - down; break;
        case VK_RIGHT: next = across ? focus + across : focus; break;
        case VK_LEFT: next = across ? focus - across : focus; break;
        case VK_NEXT: next = focus + page; break;
        case VK_PRIOR: next = focus - page; break;
        case VK_HOME: next = 0; break;
        case VK_END: next = count - 1; break;
        // Other keys give -1, which keyDown takes as no movement.
        default: return -1;
    }
    // With no focused item, any movement key goes to the first item, even VK_END.
    if (focus < 0) next = 0;
    // The clamp needs at least one item, or its upper bound would lie below its lower one; keyDown
    // returns early for an empty list. With 10 items, paging down by 8 from item 5 stops at 9.
    return std::clamp(next, 0, count - 1);
}

// Tells the parent of the key first and then acts on it, whatever the parent answers. The focused
// item is read after the notification, so a focus change made by the parent counts.
LRESULT keyDown(HWND hwnd, State* s, WPARAM key) {
    struct {
        NMHDR hdr;
        WORD wVKey;
        UINT flags;
    } kd{};
    kd.hdr.code = LVN_KEYDOWN;
    kd.wVKey = static_cast<WORD>(key);
    notifyParent(fromHandle(hwnd), &kd.hdr);
    s = controlState<State>(hwnd);
    if (!s) return 0;
    int count = static_cast<int>(s->items.size());
    int focus = static_cast<int>(SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    // Ctrl+A selects every item through setState, so each one that was not yet selected is
    // announced separately. Focus and the mark do not move.
    if (key == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) && !(styleOf(hwnd) & LVS_SINGLESEL)) {
        for (int k = 0; k < count; ++k) setState(hwnd, s, k, LVIS_SELECTED, LVIS_SELECTED);
        return 0;
    }
    if (key == VK_RETURN && focus >= 0) {
        NMITEMACTIVATE act{};
        act.hdr.code = LVN_ITEMACTIVATE;
        act.iItem = focus;
        notifyParent(fromHandle(hwnd), &act.hdr);
        return 0;
    }
    if (key == VK_F2 && focus >= 0 && (styleOf(hwnd) & LVS_EDITLABELS)) {
        startEditing(hwnd, s, focus);
        return 0;
    }
    if (count == 0) return 0;
    int next = itemByKey(hwnd, s, focus, key);
    // A key that leads nowhere, such as the down key on the last item, leaves the selection
    // untouched.
    if (next >= 0 && next != focus) {
        clickItem(hwnd, s, next, false, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        // clickItem notifies the parent, so the state is fetched again before scrolling to the
        // item.
        if ((s = controlState<State>(hwnd))) ensureVisible(hwnd, s, next);
    }
    return 0;
}

// ---- mouse --------------------------------------------------------------------

LRESULT mouseDown(HWND hwnd, State* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Read before SetFocus, after which the answer would no longer tell whether this click brought
    // the focus. Such a click must not start a label edit.
    bool hadFocus = GetFocus() == hwnd;
    // A new press cancels an edit still waiting for the double click time to pass.
    KillTimer(hwnd, kLabelEditTimer);
    SetFocus(hwnd);
    s = controlState<State>(hwnd);
    if (!s) return 0;
    // Hit testing must use the settled layout, because the bars can change the client size and the
    // origin.
    settleBars(hwnd, s);
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Metrics m = metricsOf(hwnd, s);
    if (at.y < m.header) {
        if (msg != WM_LBUTTONDOWN) return 0;
        // Column edges move with horizontal scrolling. With origin.x 30 and widths 50 and 80,
        // column 0 covers x from -30 to 19 and column 1 from 20 to 99, so a click at 25 reports
        // column 1.
        int left = -s->origin.x;
        for (size_t c = 0; c < s->columns.size(); ++c) {
            if (at.x >= left && at.x < left + s->columns[c].cx) {
                notifyItem(hwnd, LVN_COLUMNCLICK, -1, static_cast<int>(c), 0, 0, 0, 0);
                break;
            }
            left += s->columns[c].cx;
        }
        return 0;
    }
    UINT flags = 0;
    int i = hitTest(hwnd, s, m, at, flags);
    bool modifiers = (wParam & (MK_CONTROL | MK_SHIFT)) != 0;
    // A second click on the label of the one selected, focused item edits it
    // unless a double click follows.
    bool mayEdit = msg == WM_LBUTTONDOWN && hadFocus && i >= 0 && !modifiers && (flags & LVHT_ONITEMLABEL) &&
                   (styleOf(hwnd) & LVS_EDITLABELS) &&
                   (s->items[static_cast<size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)) ==
                       (LVIS_SELECTED | LVIS_FOCUSED) &&
                   SendMessage(hwnd, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
    RECT checkBox = i >= 0 ? itemRect(hwnd, s, m, i, LVIR_BOUNDS) : RECT{};
    // In the report view a strip 12 pixels wide, starting 3 pixels from the row's left edge, acts
    // as the check box. A press there changes the check state and leaves selection and focus
    // alone.
    if (i >= 0 && m.view == LVS_REPORT && msg == WM_LBUTTONDOWN && (s->extended & LVS_EX_CHECKBOXES) &&
        at.x >= checkBox.left + 3 && at.x < checkBox.left + 15) {
        // The state image index sits in bits 12 to 15, and 2 means checked. A state of 0x2000
        // gives 2 and becomes 0x1000; any other index becomes 0x2000.
        UINT image = (s->items[static_cast<size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12;
        setState(hwnd, s, i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    } else if (i >= 0) {
        clickItem(hwnd, s, i, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
    } else if (msg == WM_LBUTTONDOWN && !(wParam & MK_CONTROL)) {
        // A plain left click on empty space clears the selection but not the focus. A Ctrl click
        // there keeps both.
        for (int k = 0; k < static_cast<int>(s->items.size()); ++k) setState(hwnd, s, k, 0, LVIS_SELECTED);
    }
    // The edit waits for the double click time, so that a double click can activate the item
    // instead. WM_TIMER then opens the editor.
    if (mayEdit) SetTimer(hwnd, kLabelEditTimer, GetDoubleClickTime(), nullptr);
    NMITEMACTIVATE nm{};
    // The click is reported after the selection has changed, so the parent sees the new selection.
    // A click on empty space is reported with item -1.
    nm.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
    nm.iItem = i;
    nm.ptAction = at;
    notifyParent(fromHandle(hwnd), &nm.hdr);
    // The NM_DBLCLK handler may have closed the window, so its existence is checked before the
    // activation is sent.
    if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(hwnd)) {
        NMITEMACTIVATE act = nm;
        act.hdr.code = LVN_ITEMACTIVATE;
        notifyParent(fromHandle(hwnd), &act.hdr);
    }
    return 0;
}

// ---- the view -------------------------------------------------------------------

LRESULT viewMessage(HWND hwnd, State* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    settleBars(hwnd, s);
    Metrics m = metricsOf(hwnd, s);
    bool iconView = m.view == LVS_ICON || m.view == LVS_SMALLICON;
    switch (msg) {
        case LVM_GETTOPINDEX:
            settleBars(hwnd, s);
            if (m.view == LVS_REPORT) return s->origin.y / m.rowHeight;
            // Whole columns scrolled out to the left times the items in each: an origin of 200
            // with cells 100 wide and 8 items to a column gives item 16.
            if (m.view == LVS_LIST) return (s->origin.x / m.cell.cx) * perLine(m);
            return 0;
        case LVM_GETCOUNTPERPAGE:
            // Only rows that fit completely count, and at least one is reported: a client height
            // of 200 with a header of 20 and rows of 17 gives 10.
            if (m.view == LVS_REPORT) return std::max<LONG>(1, (m.client.cy - m.header) / m.rowHeight);
            if (m.view == LVS_LIST) return perLine(m) * std::max<LONG>(1, m.client.cx / m.cell.cx);
            return perLine(m) * std::max<LONG>(1, m.alignLeft ? m.client.cx / m.cell.cx : m.client.cy / m.cell.cy);
        case LVM_ENSUREVISIBLE:
            if (!valid(s, static_cast<int>(wParam))) return FALSE;
            settleBars(hwnd, s);
            ensureVisible(hwnd, s, static_cast<int>(wParam));
            return TRUE;
        case LVM_SCROLL: {
            settleBars(hwnd, s);
            int dx = static_cast<int>(static_cast<INT_PTR>(wParam)), dy = static_cast<int>(lParam);
            // Scrolling in the report view goes by whole rows, rounded away from zero. With rows
            // of 17, a dy of 20 becomes 34 and -20 becomes -34, while 34 stays as it is. The next
            // line does the same for list columns.
            if (m.view == LVS_REPORT) dy = dy / m.rowHeight * m.rowHeight + (dy % m.rowHeight ? (dy > 0 ? m.rowHeight : -m.rowHeight) : 0);
            if (m.view == LVS_LIST) dx = dx / m.cell.cx * m.cell.cx + (dx % m.cell.cx ? (dx > 0 ? m.cell.cx : -m.cell.cx) : 0);
            scrollTo(hwnd, s, {s->origin.x + dx, s->origin.y + dy});
            return TRUE;
        }
        case LVM_GETITEMRECT: {
            // On entry the rectangle's left field holds the LVIR_ code of the wanted part. It is
            // read as an argument before the result overwrites the rectangle.
            auto* r = reinterpret_cast<RECT*>(lParam);
            int i = static_cast<int>(wParam);
            if (!r || !valid(s, i)) return FALSE;
            *r = itemRect(hwnd, s, m, i, r->left);
            return TRUE;
        }
        case LVM_GETITEMPOSITION: {
            auto* p = reinterpret_cast<POINT*>(lParam);
            int i = static_cast<int>(wParam);
            if (!p || !valid(s, i)) return FALSE;
            *p = itemPosition(m, s, i);
            return TRUE;
        }
        case LVM_SETITEMPOSITION:
        case LVM_SETITEMPOSITION32: {
            int i = static_cast<int>(wParam);
            if (!valid(s, i) || !iconView) return FALSE;
            // LVM_SETITEMPOSITION packs two signed 16-bit coordinates into lParam, whereas the
            // 32-bit form passes a pointer to a POINT.
            POINT p = msg == LVM_SETITEMPOSITION ? POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}
                                                  : *reinterpret_cast<const POINT*>(lParam);
            if (styleOf(hwnd) & LVS_AUTOARRANGE) return TRUE;  // the grid keeps every item
            // Marks the item as standing at its own position and not in the grid, until
            // LVM_ARRANGE clears the mark.
            s->items[static_cast<size_t>(i)].placed = true;
            s->items[static_cast<size_t>(i)].position = p;
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_ARRANGE:
            if (!iconView) return FALSE;
            for (Item& it : s->items) it.placed = false;
            layoutChanged(hwnd, s);
            return TRUE;
        case LVM_GETVIEWRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || !iconView) return FALSE;
            *r = viewRect(hwnd, s, m);
            // The view rectangle is turned from view into client coordinates, so its corner goes
            // negative as the view scrolls.
            OffsetRect(r, -s->origin.x, -s->origin.y);
            return TRUE;
        }
        case LVM_GETORIGIN: {
            auto* p = reinterpret_cast<POINT*>(lParam);
            if (!p) return FALSE;
            settleBars(hwnd, s);
            *p = iconView ? s->origin : POINT{0, 0};
            return iconView ? TRUE : FALSE;
        }
        case LVM_GETITEMSPACING: {
            SIZE cell = cellOf(hwnd, s, m, wParam ? LVS_SMALLICON : LVS_ICON);
            return MAKELONG(cell.cx, cell.cy);
        }
        case LVM_SETICONSPACING: {
            LRESULT old = m.view == LVS_ICON ? MAKELONG(m.cell.cx, m.cell.cy) : MAKELONG(s->iconSpacing.cx, s->iconSpacing.cy);
            int cx = static_cast<SHORT>(LOWORD(lParam)), cy = static_cast<SHORT>(HIWORD(lParam));
            s->iconSpacing = {cx > 0 ? cx : 0, cy > 0 ? cy : 0};
            // Spacing counts only as a pair. An lParam of -1 gives -1 for both words and resets
            // it, and so does a width of 80 with a height of 0.
            if (s->iconSpacing.cx == 0 || s->iconSpacing.cy == 0) s->iconSpacing = {};
            layoutChanged(hwnd, s);
            return old;
        }
        case LVM_HITTEST: {
            auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!ht) return -1;
            settleBars(hwnd, s);
            UINT flags = 0;
            int i = hitTest(hwnd, s, metricsOf(hwnd, s), ht->pt, flags);
            ht->iItem = i;
            ht->iSubItem = 0;
            ht->flags = flags;
            return i;
        }
        default: return 0;
    }
}

// Must name exactly the messages viewMessage handles. One left out here falls through to the
// switch in listViewProc and ends in DefWindowProc.
bool isViewMessage(UINT msg) {
    switch (msg) {
        case LVM_GETTOPINDEX:
        case LVM_GETCOUNTPERPAGE:
        case LVM_ENSUREVISIBLE:
        case LVM_SCROLL:
        case LVM_GETITEMRECT:
        case LVM_GETITEMPOSITION:
        case LVM_SETITEMPOSITION:
        case LVM_SETITEMPOSITION32:
        case LVM_ARRANGE:
        case LVM_GETVIEWRECT:
        case LVM_GETORIGIN:
        case LVM_GETITEMSPACING:
        case LVM_SETICONSPACING:
        case LVM_HITTEST: return true;
        default: return false;
    }
}

LRESULT CALLBACK listViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is attached at WM_NCCREATE. Messages that arrive while there is none go to
    // DefWindowProc further down.
    if (msg == WM_NCCREATE) attachState<State>(hwnd);
    auto* s = controlState<State>(hwnd);
    if (s && msg == WM_SETFONT)
        for (Item& it : s->items) it.labelWidth = -1;
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) {
        if (msg == WM_SETFONT) layoutChanged(hwnd, s);
        return fontResult;
    }
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    // The label editor asks for its own end with this message; wParam tells whether to keep the
    // text.
    if (msg == labelEditEndMessage()) {
        finishEditing(hwnd, wParam != 0);
        return 0;
    }
    if (isViewMessage(msg)) return viewMessage(hwnd, s, msg, wParam, lParam);
    int count = static_cast<int>(s->items.size());
    // Just a cast at this point: the pointer is meaningful only for messages whose lParam is an
    // LVITEM, and those cases check it for null before using it.
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    switch (msg) {
        case LVM_GETITEMCOUNT: return count;
        // The count is only a hint for reserving room, so accepting it without action is enough.
        case LVM_SETITEMCOUNT: return TRUE;
        case LVM_INSERTITEM: {
            if (!item || item->iSubItem != 0) return -1;
            Item it;
            applyItem(it, *item);
            // The first state is stored directly, so inserting a selected item sends no
            // LVN_ITEMCHANGING or LVN_ITEMCHANGED.
            if (item->mask & LVIF_STATE) it.state = item->state & item->stateMask;
            // With check boxes on, an item that brings no state image starts with image 1,
            // unchecked.
            if ((s->extended & LVS_EX_CHECKBOXES) && !(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
            // An index beyond the end appends, so callers can pass a huge number to add at the
            // end.
            int at = std::clamp(item->iItem, 0, count);
            DWORD style = styleOf(hwnd);
            // A sort style overrides the requested index. The scan stops at the first label that
            // belongs after the new one, so equal labels keep their order of insertion: "b"
            // inserted into a, b, c lands at 2. It relies on the present labels being in order
            // already.
            if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
                bool down = (style & LVS_SORTDESCENDING) != 0;
                at = 0;
                while (at < count) {
                    int c = strcasecmp(s->items[static_cast<size_t>(at)].texts[0].c_str(), it.texts[0].c_str());
                    if (down ? c < 0 : c > 0) break;
                    ++at;
                }
            }
            s->items.insert(s->items.begin() + at, it);
            // The stored indices follow their items: inserting at 3 moves a mark of 3 to 4. The
            // value -1 for none lies below any position and stays.
            if (s->selectionMark >= at) ++s->selectionMark;
            if (s->editItem >= at) ++s->editItem;
            layoutChanged(hwnd, s);
            notifyItem(hwnd, LVN_INSERTITEM, at, 0, 0, 0, 0, it.param);
            return at;
        }
        case LVM_DELETEITEM: {
            int i = static_cast<int>(wParam);
            if (!valid(s, i)) return FALSE;
            // An edit of the item being deleted is cancelled first, so its text cannot be written
            // to whichever item takes over the index.
            if (i == s->editItem) finishEditing(hwnd, false);
            s = controlState<State>(hwnd);
            if (!s || !valid(s, i)) return FALSE;
            // Sent while the item still exists, so that the parent can look at it and release what
            // its param refers to.
            notifyItem(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[static_cast<size_t>(i)].param);
            if (!valid(s, i)) return FALSE;
            s->items.erase(s->items.begin() + i);
            // A mark on the deleted item is dropped, and a later one moves down with its item:
            // deleting 2 turns a mark of 5 into 4.
            if (s->selectionMark == i) s->selectionMark = -1;
            else if (s->selectionMark > i) --s->selectionMark;
            if (s->editItem > i) --s->editItem;
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_DELETEALLITEMS: {
            finishEditing(hwnd, false);
            // A nonzero answer means the parent wants no LVN_DELETEITEM for the single items.
            bool quiet = notifyItem(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
            if (!quiet)
                for (int i = 0; i < count; ++i)
                    notifyItem(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[static_cast<size_t>(i)].param);
            s->items.clear();
            s->selectionMark = -1;
            s->origin = {};
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_GETITEM: {
            if (!item || !valid(s, item->iItem)) return FALSE;
            const Item& it = s->items[static_cast<size_t>(item->iItem)];
            if ((item->mask & LVIF_TEXT) && item->pszText) copyText(textOf(it, item->iSubItem), item->pszText, item->cchTextMax);
            if (item->mask & LVIF_IMAGE) item->iImage = it.image;
            if (item->mask & LVIF_PARAM) item->lParam = it.param;
            if (item->mask & LVIF_STATE) item->state = it.state & item->stateMask;
            if (item->mask & LVIF_INDENT) item->iIndent = it.indent;
            return TRUE;
        }
        case LVM_SETITEM: {
            if (!item || !valid(s, item->iItem)) return FALSE;
            applyItem(s->items[static_cast<size_t>(item->iItem)], *item);
            // State changes of an existing item go through setState, so the parent can refuse them
            // while the other fields have already been stored.
            if ((item->mask & LVIF_STATE) && item->iSubItem == 0) setState(hwnd, s, item->iItem, item->state, item->stateMask);
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_SETITEMTEXT: {
            int i = static_cast<int>(wParam);
            if (!item || !valid(s, i)) return FALSE;
            LVITEM copy = *item;
            // Only the text and iSubItem of the caller's structure count for this message. Forcing
            // the mask keeps the other fields, which the caller may not have set, from being
            // applied.
            copy.mask = LVIF_TEXT;
            applyItem(s->items[static_cast<size_t>(i)], copy);
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_GETITEMTEXT: {
            int i = static_cast<int>(wParam);
            if (!item || !valid(s, i) || !item->pszText) return 0;
            return copyText(textOf(s->items[static_cast<size_t>(i)], item->iSubItem), item->pszText, item->cchTextMax);
        }
        case LVM_GETSTRINGWIDTH: return lParam ? textWidth(hwnd, s, reinterpret_cast<LPCSTR>(lParam)) : 0;
        case LVM_SETITEMSTATE: {
            if (!item) return FALSE;
            int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            // An index of -1 applies the change to all items, which is the usual way to select or
            // deselect everything.
            if (i == -1) {
                for (int k = 0; k < count; ++k) setState(hwnd, s, k, item->state, item->stateMask);
                return TRUE;
            }
            if (!valid(s, i)) return FALSE;
            setState(hwnd, s, i, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_GETITEMSTATE: {
            int i = static_cast<int>(wParam);
            return valid(s, i) ? static_cast<LRESULT>(s->items[static_cast<size_t>(i)].state & static_cast<UINT>(lParam)) : 0;
        }
        case LVM_GETNEXTITEM: {
            int start = static_cast<int>(static_cast<INT_PTR>(wParam));
            UINT flags = static_cast<UINT>(lParam);
            // With neither flag given, need is 0 and every item matches, so the plain next item is
            // returned. If items 1 and 4 are selected, starting at -1 gives 1, then 4, then -1.
            UINT need = flags & (LVNI_SELECTED | LVNI_FOCUSED);
            if (flags & LVNI_ABOVE) {
                for (int i = start - 1; i >= 0; --i)
                    if ((s->items[static_cast<size_t>(i)].state & need) == need) return i;
                return -1;
            }
            for (int i = start + 1; i < count; ++i)
                if ((s->items[static_cast<size_t>(i)].state & need) == need) return i;
            return -1;
        }
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(s->items.begin(), s->items.end(), [](const Item& it) { return it.state & LVIS_SELECTED; });
        case LVM_GETSELECTIONMARK: return s->selectionMark;
        case LVM_SETSELECTIONMARK: {
            int old = s->selectionMark;
            // Stored without a range check; clickItem checks the mark before it uses it.
            s->selectionMark = static_cast<int>(lParam);
            return old;
        }
        case LVM_FINDITEM:
            return findItem(s, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const LVFINDINFO*>(lParam));
        case LVM_SORTITEMS: {
            auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
            if (!compare) return FALSE;
            // Sorting moves items to other indices, so an open edit is cancelled before its index
            // would point at a different item.
            finishEditing(hwnd, false);
            LPARAM sortParam = static_cast<LPARAM>(wParam);
            // The callback receives the params of two items, not their indices, and must order
            // them consistently. Items it calls equal keep their relative order, and each item's
            // state travels with it.
            std::stable_sort(s->items.begin(), s->items.end(),
                             [&](const Item& a, const Item& b) { return compare(a.param, b.param, sortParam) < 0; });
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_INSERTCOLUMN: {
            auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
            if (!col) return -1;
            Column c;
            if (col->mask & LVCF_TEXT) c.text = col->pszText ? col->pszText : "";
            if (col->mask & LVCF_WIDTH) c.cx = col->cx;
            // The lowest two bits hold the column's justification; other format flags are not
            // kept.
            if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
            int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(s->columns.size()));
            s->columns.insert(s->columns.begin() + at, c);
            // Sub-item texts shift so that they stay under their own columns: {a, b, c} with a
            // column inserted at 1 becomes {a, "", b, c}. A column inserted at 0 leaves the texts
            // as they are, since text 0 is the item's label.
            if (at > 0)
                for (Item& it : s->items)
                    if (it.texts.size() > static_cast<size_t>(at)) it.texts.insert(it.texts.begin() + at, std::string());
            layoutChanged(hwnd, s);
            return at;
        }
        case LVM_DELETECOLUMN: {
            auto i = static_cast<size_t>(wParam);
            // A negative index turns into a huge unsigned value and is refused by this same test.
            if (i >= s->columns.size()) return FALSE;
            s->columns.erase(s->columns.begin() + static_cast<std::ptrdiff_t>(i));
            for (Item& it : s->items)
                if (i < it.texts.size() && i > 0) it.texts.erase(it.texts.begin() + static_cast<std::ptrdiff_t>(i));
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_GETCOLUMN:
        case LVM_SETCOLUMN: {
            auto i = static_cast<size_t>(wParam);
            auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
            if (i >= s->columns.size() || !col) return FALSE;
            Column& c = s->columns[i];
            if (msg == LVM_SETCOLUMN) {
                if (col->mask & LVCF_TEXT) c.text = col->pszText ? col->pszText : "";
                if (col->mask & LVCF_WIDTH) c.cx = col->cx;
                if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
                layoutChanged(hwnd, s);
                return TRUE;
            }
            if ((col->mask & LVCF_TEXT) && col->pszText) copyText(c.text, col->pszText, col->cchTextMax);
            if (col->mask & LVCF_WIDTH) col->cx = c.cx;
            if (col->mask & LVCF_FMT) col->fmt = c.fmt;
            if (col->mask & LVCF_SUBITEM) col->iSubItem = static_cast<int>(i);
            return TRUE;
        }
        case LVM_GETCOLUMNWIDTH: {
            auto i = static_cast<size_t>(wParam);
            // The list view has no columns of its own, so index 0 reports the width of its cells.
            if (viewOf(hwnd) == LVS_LIST && i == 0) return metricsOf(hwnd, s).cell.cx;
            return i < s->columns.size() ? s->columns[i].cx : 0;
        }
        case LVM_SETCOLUMNWIDTH: {
            auto i = static_cast<size_t>(wParam);
            // The low word is sign extended so that the negative codes LVSCW_AUTOSIZE and
            // LVSCW_AUTOSIZE_USEHEADER are still recognized.
            int cx = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
            if (viewOf(hwnd) == LVS_LIST) {
                // The list view's one width for all its columns.
                if (i != 0) return FALSE;
                s->listColumnWidth = cx > 0 ? cx : 0;
                layoutChanged(hwnd, s);
                return TRUE;
            }
            if (i >= s->columns.size()) return FALSE;
            if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
                // The widest text decides the width, and the header text takes part only for
                // LVSCW_AUTOSIZE_USEHEADER. A widest text of 80 pixels gives a column of 92.
                int widest = cx == LVSCW_AUTOSIZE_USEHEADER ? textWidth(hwnd, s, s->columns[i].text) : 0;
                for (const Item& it : s->items) widest = std::max(widest, textWidth(hwnd, s, textOf(it, static_cast<int>(i))));
                cx = widest + 12;
            }
            s->columns[i].cx = cx;
            layoutChanged(hwnd, s);
            return TRUE;
        }
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = s->extended;
            // A mask of 0 replaces all the extended styles; otherwise just the masked bits change.
            DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
            s->extended = (s->extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
            // Turning check boxes on gives items without a state image the unchecked one. Items
            // that already have an image keep it, so earlier check marks survive switching the
            // style off and on.
            if ((s->extended & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
                for (Item& it : s->items)
                    if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
            layoutChanged(hwnd, s);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return s->extended;
        case LVM_SETIMAGELIST: {
            if (wParam > 2) return 0;
            // The previous image list is handed back and not destroyed here, so releasing it is up
            // to the caller.
            HIMAGELIST old = s->images[wParam];
            s->images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
            layoutChanged(hwnd, s);
            return reinterpret_cast<LRESULT>(old);
        }
        case LVM_GETIMAGELIST: return wParam <= 2 ? reinterpret_cast<LRESULT>(s->images[wParam]) : 0;
        case LVM_SETBKCOLOR: s->background = static_cast<COLORREF>(lParam); return TRUE;
        // CLR_DEFAULT stands for the system window color, which is looked up at each call and so
        // follows changes of the color scheme.
        case LVM_GETBKCOLOR: return s->background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s->background;
        case LVM_SETTEXTCOLOR: s->textColor = static_cast<COLORREF>(lParam); return TRUE;
        case LVM_SETTEXTBKCOLOR: return TRUE;
        case LVM_REDRAWITEMS: InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
        case LVM_EDITLABEL:
            if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) {
                finishEditing(hwnd, false);
                return 0;
            }
            return reinterpret_cast<LRESULT>(startEditing(hwnd, s, static_cast<int>(wParam)));
        case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(labelEditorOf(hwnd));
        case LVM_CANCELEDITLABEL: finishEditing(hwnd, false); return 0;
        // Keeps a dialog from taking the arrow keys and typed characters for its own navigation.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: return mouseDown(hwnd, s, msg, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            KillTimer(hwnd, kLabelEditTimer);
            return mouseDown(hwnd, s, msg, wParam, lParam);
        case WM_TIMER:
            if (wParam != kLabelEditTimer) return 0;
            // Windows timers repeat, so this one is stopped at its first tick.
            KillTimer(hwnd, kLabelEditTimer);
            // The conditions are tested again, because the selection or the keyboard focus may
            // have moved during the wait.
            if (int focus = static_cast<int>(SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
                focus >= 0 && GetFocus() == hwnd)
                startEditing(hwnd, s, focus);
            return 0;
        case WM_KEYDOWN: return keyDown(hwnd, s, wParam);
        case WM_CHAR: {
            // Typing finds an item by the beginning of its label.
            if (wParam < 0x20 || wParam > 0xFF) return 0;
            TypeAhead::Search search = s->typed.add(static_cast<char>(wParam));
            int focus = static_cast<int>(SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
            LVFINDINFO find{LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, search.prefix.c_str(), 0, {}, 0};
            // findItem starts after the index it is given. With the focus on item 4, fromNext
            // starts at 5, and otherwise passing 3 tests item 4 first, so the focused item can
            // still match. The lower bound of -1 covers a list without focus.
            int i = findItem(s, std::max(-1, search.fromNext ? focus : focus - 1), &find);
            if (i < 0) return 0;
            clickItem(hwnd, s, i, false, false);
            if ((s = controlState<State>(hwnd))) ensureVisible(hwnd, s, i);
            return 0;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
            settleBars(hwnd, s);
            scrollByBar(hwnd, s, msg == WM_VSCROLL, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            settleBars(hwnd, s);
            // The wheel delta is the signed high word. A delta of 240 is two notches and scrolls
            // six lines; a delta smaller than one notch scrolls nothing.
            int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
            bool sideways = viewOf(hwnd) == LVS_LIST;
            for (int k = 0; k < 3 * std::abs(notches); ++k)
                scrollByBar(hwnd, s, !sideways, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
            return 0;
        }
        case WM_SIZE:
            // Size messages that arrive while the bars are being set are ignored, so they do not
            // mark the bars as due again.
            if (!s->settingBars) layoutChanged(hwnd, s);
            return 0;
        case WM_STYLECHANGED:
            if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
                auto* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
                // A different view or alignment makes the old scroll origin meaningless, so it
                // returns to zero. An open edit is finished first with its text kept. Other style
                // bits need no new layout here.
                if ((ss->styleOld ^ ss->styleNew) & (LVS_TYPEMASK | LVS_ALIGNMASK)) {
                    finishEditing(hwnd, true);
                    if ((s = controlState<State>(hwnd))) {
                        s->origin = {};
                        layoutChanged(hwnd, s);
                    }
                }
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return notifyFocusChange(hwnd, msg);
        case WM_PAINT:
            // The bars must be settled before painting, since they decide the client area and the
            // origin the items are drawn with.
            settleBars(hwnd, s);
            paint(hwnd, s);
            return 0;
        // Claims the background as erased, so Windows does not clear it before WM_PAINT.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

}  // namespace orv_user::listview

namespace orv_user {
void registerListViewClass() {
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it a double click would
    // be two plain presses and would not activate the item.
    registerSystemClass(WC_LISTVIEW, CS_DBLCLKS | CS_GLOBALCLASS, listview::listViewProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
