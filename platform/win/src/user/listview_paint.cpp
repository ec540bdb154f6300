// The list view drawn in its view: the report's header and rows, the
// grids of the icon views and the columns of the list view, with images
// from the control's image lists. Selected items are highlighted while the
// control has the focus (and, with LVS_SHOWSELALWAYS, in the face colour
// when it has not); the focused item gets a focus rectangle while the
// control has the focus.
#include "user/label_edit.h"
#include "user/listview_internal.h"

namespace orv_user::listview {

namespace {

UINT alignment(int fmt) { return fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT; }

struct Look {
    bool focused = false;    // the control (or its label editor) has the focus
    bool showAlways = false;  // LVS_SHOWSELALWAYS
    COLORREF text = 0;
};

// The highlight of a selected item, or 0 when the selection is not shown.
int highlightColour(const Look& look) {
    if (look.focused) return COLOR_HIGHLIGHT;
    return look.showAlways ? COLOR_BTNFACE : 0;
}

void drawCheckBox(HDC dc, const Item& it, int left, int top) {
    RECT box{left, top + 2, left + 12, top + 14};
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (((it.state & LVIS_STATEIMAGEMASK) >> 12) == 2) {
        MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
        LineTo(dc, box.left + 5, box.top + 9);
        LineTo(dc, box.left + 10, box.top + 3);
    }
}

void drawHeader(HDC dc, const State* s, const Metrics& m) {
    int x = -s->origin.x;
    for (const Column& c : s->columns) {
        RECT r{x, 0, x + c.cx, m.header};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        InflateRect(&r, -4, 0);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        drawTextLine(dc, c.text, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | alignment(c.fmt));
        x += c.cx;
    }
}

void drawReportRow(HWND hwnd, HDC dc, State* s, const Metrics& m, int i, const Look& look) {
    const Item& it = s->items[static_cast<size_t>(i)];
    RECT row = itemRect(hwnd, s, m, i, LVIR_BOUNDS);
    int highlight = (it.state & LVIS_SELECTED) ? highlightColour(look) : 0;
    bool full = (s->extended & LVS_EX_FULLROWSELECT) != 0;
    int x = row.left;
    size_t columns = std::max<size_t>(1, s->columns.size());
    for (size_t c = 0; c < columns; ++c) {
        int cx = s->columns.empty() ? m.client.cx : s->columns[c].cx;
        RECT cell{x, row.top, x + cx, row.bottom};
        RECT text = cell;
        text.left += 3;
        if (c == 0) {
            if (s->extended & LVS_EX_CHECKBOXES) drawCheckBox(dc, it, text.left, row.top);
            RECT icon = itemRect(hwnd, s, m, i, LVIR_ICON);
            if (s->images[LVSIL_SMALL])
                ImageList_Draw(s->images[LVSIL_SMALL], it.image, dc, icon.left + 3, row.top + 1, ILD_TRANSPARENT);
            text.left = icon.right + 3;
        }
        bool lit = highlight && (c == 0 || full);
        if (lit) {
            RECT back = c == 0 ? RECT{text.left - 3, cell.top, cell.right, cell.bottom} : cell;
            FillRect(dc, &back, GetSysColorBrush(highlight));
        }
        SetTextColor(dc, lit && highlight == COLOR_HIGHLIGHT ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.text);
        int fmt = s->columns.empty() ? LVCFMT_LEFT : s->columns[c].fmt;
        std::string value = c < it.texts.size() ? it.texts[c] : std::string();
        drawTextLine(dc, value, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignment(fmt));
        if (s->extended & LVS_EX_GRIDLINES) FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
        x += cx;
    }
    if ((it.state & LVIS_FOCUSED) && look.focused) {
        RECT focus = itemRect(hwnd, s, m, i, LVIR_SELECTBOUNDS);
        DrawFocusRect(dc, &focus);
    }
}

// An item of the icon, small-icon or list view: its image and its label.
void drawIconItem(HWND hwnd, HDC dc, State* s, const Metrics& m, int i, const Look& look) {
    const Item& it = s->items[static_cast<size_t>(i)];
    bool large = m.view == LVS_ICON;
    HIMAGELIST images = s->images[large ? LVSIL_NORMAL : LVSIL_SMALL];
    int highlight = (it.state & LVIS_SELECTED) ? highlightColour(look) : 0;
    RECT icon = itemRect(hwnd, s, m, i, LVIR_ICON);
    if (images)
        ImageList_Draw(images, it.image, dc, icon.left, icon.top, highlight ? ILD_SELECTED : ILD_TRANSPARENT);
    if (i == s->editItem) return;  // the editor covers the label
    RECT label = itemRect(hwnd, s, m, i, LVIR_LABEL);
    if (highlight) FillRect(dc, &label, GetSysColorBrush(highlight));
    SetTextColor(dc, highlight == COLOR_HIGHLIGHT ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.text);
    RECT text = label;
    InflateRect(&text, -2, 0);
    UINT format = large ? DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_NOPREFIX
                        : DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    if (large) text.top += 1;
    drawTextLine(dc, labelOf(s, i), text, format);
    if ((it.state & LVIS_FOCUSED) && look.focused) DrawFocusRect(dc, &label);
}

}  // namespace

void paint(HWND hwnd, State* s) {
    ControlPaint p(hwnd, s->font, WM_CTLCOLOREDIT);
    HDC dc = p.dc();
    if (!dc) return;
    RECT client = p.client();
    if (s->background != CLR_DEFAULT && s->background != CLR_NONE) {
        HBRUSH b = CreateSolidBrush(s->background);
        FillRect(dc, &client, b);
        DeleteObject(b);
    }
    Metrics m = metricsOf(hwnd, s);
    Look look;
    HWND focus = GetFocus();
    look.focused = focus == hwnd || (focus && focus == labelEditorOf(hwnd));
    look.showAlways = (GetWindowLongPtr(hwnd, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
    look.text = s->textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s->textColor;
    if (m.view == LVS_REPORT) {
        // Rows under the header only.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, 0, m.header, client.right, client.bottom);
        for (int i = s->origin.y / m.rowHeight; valid(s, i); ++i) {
            if (itemRect(hwnd, s, m, i, LVIR_BOUNDS).top >= client.bottom) break;
            drawReportRow(hwnd, dc, s, m, i, look);
        }
        RestoreDC(dc, saved);
        if (m.header) drawHeader(dc, s, m);
        return;
    }
    for (int i = 0; valid(s, i); ++i) {
        RECT bounds = itemRect(hwnd, s, m, i, LVIR_BOUNDS);
        RECT seen;
        if (IntersectRect(&seen, &bounds, &client)) drawIconItem(hwnd, dc, s, m, i, look);
    }
}

}  // namespace orv_user::listview
