// The list view's four views laid out: where each item and each of its
// parts lies, what is under a point, and scrolling.
//
// Icon view: a grid of cells (the icon spacing), the icon centred at the top
// of its cell and the label below it, wrapped to two lines at most; rows
// run left to right (LVS_ALIGNTOP) or columns top to bottom (LVS_ALIGNLEFT).
// Small-icon view: the same grid with cells one row high, as wide as the
// widest label. List view: columns of rows, filled top to bottom, as wide as
// the widest label or the width set for column 0; it scrolls sideways by
// columns. Report view: one row an item under the header; it scrolls down
// by rows.
#include "user/listview_internal.h"

#include <algorithm>

namespace orv_user::listview {

namespace {

// Gives 0 by 0 without a list; labelLeft and itemRect then leave out the image and its gap.
SIZE imageSize(HIMAGELIST list) {
    int cx = 0, cy = 0;
    if (list) ImageList_GetIconSize(list, &cx, &cy);
    return {cx, cy};
}

// Goes through labelWidth, so only labels not yet measured cost a device context. An empty control
// gives 0.
int widestLabel(HWND hwnd, State* s) {
    int widest = 0;
    for (int i = 0; valid(s, i); ++i) widest = std::max(widest, labelWidth(hwnd, s, i));
    return widest;
}

// Without columns the one row cell is as wide as the client area, so the report view then has
// nothing to scroll sideways.
int columnsWidth(const State* s, const Metrics& m) {
    if (s->columns.empty()) return m.client.cx;
    int width = 0;
    for (const Column& c : s->columns) width += c.cx;
    return width;
}

// Left edge of the label in the small-icon, list and report views.
int labelLeft(const Metrics& m, int x) { return x + 2 + (m.smallIcon.cx ? m.smallIcon.cx + 2 : 0); }

RECT unite(RECT a, RECT b) {
    RECT r;
    UnionRect(&r, &a, &b);
    return r;
}

int count(const State* s) { return static_cast<int>(s->items.size()); }

// Rounds up: 7 items at 3 per line need (7 + 2) / 3 = 3 lines, and 0 items need none.
int ceilDiv(int a, int b) { return (a + b - 1) / std::max(1, b); }

}  // namespace

int viewOf(HWND hwnd) { return static_cast<int>(styleOf(hwnd) & LVS_TYPEMASK); }

bool valid(const State* s, int i) { return i >= 0 && i < count(s); }

// The index is not checked here, so callers test it with valid() or loop inside the item count.
const std::string& labelOf(const State* s, int i) { return s->items[static_cast<size_t>(i)].texts[0]; }

// Measures in a device context of its own, so it also works outside painting. The old font is
// selected back before the context is released.
int textWidth(HWND hwnd, State* s, const std::string& text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size.cx;
}

// A negative width means not yet measured. An empty label stores 0, which counts as measured.
// Whoever changes the text or the font must put -1 back, or every layout built on the label keeps
// the old width.
int labelWidth(HWND hwnd, State* s, int i) {
    Item& it = s->items[static_cast<size_t>(i)];
    if (it.labelWidth < 0) it.labelWidth = textWidth(hwnd, s, it.texts[0]);
    return it.labelWidth;
}

Metrics metricsOf(HWND hwnd, State* s) {
    Metrics m;
    m.view = viewOf(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    m.client = {client.right, client.bottom};
    m.lineHeight = fontLineHeight(s->font);
    m.smallIcon = imageSize(s->images[LVSIL_SMALL]);
    m.icon = s->images[LVSIL_NORMAL] ? imageSize(s->images[LVSIL_NORMAL])
                                     : SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    // The row fits the taller of text and small image: with a 16 pixel line, 16 pixel images give
    // max(19, 17) = 19 and 32 pixel images give 33.
    m.rowHeight = std::max<int>(m.lineHeight + 3, m.smallIcon.cy + 1);
    // Stays 0 when no header shows, so scrolling code can subtract it in every view.
    m.header = (m.view == LVS_REPORT && !(styleOf(hwnd) & LVS_NOCOLUMNHEADER)) ? m.lineHeight + 6 : 0;
    m.alignLeft = (styleOf(hwnd) & LVS_ALIGNMASK) == LVS_ALIGNLEFT;
    // Must come after the fields above: cellOf reads the client size, line height, row height and
    // image sizes from m.
    m.cell = cellOf(hwnd, s, m, m.view);
    // Column widths can add up to 0 and a set spacing can have no height. perLine and the
    // scrolling code divide by the cell, so neither side may be 0.
    m.cell.cx = std::max<LONG>(m.cell.cx, 1);
    m.cell.cy = std::max<LONG>(m.cell.cy, 1);
    return m;
}

SIZE cellOf(HWND hwnd, State* s, const Metrics& m, int view) {
    switch (view) {
        case LVS_ICON:
            if (s->iconSpacing.cx > 0) return s->iconSpacing;
            // Room for the image and two label lines: a 32 pixel image and 16 pixel lines give 32
            // + 32 + 14 = 78 high.
            return {std::max<int>(GetSystemMetrics(SM_CXICONSPACING), m.icon.cx + 16), m.icon.cy + 2 * m.lineHeight + 14};
        // With 16 pixel images the label starts at 2 + 18 = 20, so a widest label of 80 makes a
        // cell 20 + 80 + 12 = 112 wide.
        case LVS_SMALLICON: return {labelLeft(m, 0) + widestLabel(hwnd, s) + 12, m.rowHeight};
        case LVS_LIST:
            return {s->listColumnWidth > 0 ? s->listColumnWidth : labelLeft(m, 0) + widestLabel(hwnd, s) + 12, m.rowHeight};
        default: return {columnsWidth(s, m), m.rowHeight};
    }
}

int perLine(const Metrics& m) {
    bool columns = m.view == LVS_LIST || m.alignLeft;
    // Only whole cells count: 250 pixels hold three cells of 75. A window smaller than one cell
    // still gets 1, which keeps the divisions in gridPosition valid.
    return std::max<int>(1, columns ? m.client.cy / m.cell.cy : m.client.cx / m.cell.cx);
}

POINT gridPosition(const Metrics& m, int i) {
    // The header height is part of the view coordinates here, so row 0 lies at m.header, not at 0.
    if (m.view == LVS_REPORT) return {0, m.header + i * m.rowHeight};
    int n = perLine(m);
    // Filled downwards: with 3 per column, item 7 goes to column 7 / 3 = 2, row 7 % 3 = 1. The
    // line below swaps the two for filling across.
    if (m.view == LVS_LIST || m.alignLeft) return {(i / n) * m.cell.cx, (i % n) * m.cell.cy};
    return {(i % n) * m.cell.cx, (i / n) * m.cell.cy};
}

POINT itemPosition(const Metrics& m, const State* s, int i) {
    const Item& it = s->items[static_cast<size_t>(i)];
    bool iconView = m.view == LVS_ICON || m.view == LVS_SMALLICON;
    // A place kept from an icon view is ignored in the list and report views, but stays stored in
    // the item.
    return iconView && it.placed ? it.position : gridPosition(m, i);
}

RECT itemRect(HWND hwnd, State* s, const Metrics& m, int i, int part) {
    POINT p = itemPosition(m, s, i);
    int x = p.x - s->origin.x;
    int y = p.y - s->origin.y;
    if (m.view == LVS_REPORT) {
        RECT row{x, y, x + columnsWidth(s, m), y + m.rowHeight};
        // The check box takes 16 pixels before the image. It belongs to neither the icon nor the
        // label part, and the select bounds leave it out unless full row select is on.
        int left = x + ((s->extended & LVS_EX_CHECKBOXES) ? 16 : 0);
        RECT icon{left, y, left + (m.smallIcon.cx ? m.smallIcon.cx + 2 : 0), row.bottom};
        RECT label{icon.right, y, s->columns.empty() ? row.right : x + s->columns[0].cx, row.bottom};
        if (part == LVIR_ICON) return icon;
        if (part == LVIR_LABEL) return label;
        if (part == LVIR_SELECTBOUNDS && !(s->extended & LVS_EX_FULLROWSELECT)) return unite(icon, label);
        return row;
    }
    if (m.view == LVS_ICON) {
        RECT icon{x + (m.cell.cx - m.icon.cx) / 2, y + 2, 0, 0};
        icon.right = icon.left + m.icon.cx;
        icon.bottom = icon.top + m.icon.cy;
        int full = labelWidth(hwnd, s, i) + 4;
        // In a cell 75 wide the limit is 73. A label measuring 60 becomes 64 wide on one line; one
        // measuring 100 would need 104, so it gets 73 and two lines.
        int width = std::min<int>(full, m.cell.cx - 2);
        bool wraps = full > m.cell.cx - 2;
        RECT label{x + (m.cell.cx - width) / 2, icon.bottom + 2, 0, 0};
        label.right = label.left + width;
        label.bottom = label.top + (wraps ? 2 : 1) * m.lineHeight + 2;
        if (part == LVIR_ICON) return icon;
        if (part == LVIR_LABEL) return label;
        RECT bounds = unite(icon, label);
        // Takes in the gap above the image, so the bounds start at the top of the cell.
        bounds.top = y;
        return bounds;
    }
    RECT icon{x + 2, y + (m.cell.cy - m.smallIcon.cy) / 2, x + 2 + m.smallIcon.cx, 0};
    icon.bottom = icon.top + m.smallIcon.cy;
    RECT label{labelLeft(m, x), y, labelLeft(m, x) + labelWidth(hwnd, s, i) + 6, y + m.cell.cy};
    // With a set column width a label can be wider than its column; cutting it here keeps it out
    // of the next one.
    if (m.view == LVS_LIST) label.right = std::min<LONG>(label.right, x + m.cell.cx);
    if (part == LVIR_ICON) return icon;
    if (part == LVIR_LABEL) return label;
    // Ends with the label, not the cell. viewRect and ensureVisible widen it where the full cell
    // matters.
    return {x, y, label.right, y + m.cell.cy};
}

int hitTest(HWND hwnd, State* s, const Metrics& m, POINT client, UINT& flags) {
    flags = LVHT_NOWHERE;
    if (m.view == LVS_REPORT) {
        if (client.y < m.header) return -1;
        // With a header of 22, rows of 19 and an origin of 38, a click at y = 60 gives (60 - 22 +
        // 38) / 19 = row 4. The header test above keeps the division from rounding a negative
        // offset up to row 0.
        int i = (client.y - m.header + s->origin.y) / m.rowHeight;
        if (!valid(s, i)) return -1;
        RECT icon = itemRect(hwnd, s, m, i, LVIR_ICON);
        flags = (client.x >= icon.left && client.x < icon.right) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        return i;
    }
    // The item drawn last lies on top.
    for (int i = count(s) - 1; i >= 0; --i) {
        RECT icon = itemRect(hwnd, s, m, i, LVIR_ICON);
        RECT label = itemRect(hwnd, s, m, i, LVIR_LABEL);
        if (PtInRect(&icon, client)) {
            flags = LVHT_ONITEMICON;
            return i;
        }
        if (PtInRect(&label, client)) {
            flags = LVHT_ONITEMLABEL;
            return i;
        }
    }
    return -1;
}

// The report and list sizes follow from counts alone. The icon views must visit each item, since
// placed items can lie anywhere, even at negative coordinates.
RECT viewRect(HWND hwnd, State* s, const Metrics& m) {
    if (m.view == LVS_REPORT) return {0, 0, columnsWidth(s, m), m.header + count(s) * m.rowHeight};
    if (m.view == LVS_LIST) {
        int columns = ceilDiv(count(s), perLine(m));
        return {0, 0, columns * m.cell.cx, std::min(count(s), perLine(m)) * m.cell.cy};
    }
    RECT all{};
    for (int i = 0; valid(s, i); ++i) {
        RECT r = itemRect(hwnd, s, m, i, LVIR_BOUNDS);
        // itemRect answers in client coordinates; adding the origin back makes the result
        // independent of the scroll position.
        OffsetRect(&r, s->origin.x, s->origin.y);
        if (m.view == LVS_SMALLICON) r.right = std::max<LONG>(r.right, r.left + m.cell.cx);
        all = i == 0 ? r : unite(all, r);
    }
    return all;
}

// ---- scrolling --------------------------------------------------------------

namespace {

// The origin moved into the view: whole rows in the report view, whole
// columns in the list view, and nothing past the last item.
POINT clampOrigin(HWND hwnd, State* s, const Metrics& m, POINT o) {
    RECT view = viewRect(hwnd, s, m);
    // std::clamp needs low <= high. When the content is smaller than the page, high would fall
    // below low, so it is raised and the view stays at its start.
    auto clampAxis = [](int v, int low, int high) { return std::clamp(v, low, std::max(low, high)); };
    if (m.view == LVS_REPORT) {
        // A partly visible row does not count, so the last row can be scrolled fully into sight. A
        // client height of 200 with a header of 22 and rows of 19 gives 9; with 30 rows the top
        // row is at most 21.
        int page = std::max<int>(1, (m.client.cy - m.header) / m.rowHeight);
        int top = clampAxis(o.y / m.rowHeight, 0, count(s) - page);
        return {clampAxis(o.x, 0, view.right - m.client.cx), top * m.rowHeight};
    }
    if (m.view == LVS_LIST) {
        int page = std::max<int>(1, m.client.cx / m.cell.cx);
        int column = clampAxis(o.x / m.cell.cx, 0, ceilDiv(count(s), perLine(m)) - page);
        return {column * m.cell.cx, 0};
    }
    // Items placed left of or above zero move the lower limit with them, so they can be reached.
    return {clampAxis(o.x, std::min<int>(0, view.left), view.right - m.client.cx),
            clampAxis(o.y, std::min<int>(0, view.top), view.bottom - m.client.cy)};
}

void setBar(HWND hwnd, int bar, int max, int page, int pos) {
    // An empty control passes -1 as the maximum, which becomes 0. Windows hides a bar whose page
    // covers its range.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, max), static_cast<UINT>(std::max(0, page)),
                  pos, 0};
    SetScrollInfo(hwnd, bar, &si, TRUE);
}

}  // namespace

void updateScrollBars(HWND hwnd, State* s) {
    // Setting a bar can resize the client area and send WM_SIZE while the loop runs; this turns a
    // nested call away, and the loop itself picks up the new size.
    if (s->settingBars) return;
    s->settingBars = true;
    s->barsDue = false;
    // Showing a bar narrows the client area, which can call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        Metrics m = metricsOf(hwnd, s);
        // Done again in each pass, because a changed client size can change the items per line and
        // with them the limits.
        s->origin = clampOrigin(hwnd, s, m, s->origin);
        // The origin is still kept in range without bars. Leaving by break, not return, lets the
        // flag be cleared below.
        if (styleOf(hwnd) & LVS_NOSCROLL) break;
        RECT view = viewRect(hwnd, s, m);
        if (m.view == LVS_REPORT) {
            int page = std::max<int>(1, (m.client.cy - m.header) / m.rowHeight);
            // Down the bar counts rows, across it counts pixels. scrollByBar turns positions back
            // with the same units, so both must change together.
            setBar(hwnd, SB_VERT, count(s) - 1, page, s->origin.y / m.rowHeight);
            setBar(hwnd, SB_HORZ, view.right - 1, m.client.cx, s->origin.x);
        } else if (m.view == LVS_LIST) {
            int columns = ceilDiv(count(s), perLine(m));
            setBar(hwnd, SB_HORZ, columns - 1, std::max<int>(1, m.client.cx / m.cell.cx), s->origin.x / m.cell.cx);
            setBar(hwnd, SB_VERT, 0, 0, 0);
        } else {
            int left = std::min<int>(0, view.left), top = std::min<int>(0, view.top);
            SCROLLINFO h{sizeof(h), SIF_RANGE | SIF_PAGE | SIF_POS, left, std::max<int>(left, view.right - 1),
                         static_cast<UINT>(m.client.cx), s->origin.x, 0};
            SCROLLINFO v{sizeof(v), SIF_RANGE | SIF_PAGE | SIF_POS, top, std::max<int>(top, view.bottom - 1),
                         static_cast<UINT>(m.client.cy), s->origin.y, 0};
            SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
            SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
        }
        Metrics after = metricsOf(hwnd, s);
        // Settled once setting the bars left the client size alone. The pass limit ends the case
        // where a bar keeps appearing and vanishing as the items rearrange.
        if (after.client.cx == m.client.cx && after.client.cy == m.client.cy) break;
    }
    s->settingBars = false;
}

