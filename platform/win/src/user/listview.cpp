// The list view control ("SysListView32") in report mode: columns, items
// with sub-item texts, images, data and states, selection and focus with
// LVN_ITEMCHANGING/LVN_ITEMCHANGED, finding, sorting and check boxes. The
// other view modes lay items out as one column too.
#include "user/control_common.h"

#include <algorithm>
#include <strings.h>

#include <cstring>

using namespace orv_user;

namespace {

struct LvItem {
    std::vector<std::string> texts{std::string()};
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
};

struct LvColumn {
    std::string text;
    int cx = 60;
    int fmt = LVCFMT_LEFT;
};

struct ListViewState : FontHolder {
    std::vector<LvItem> items;
    std::vector<LvColumn> columns;
    DWORD extended = 0;
    int selectionMark = -1;
    int top = 0;
    HIMAGELIST images[3] = {};
    COLORREF background = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
};

int rowHeight(ListViewState* s) { return fontLineHeight(s->font) + 3; }
int headerHeight(HWND hwnd, ListViewState* s) {
    return ((styleOf(hwnd) & LVS_TYPEMASK) == LVS_REPORT && !(styleOf(hwnd) & LVS_NOCOLUMNHEADER)) ? rowHeight(s) + 3 : 0;
}
bool valid(ListViewState* s, int i) { return i >= 0 && static_cast<size_t>(i) < s->items.size(); }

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

// Changes an item's state bits, asking with LVN_ITEMCHANGING and telling
// with LVN_ITEMCHANGED as Windows does for any change.
void setState(HWND hwnd, ListViewState* s, int i, UINT state, UINT mask) {
    LvItem& it = s->items[static_cast<size_t>(i)];
    UINT next = (it.state & ~mask) | (state & mask);
    if (next == it.state) return;
    UINT old = it.state;
    if (notifyItem(hwnd, LVN_ITEMCHANGING, i, 0, next, old, LVIF_STATE, it.param)) return;
    if (!valid(s, i)) return;
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (size_t k = 0; k < s->items.size(); ++k)
            if (static_cast<int>(k) != i && (s->items[k].state & LVIS_FOCUSED)) setState(hwnd, s, static_cast<int>(k), 0, LVIS_FOCUSED);
    if ((next & LVIS_SELECTED) && (styleOf(hwnd) & LVS_SINGLESEL))
        for (size_t k = 0; k < s->items.size(); ++k)
            if (static_cast<int>(k) != i && (s->items[k].state & LVIS_SELECTED)) setState(hwnd, s, static_cast<int>(k), 0, LVIS_SELECTED);
    s->items[static_cast<size_t>(i)].state = next;
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyItem(hwnd, LVN_ITEMCHANGED, i, 0, next, old, LVIF_STATE, s->items[static_cast<size_t>(i)].param);
}

void applyItem(LvItem& it, const LVITEM& in) {
    if (in.mask & LVIF_TEXT) {
        size_t sub = static_cast<size_t>(std::max(0, in.iSubItem));
        if (it.texts.size() <= sub) it.texts.resize(sub + 1);
        it.texts[sub] = (in.pszText && in.pszText != LPSTR_TEXTCALLBACK) ? in.pszText : "";
    }
    if (in.iSubItem != 0) return;
    if (in.mask & LVIF_IMAGE) it.image = in.iImage;
    if (in.mask & LVIF_PARAM) it.param = in.lParam;
    if (in.mask & LVIF_INDENT) it.indent = in.iIndent;
}

std::string textOf(const LvItem& it, int sub) {
    return (sub >= 0 && static_cast<size_t>(sub) < it.texts.size()) ? it.texts[static_cast<size_t>(sub)] : std::string();
}

int rowAt(HWND hwnd, ListViewState* s, int y) {
    int row = (y - headerHeight(hwnd, s)) / std::max(1, rowHeight(s));
    int i = s->top + row;
    return (y >= headerHeight(hwnd, s) && valid(s, i)) ? i : -1;
}

RECT itemRect(HWND hwnd, ListViewState* s, int i, int part) {
    RECT client;
    GetClientRect(hwnd, &client);
    int y = headerHeight(hwnd, s) + (i - s->top) * rowHeight(s);
    int width = 0;
    for (const LvColumn& c : s->columns) width += c.cx;
    if (s->columns.empty()) width = client.right;
    RECT r{0, y, width, y + rowHeight(s)};
    if (part == LVIR_LABEL && !s->columns.empty()) r.right = s->columns[0].cx;
    if (part == LVIR_ICON) r.right = r.left + (s->images[LVSIL_SMALL] ? 16 : 0);
    return r;
}

int findItem(ListViewState* s, int start, const LVFINDINFO* fi) {
    int n = static_cast<int>(s->items.size());
    if (!fi || n == 0) return -1;
    int from = start + 1;
    for (int k = 0; k < n; ++k) {
        int i = from + k;
        if (i >= n) {
            if (!(fi->flags & LVFI_WRAP)) return -1;
            i -= n;
        }
        const LvItem& it = s->items[static_cast<size_t>(i)];
        if (fi->flags & LVFI_PARAM) {
            if (it.param == fi->lParam) return i;
        } else if (fi->psz) {
            bool partial = (fi->flags & LVFI_PARTIAL) != 0;
            const std::string& t = it.texts[0];
            bool match = partial ? strncasecmp(t.c_str(), fi->psz, std::strlen(fi->psz)) == 0
                                 : strcasecmp(t.c_str(), fi->psz) == 0;
            if (match) return i;
        }
    }
    return -1;
}

void clickRow(HWND hwnd, ListViewState* s, int i, bool ctrl, bool shift) {
    if (!valid(s, i)) return;
    bool single = (styleOf(hwnd) & LVS_SINGLESEL) != 0;
    if (!ctrl || single) {
        for (size_t k = 0; k < s->items.size(); ++k)
            if (static_cast<int>(k) != i && (s->items[k].state & LVIS_SELECTED)) setState(hwnd, s, static_cast<int>(k), 0, LVIS_SELECTED);
        if (shift && !single && valid(s, s->selectionMark)) {
            for (int k = std::min(i, s->selectionMark); k <= std::max(i, s->selectionMark); ++k)
                setState(hwnd, s, k, LVIS_SELECTED, LVIS_SELECTED);
        }
        setState(hwnd, s, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
        UINT sel = (s->items[static_cast<size_t>(i)].state & LVIS_SELECTED) ^ LVIS_SELECTED;
        setState(hwnd, s, i, sel | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (!shift) s->selectionMark = i;
}

void paintList(HWND hwnd, ListViewState* s) {
    ControlPaint p(hwnd, s->font, WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    RECT client = p.client();
    if (s->background != CLR_DEFAULT && s->background != CLR_NONE) {
        HBRUSH b = CreateSolidBrush(s->background);
        FillRect(dc, &client, b);
        DeleteObject(b);
    }
    int hh = headerHeight(hwnd, s);
    if (hh) {
        int x = 0;
        for (const LvColumn& c : s->columns) {
            RECT r{x, 0, x + c.cx, hh};
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
            InflateRect(&r, -4, 0);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            drawTextLine(dc, c.text, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                                            (c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT));
            x += c.cx;
        }
    }
    bool full = (s->extended & LVS_EX_FULLROWSELECT) != 0;
    for (int i = s->top; valid(s, i); ++i) {
        RECT row = itemRect(hwnd, s, i, LVIR_BOUNDS);
        if (row.top >= client.bottom) break;
        const LvItem& it = s->items[static_cast<size_t>(i)];
        bool sel = (it.state & LVIS_SELECTED) != 0;
        int x = 0;
        size_t cols = std::max<size_t>(1, s->columns.size());
        for (size_t c = 0; c < cols; ++c) {
            int cx = s->columns.empty() ? client.right : s->columns[c].cx;
            RECT cell{x, row.top, x + cx, row.bottom};
            bool highlight = sel && (c == 0 || full);
            if (highlight) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
            RECT text = cell;
            text.left += 3;
            if (c == 0 && (s->extended & LVS_EX_CHECKBOXES)) {
                RECT box{text.left, row.top + 2, text.left + 12, row.top + 14};
                DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
                if (((it.state & LVIS_STATEIMAGEMASK) >> 12) == 2) {
                    MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
                    LineTo(dc, box.left + 5, box.top + 9);
                    LineTo(dc, box.left + 10, box.top + 3);
                }
                text.left += 16;
            }
            if (c == 0 && s->images[LVSIL_SMALL]) {
                ImageList_Draw(s->images[LVSIL_SMALL], it.image, dc, text.left, row.top + 1, ILD_TRANSPARENT);
                text.left += 18;
            }
            SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : (s->textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s->textColor));
            int fmt = s->columns.empty() ? LVCFMT_LEFT : s->columns[c].fmt;
            drawTextLine(dc, textOf(it, static_cast<int>(c)), text,
                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                             (fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT));
            if (s->extended & LVS_EX_GRIDLINES) FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
            x += cx;
        }
        if (it.state & LVIS_FOCUSED) DrawFocusRect(dc, &row);
    }
}

LRESULT CALLBACK listViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) attachState<ListViewState>(hwnd);
    auto* s = controlState<ListViewState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = static_cast<int>(s->items.size());
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    switch (msg) {
        case LVM_GETITEMCOUNT: return count;
        case LVM_SETITEMCOUNT: return TRUE;
        case LVM_INSERTITEM: {
            if (!item || item->iSubItem != 0) return -1;
            LvItem it;
            applyItem(it, *item);
            if (item->mask & LVIF_STATE) it.state = item->state & item->stateMask;
            if ((s->extended & LVS_EX_CHECKBOXES) && !(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
            int at = std::clamp(item->iItem, 0, count);
            DWORD style = styleOf(hwnd);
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
            if (s->selectionMark >= at) ++s->selectionMark;
            InvalidateRect(hwnd, nullptr, TRUE);
            notifyItem(hwnd, LVN_INSERTITEM, at, 0, 0, 0, 0, it.param);
            return at;
        }
        case LVM_DELETEITEM: {
            int i = static_cast<int>(wParam);
            if (!valid(s, i)) return FALSE;
            notifyItem(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[static_cast<size_t>(i)].param);
            if (!valid(s, i)) return FALSE;
            s->items.erase(s->items.begin() + i);
            if (s->selectionMark == i) s->selectionMark = -1;
            else if (s->selectionMark > i) --s->selectionMark;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_DELETEALLITEMS: {
            bool quiet = notifyItem(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
            if (!quiet)
                for (int i = 0; i < count; ++i)
                    notifyItem(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[static_cast<size_t>(i)].param);
            s->items.clear();
            s->selectionMark = -1;
            s->top = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_GETITEM: {
            if (!item || !valid(s, item->iItem)) return FALSE;
            const LvItem& it = s->items[static_cast<size_t>(item->iItem)];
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
            if ((item->mask & LVIF_STATE) && item->iSubItem == 0) setState(hwnd, s, item->iItem, item->state, item->stateMask);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_SETITEMTEXT: {
            int i = static_cast<int>(wParam);
            if (!item || !valid(s, i)) return FALSE;
            LVITEM copy = *item;
            copy.mask = LVIF_TEXT;
            applyItem(s->items[static_cast<size_t>(i)], copy);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_GETITEMTEXT: {
            int i = static_cast<int>(wParam);
            if (!item || !valid(s, i) || !item->pszText) return 0;
            return copyText(textOf(s->items[static_cast<size_t>(i)], item->iSubItem), item->pszText, item->cchTextMax);
        }
        case LVM_SETITEMSTATE: {
            if (!item) return FALSE;
            int i = static_cast<int>(static_cast<INT_PTR>(wParam));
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
            return std::count_if(s->items.begin(), s->items.end(), [](const LvItem& it) { return it.state & LVIS_SELECTED; });
        case LVM_GETSELECTIONMARK: return s->selectionMark;
        case LVM_SETSELECTIONMARK: {
            int old = s->selectionMark;
            s->selectionMark = static_cast<int>(lParam);
            return old;
        }
        case LVM_FINDITEM:
            return findItem(s, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const LVFINDINFO*>(lParam));
        case LVM_SORTITEMS: {
            auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
            if (!compare) return FALSE;
            LPARAM sortParam = static_cast<LPARAM>(wParam);
            std::stable_sort(s->items.begin(), s->items.end(),
                             [&](const LvItem& a, const LvItem& b) { return compare(a.param, b.param, sortParam) < 0; });
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_INSERTCOLUMN: {
            auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
            if (!col) return -1;
            LvColumn c;
            if (col->mask & LVCF_TEXT) c.text = col->pszText ? col->pszText : "";
            if (col->mask & LVCF_WIDTH) c.cx = col->cx;
            if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
            int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(s->columns.size()));
            s->columns.insert(s->columns.begin() + at, c);
            if (at > 0)
                for (LvItem& it : s->items)
                    if (it.texts.size() > static_cast<size_t>(at)) it.texts.insert(it.texts.begin() + at, std::string());
            InvalidateRect(hwnd, nullptr, TRUE);
            return at;
        }
        case LVM_DELETECOLUMN: {
            auto i = static_cast<size_t>(wParam);
            if (i >= s->columns.size()) return FALSE;
            s->columns.erase(s->columns.begin() + static_cast<std::ptrdiff_t>(i));
            for (LvItem& it : s->items)
                if (i < it.texts.size() && i > 0) it.texts.erase(it.texts.begin() + static_cast<std::ptrdiff_t>(i));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_GETCOLUMN:
        case LVM_SETCOLUMN: {
            auto i = static_cast<size_t>(wParam);
            auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
            if (i >= s->columns.size() || !col) return FALSE;
            LvColumn& c = s->columns[i];
            if (msg == LVM_SETCOLUMN) {
                if (col->mask & LVCF_TEXT) c.text = col->pszText ? col->pszText : "";
                if (col->mask & LVCF_WIDTH) c.cx = col->cx;
                if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
                InvalidateRect(hwnd, nullptr, TRUE);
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
            return i < s->columns.size() ? s->columns[i].cx : 0;
        }
        case LVM_SETCOLUMNWIDTH: {
            auto i = static_cast<size_t>(wParam);
            if (i >= s->columns.size()) return FALSE;
            int cx = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
            if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
                size_t longest = cx == LVSCW_AUTOSIZE_USEHEADER ? s->columns[i].text.size() : 0;
                for (const LvItem& it : s->items) longest = std::max(longest, textOf(it, static_cast<int>(i)).size());
                cx = static_cast<int>(longest) * 7 + 12;
            }
            s->columns[i].cx = cx;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = s->extended;
            DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
            s->extended = (s->extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
            if ((s->extended & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
                for (LvItem& it : s->items)
                    if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return s->extended;
        case LVM_SETIMAGELIST: {
            if (wParam > 2) return 0;
            HIMAGELIST old = s->images[wParam];
            s->images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case LVM_GETIMAGELIST: return wParam <= 2 ? reinterpret_cast<LRESULT>(s->images[wParam]) : 0;
        case LVM_SETBKCOLOR: s->background = static_cast<COLORREF>(lParam); return TRUE;
        case LVM_GETBKCOLOR: return s->background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s->background;
        case LVM_SETTEXTCOLOR: s->textColor = static_cast<COLORREF>(lParam); return TRUE;
        case LVM_SETTEXTBKCOLOR: return TRUE;
        case LVM_GETTOPINDEX: return s->top;
        case LVM_GETCOUNTPERPAGE: {
            RECT client;
            GetClientRect(hwnd, &client);
            return std::max<LONG>(1, (client.bottom - headerHeight(hwnd, s)) / rowHeight(s));
        }
        case LVM_ENSUREVISIBLE: {
            int i = static_cast<int>(wParam);
            if (!valid(s, i)) return FALSE;
            RECT client;
            GetClientRect(hwnd, &client);
            int per = std::max<int>(1, (client.bottom - headerHeight(hwnd, s)) / rowHeight(s));
            if (i < s->top) s->top = i;
            if (i >= s->top + per) s->top = i - per + 1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_REDRAWITEMS: InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
        case LVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            int i = static_cast<int>(wParam);
            if (!r || !valid(s, i)) return FALSE;
            *r = itemRect(hwnd, s, i, r->left);
            return TRUE;
        }
        case LVM_HITTEST: {
            auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!ht) return -1;
            int i = rowAt(hwnd, s, ht->pt.y);
            ht->iItem = i;
            ht->iSubItem = 0;
            ht->flags = i >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
            return i;
        }
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: {
            SetFocus(hwnd);
            int x = GET_X_LPARAM(lParam);
            int y = GET_Y_LPARAM(lParam);
            if (y < headerHeight(hwnd, s)) {
                if (msg != WM_LBUTTONDOWN) return 0;
                int left = 0;
                for (size_t c = 0; c < s->columns.size(); ++c) {
                    if (x >= left && x < left + s->columns[c].cx) {
                        notifyItem(hwnd, LVN_COLUMNCLICK, -1, static_cast<int>(c), 0, 0, 0, 0);
                        break;
                    }
                    left += s->columns[c].cx;
                }
                return 0;
            }
            int i = rowAt(hwnd, s, y);
            if (i >= 0 && msg == WM_LBUTTONDOWN && (s->extended & LVS_EX_CHECKBOXES) && x >= 3 && x < 15) {
                UINT image = (s->items[static_cast<size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12;
                setState(hwnd, s, i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
            } else if (i >= 0) {
                clickRow(hwnd, s, i, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
            } else if (msg == WM_LBUTTONDOWN && !(wParam & MK_CONTROL)) {
                for (int k = 0; k < count; ++k) setState(hwnd, s, k, 0, LVIS_SELECTED);
            }
            NMITEMACTIVATE nm{};
            nm.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
            nm.iItem = i;
            nm.ptAction = {x, y};
            notifyParent(fromHandle(hwnd), &nm.hdr);
            if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(hwnd)) {
                NMITEMACTIVATE act = nm;
                act.hdr.code = LVN_ITEMACTIVATE;
                notifyParent(fromHandle(hwnd), &act.hdr);
            }
            return 0;
        }
        case WM_KEYDOWN: {
            struct {
                NMHDR hdr;
                WORD wVKey;
                UINT flags;
            } kd{};
            kd.hdr.code = LVN_KEYDOWN;
            kd.wVKey = static_cast<WORD>(wParam);
            notifyParent(fromHandle(hwnd), &kd.hdr);
            int focus = static_cast<int>(SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
            int next = focus;
            if (wParam == VK_DOWN) next = std::min(count - 1, focus + 1);
            else if (wParam == VK_UP) next = std::max(0, focus - 1);
            else if (wParam == VK_HOME) next = 0;
            else if (wParam == VK_END) next = count - 1;
            else if (wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) && !(styleOf(hwnd) & LVS_SINGLESEL)) {
                for (int k = 0; k < count; ++k) setState(hwnd, s, k, LVIS_SELECTED, LVIS_SELECTED);
                return 0;
            } else if (wParam == VK_RETURN && focus >= 0) {
                NMITEMACTIVATE act{};
                act.hdr.code = LVN_ITEMACTIVATE;
                act.iItem = focus;
                notifyParent(fromHandle(hwnd), &act.hdr);
                return 0;
            } else {
                return 0;
            }
            if (next >= 0 && next != focus) {
                clickRow(hwnd, s, next, false, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
                SendMessage(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), FALSE);
            }
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return notifyFocusChange(hwnd, msg);
        case WM_PAINT: paintList(hwnd, s); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerListViewClass() {
    registerSystemClass(WC_LISTVIEW, CS_DBLCLKS | CS_GLOBALCLASS, listViewProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
