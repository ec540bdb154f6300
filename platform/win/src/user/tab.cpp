// The tab control: tabs with text, image and data, selection with
// TCN_SELCHANGING/TCN_SELCHANGE, owner-drawn tabs, tabs at the bottom,
// several rows of tabs (TCS_MULTILINE), fixed item sizes and the
// display-area calculation.
#include "user/control_common.h"

#include <algorithm>

using namespace orv_user;

namespace {

// Runs the tab control as one window procedure over a state object attached at WM_NCCREATE. Tab
// positions are not stored: painting, hit testing, item rectangles and the display area each
// compute the layout afresh from the items, font, style and client width, so they agree with one
// another after a change. Mouse and keyboard input end in the same selection routine as the
// selection messages, which asks the parent first when the user is the cause. Changes to tabs or
// selection invalidate the window, and WM_PAINT draws the page frame and then the tabs.
struct TabItem {
    std::string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

struct TabState : FontHolder {
    std::vector<TabItem> items;
    // Index of the selected tab, or -1 for none. Inserting and deleting tabs must shift it so that
    // it keeps naming the same tab.
    int current = -1;
    int focus = -1;
    HIMAGELIST images = nullptr;
    // Zero in either fixed size means that the dimension is computed from the font, text and
    // padding.
    int fixedCx = 0;
    int fixedCy = 0;
    int padX = 6;
    int padY = 3;
};


// With the default padding of 3, a 13 pixel line gives 13 + 6 + 2 = 21.
int tabHeight(TabState* s) { return s->fixedCy ? s->fixedCy : fontLineHeight(s->font) + 2 * s->padY + 2; }

// A fixed width wins over measuring. Otherwise the text is measured with the control's font and
// the padding and image are added: 40 pixels of text, padding 6 and a 16 pixel image give 40 + 12
// + 16 + 3 = 71.
int tabWidth(TabState* s, const TabItem& it) {
    if (s->fixedCx) return s->fixedCx;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32(dc, it.text.c_str(), static_cast<int>(it.text.size()), &size);
    // The earlier font goes back in first, so that the control's font is not still selected when
    // the DC is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    int w = size.cx + 2 * s->padX;
    if (s->images && it.image >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(s->images, &cx, &cy);
        w += cx + 3;
    }
    return w;
}

// Where the tabs lie. One row, or with TCS_MULTILINE as many rows as the
// width needs; the row of the selected tab is moved next to the page (the
// others rotate round), and unless TCS_RAGGEDRIGHT each row of several is
// stretched to the full width.
struct TabLayout {
    // Client coordinates, in the same order as the items, whichever row a tab lands in.
    std::vector<RECT> rects;
    int rows = 1;
};

// Works in three passes: it measures the tabs and breaks them into rows, stretches the rows if the
// style asks for it, then turns rows into rectangles. Stretching comes after the breaks are fixed,
// so it cannot move a tab to another row.
TabLayout layoutTabs(HWND hwnd, TabState* s) {
    TabLayout layout;
    RECT client;
    GetClientRect(hwnd, &client);
    int h = tabHeight(s);
    DWORD style = styleOf(hwnd);
    bool multi = (style & TCS_MULTILINE) != 0;
    // Leaves 2 pixels free at each side; the lower limit of 1 covers a window with no width yet.
    int available = std::max<int>(1, client.right - 4);
    size_t n = s->items.size();
    std::vector<int> rowOf(n, 0), widths(n, 0);
    // Starts with one row, so a control without tabs still reports one and keeps room for it.
    std::vector<std::vector<size_t>> rows(1);
    int x = 0;
    for (size_t i = 0; i < n; ++i) {
        widths[i] = tabWidth(s, s->items[i]);
        // Testing x > 0 lets a tab wider than the window stand alone in its row instead of leaving
        // an empty row before it.
        if (multi && x > 0 && x + widths[i] > available) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(i);
        rowOf[i] = static_cast<int>(rows.size()) - 1;
        x += widths[i];
    }
    int count = static_cast<int>(rows.size());
    layout.rows = count;
    // Spare width is shared equally and the last tab takes the remainder: 10 spare pixels over
    // three tabs add 3, 3 and 4. A single row is never stretched.
    if (count > 1 && !(style & TCS_RAGGEDRIGHT))
        for (const auto& row : rows) {
            int used = 0;
            for (size_t i : row) used += widths[i];
            int extra = std::max(0, available - used);
            for (size_t k = 0; k < row.size(); ++k)
                widths[row[k]] += extra / static_cast<int>(row.size()) + (k + 1 == row.size() ? extra % static_cast<int>(row.size()) : 0);
        }
    // Without a valid selection the first row counts as the selected one.
    int selectedRow = s->current >= 0 && static_cast<size_t>(s->current) < n ? rowOf[static_cast<size_t>(s->current)] : 0;
    bool bottom = (style & TCS_BOTTOM) != 0;
    layout.rects.resize(n);
    // Adding count keeps the remainder from going negative. With three rows and row 1 selected,
    // row 1 gets 0, row 2 gets 1 and row 0 gets 2.
    for (int r = 0; r < count; ++r) {
        // Rows counted from the page outwards: the selected row is 0.
        int fromPage = (r - selectedRow + count) % count;
        // Tabs above the page have row 0 lowest, tabs below it have row 0 highest. With three rows
        // 21 high above the page, the tops are 44, 23 and 2 for rows 0, 1 and 2.
        int top = bottom ? client.bottom - 2 - count * h + fromPage * h : 2 + (count - 1 - fromPage) * h;
        int left = 2;
        for (size_t i : rows[static_cast<size_t>(r)]) {
            layout.rects[i] = {left, top, left + widths[i], top + h};
            left += widths[i];
        }
    }
    return layout;
}

// The index must be valid, as it is not checked here. This lays out all tabs, so a loop should
// call layoutTabs() once instead.
RECT itemRect(HWND hwnd, TabState* s, int index) { return layoutTabs(hwnd, s).rects[static_cast<size_t>(index)]; }

int rowCount(HWND hwnd, TabState* s) { return layoutTabs(hwnd, s).rows; }

// Changes the selection and returns false only if the parent refuses. Selecting the current tab
// again succeeds without notifying or repainting. Changes made by TCM_SETCURSEL pass byUser as
// false and send no notifications.
bool select(HWND hwnd, TabState* s, int index, bool byUser) {
    if (index == s->current) return true;
    if (byUser) {
        NMHDR h{};
        h.code = TCN_SELCHANGING;
        if (notifyParent(fromHandle(hwnd), &h)) return false;  // the owner refused
    }
    // Set between the two notifications: during TCN_SELCHANGING the parent still reads the old
    // selection, during TCN_SELCHANGE the new one.
    s->current = index;
    s->focus = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (byUser) {
        NMHDR h{};
        h.code = TCN_SELCHANGE;
        notifyParent(fromHandle(hwnd), &h);
    }
    return true;
}

void paintTabs(HWND hwnd, TabState* s) {
    Window* w = fromHandle(hwnd);
    ControlPaint p(hwnd, s->font, WM_CTLCOLORBTN);
    HDC dc = p.dc();
    if (!dc) return;
    // The background is the brush the parent answered the colour message with.
    RECT client = p.client();
    RECT page = client;
    // Asks for the display area and then widens it by 2, which puts the frame in the 4 pixel
    // border around the page. The tabs are painted afterwards and cover the frame's edge where
    // they overlap it.
    SendMessage(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    InflateRect(&page, 2, 2);
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
    TabLayout layout = layoutTabs(hwnd, s);
    for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
        RECT r = layout.rects[static_cast<size_t>(i)];
        const TabItem& it = s->items[static_cast<size_t>(i)];
        // The parent draws the whole tab, background included, and finds the tab's own data in
        // itemData.
        if (w->style & TCS_OWNERDRAWFIXED) {
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_TAB_CONTROL;
            di.CtlID = static_cast<UINT>(w->id);
            di.itemID = static_cast<UINT>(i);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = i == s->current ? ODS_SELECTED : 0;
            di.hwndItem = hwnd;
            di.hDC = dc;
            di.rcItem = r;
            di.itemData = static_cast<ULONG_PTR>(it.param);
            if (w->parent) send(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&di));
            continue;
        }
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // The side facing the page gets no edge, so the tab looks joined to it.
        DrawEdge(dc, &r, EDGE_RAISED, (w->style & TCS_BOTTOM) ? (BF_LEFT | BF_RIGHT | BF_BOTTOM) : (BF_LEFT | BF_RIGHT | BF_TOP));
        RECT text = r;
        if (s->images && it.image >= 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s->images, &cx, &cy);
            ImageList_Draw(s->images, it.image, dc, r.left + s->padX, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
            text.left += cx + 3;
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        drawTextLine(dc, it.text, text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
}

// Copies just the fields named in the mask, so TCM_SETITEM leaves the others alone and a new tab
// keeps its defaults. State bits outside dwStateMask also survive: state 1 with mask 2 and new
// value 2 becomes 3.
void readItem(const TCITEM* in, TabItem& it) {
    if (in->mask & TCIF_TEXT) it.text = in->pszText ? in->pszText : "";
    if (in->mask & TCIF_IMAGE) it.image = in->iImage;
    if (in->mask & TCIF_PARAM) it.param = in->lParam;
    if (in->mask & TCIF_STATE) it.state = (it.state & ~in->dwStateMask) | (in->dwState & in->dwStateMask);
}

LRESULT CALLBACK tabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) attachState<TabState>(hwnd);
    auto* s = controlState<TabState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = static_cast<int>(s->items.size());
    switch (msg) {
        case TCM_GETITEMCOUNT: return count;
        case TCM_INSERTITEM: {
            auto* in = reinterpret_cast<const TCITEM*>(lParam);
            if (!in) return -1;
            // A position past the end appends, and a negative one inserts at the front.
            int at = std::clamp(static_cast<int>(wParam), 0, count);
            TabItem it;
            readItem(in, it);
            s->items.insert(s->items.begin() + at, it);
            // Keeps the same tab selected: with tab 2 selected, inserting at 1 makes it 3.
            if (s->current >= at) ++s->current;
            if (s->current < 0) s->current = 0;  // the first tab is selected
            InvalidateRect(hwnd, nullptr, TRUE);
            return at;
        }
        case TCM_SETITEM:
        case TCM_GETITEM: {
            int i = static_cast<int>(wParam);
            auto* io = reinterpret_cast<TCITEM*>(lParam);
            if (i < 0 || i >= count || !io) return FALSE;
            TabItem& it = s->items[static_cast<size_t>(i)];
            if (msg == TCM_SETITEM) {
                readItem(io, it);
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            // Here pszText is the caller's buffer and cchTextMax its size, whereas TCM_SETITEM
            // reads pszText as the new text.
            if ((io->mask & TCIF_TEXT) && io->pszText) copyText(it.text, io->pszText, io->cchTextMax);
            if (io->mask & TCIF_IMAGE) io->iImage = it.image;
            if (io->mask & TCIF_PARAM) io->lParam = it.param;
            if (io->mask & TCIF_STATE) io->dwState = it.state & io->dwStateMask;
            return TRUE;
        }
        case TCM_DELETEITEM: {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= count) return FALSE;
            s->items.erase(s->items.begin() + i);
            // Deleting the selected tab leaves none selected, and the parent is not notified.
            // Deleting an earlier one moves the index down with its tab.
            if (s->current == i) s->current = -1;
            else if (s->current > i) --s->current;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TCM_DELETEALLITEMS:
            s->items.clear();
            s->current = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_GETCURSEL: return s->current;
        case TCM_SETCURSEL: {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= count) return -1;
            // Returned to the caller, so -1 can also mean that no tab was selected before.
            int old = s->current;
            select(hwnd, s, i, false);
            return old;
        }
        case TCM_GETCURFOCUS: return s->focus >= 0 ? s->focus : s->current;
        case TCM_SETCURFOCUS:
            // Moving the focus also selects the tab, and it counts as a user action, so the parent
            // is notified and may refuse.
            if (static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < count) select(hwnd, s, static_cast<int>(wParam), true);
            return 0;
        case TCM_GETITEMRECT: {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= count || !lParam) return FALSE;
            *reinterpret_cast<RECT*>(lParam) = itemRect(hwnd, s, i);
            return TRUE;
        }
        case TCM_HITTEST: {
            auto* ht = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!ht) return -1;
            TabLayout layout = layoutTabs(hwnd, s);
            for (int i = 0; i < count; ++i) {
                RECT r = layout.rects[static_cast<size_t>(i)];
                // PtInRect leaves out the right and bottom edges, so a point where two tabs meet
                // belongs to the second.
                if (PtInRect(&r, ht->pt)) {
                    ht->flags = TCHT_ONITEM;
                    return i;
                }
            }
            ht->flags = TCHT_NOWHERE;
            return -1;
        }
        case TCM_SETITEMSIZE: {
            LRESULT old = MAKELRESULT(s->fixedCx, s->fixedCy);
            // The width is taken only for fixed-width or owner-drawn tabs; others go on being
            // measured. The height applies to any style, and zero returns it to the font's height.
            s->fixedCx = (styleOf(hwnd) & TCS_FIXEDWIDTH) || (styleOf(hwnd) & TCS_OWNERDRAWFIXED) ? LOWORD(lParam) : 0;
            s->fixedCy = HIWORD(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case TCM_SETPADDING:
            s->padX = LOWORD(lParam);
            s->padY = HIWORD(lParam);
            return 0;
        case TCM_GETROWCOUNT: return rowCount(hwnd, s);
        case TCM_SETIMAGELIST: {
            HIMAGELIST old = s->images;
            s->images = reinterpret_cast<HIMAGELIST>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
        case TCM_SETITEMEXTRA: return TRUE;
        case TCM_ADJUSTRECT: {
            // The display area inside the tabs and the page border, or the
            // window rectangle around a display area.
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return 0;
            // With one row of 21 pixels this is 23. A 300 by 200 window then gives a display area
            // from (4, 23) to (296, 196), and the opposite direction turns that back into (0, 0)
            // to (300, 200). Both branches must stay exact inverses.
            int h = tabHeight(s) * rowCount(hwnd, s) + 2;
            bool bottom = (styleOf(hwnd) & TCS_BOTTOM) != 0;
            if (wParam) {
                InflateRect(r, 4, 4);
                if (bottom) r->bottom += h - 4; else r->top -= h - 4;
            } else {
                InflateRect(r, -4, -4);
                if (bottom) r->bottom -= h - 4; else r->top += h - 4;
            }
            return 0;
        }
        // Without this a dialog would use the arrow keys to move between controls, and WM_KEYDOWN
        // would not see them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN: {
            if (!(styleOf(hwnd) & TCS_FOCUSNEVER)) SetFocus(hwnd);
            TCHITTESTINFO ht{{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0};
            int i = static_cast<int>(SendMessage(hwnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
            if (i >= 0) select(hwnd, s, i, true);
            return 0;
        }
        case WM_KEYDOWN: {
            int i = s->current;
            if (wParam == VK_LEFT) i = std::max(0, i - 1);
            else if (wParam == VK_RIGHT) i = std::min(count - 1, i + 1);
            else return 0;
            // When a selected tab is already at the end, the limited index equals the current one
            // and the parent hears nothing.
            if (i >= 0 && i != s->current) select(hwnd, s, i, true);
            return 0;
        }
        case WM_PAINT: paintTabs(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerTabClass() {
    // The redraw styles repaint the whole control on a size change, which is needed because a new
    // width can rearrange the rows.
    registerSystemClass(WC_TABCONTROL, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, tabProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