void scrollTo(HWND hwnd, State* s, POINT origin) {
    Metrics m = metricsOf(hwnd, s);
    POINT o = clampOrigin(hwnd, s, m, origin);
    // Nothing is redrawn when the limits cancel the move, as with a line down at the end.
    if (o.x == s->origin.x && o.y == s->origin.y) return;
    // Stored before the bars are updated, since updateScrollBars takes their positions from
    // s->origin.
    s->origin = o;
    // The editor stands over the label's old place, so an edit ends when the view moves.
    if (s->editItem >= 0) SendMessage(hwnd, LVM_CANCELEDITLABEL, 0, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    updateScrollBars(hwnd, s);
}

void ensureVisible(HWND hwnd, State* s, int i) {
    if (!valid(s, i)) return;
    Metrics m = metricsOf(hwnd, s);
    RECT r = itemRect(hwnd, s, m, i, LVIR_BOUNDS);
    POINT o = s->origin;
    RECT area{0, m.header, m.client.cx, m.client.cy};
    // Brings the whole column into sight, not just the part up to the label's end.
    if (m.view == LVS_LIST) r.right = std::max<LONG>(r.right, r.left + m.cell.cx);
    if (r.bottom > area.bottom) o.y += r.bottom - area.bottom;
    if (r.top < area.top) o.y -= area.top - r.top;
    // The report view keeps its sideways position, as its rows are often wider than the window.
    if (m.view != LVS_REPORT) {
        if (r.right > area.right) o.x += r.right - area.right;
        if (r.left < area.left) o.x -= area.left - r.left;
    }
    // clampOrigin rounds down, which would leave the row cut off at the bottom, so round up first.
    // With rows of 19, needing 12 more pixels scrolls a full 19. Upward moves already land on a
    // whole row.
    if (m.view == LVS_REPORT) o.y = (o.y + m.rowHeight - 1) / m.rowHeight * m.rowHeight;
    if (m.view == LVS_LIST) o.x = (o.x + m.cell.cx - 1) / m.cell.cx * m.cell.cx;
    scrollTo(hwnd, s, o);
}

void scrollByBar(HWND hwnd, State* s, bool vertical, int code) {
    Metrics m = metricsOf(hwnd, s);
    // The step of a line and of a page along the bar, in pixels.
    int line = vertical ? m.rowHeight : 8;
    int page = vertical ? std::max<int>(line, m.client.cy - m.header) : std::max<int>(line, m.client.cx);
    if (m.view == LVS_ICON) line = vertical ? m.cell.cy / 2 : m.cell.cx / 2;
    if (m.view == LVS_LIST && !vertical) {
        line = m.cell.cx;
        // Whole columns only, at least one, so that a page step agrees with the rounding in
        // clampOrigin.
        page = std::max<int>(1, m.client.cx / m.cell.cx) * m.cell.cx;
    }
    if (m.view == LVS_REPORT && vertical) page = std::max<int>(1, (m.client.cy - m.header) / m.rowHeight) * m.rowHeight;
    POINT o = s->origin;
    // A reference into o, so the cases below change the origin handed to scrollTo.
    LONG& axis = vertical ? o.y : o.x;
    // The track position is read from the bar because the scroll message carries only 16 bits of
    // it.
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS | SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si);
    // The bar counts rows (report, down) and columns (list, across).
    int unit = (m.view == LVS_REPORT && vertical) ? m.rowHeight : (m.view == LVS_LIST && !vertical) ? m.cell.cx : 1;
    switch (code) {
        case SB_LINEUP: axis -= line; break;
        case SB_LINEDOWN: axis += line; break;
        case SB_PAGEUP: axis -= page; break;
        case SB_PAGEDOWN: axis += page; break;
        case SB_TOP: axis = si.nMin * unit; break;
        // Goes past the last page on purpose: with 30 rows of 19 this is 29 * 19 = 551, and
        // scrollTo brings it back to the last allowed origin.
        case SB_BOTTOM: axis = si.nMax * unit; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: axis = si.nTrackPos * unit; break;
        // Other codes, such as SB_ENDSCROLL, move nothing.
        default: return;
    }
    scrollTo(hwnd, s, o);
}

}  // namespace orv_user::listview
