// The table window: cells, headers and row labels drawn with GDI; a click
// on a header selects its column, on a row label its row.
#include "sheet_window.h"

#include <afx/gdi.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "zylsheet/zylsheet.h"

// Draws the table window and turns clicks into selections. OnPaint draws everything afresh from
// the cells, headers, widths and scroll position the object holds; repaint merely invalidates the
// client area so that a paint follows. Each object enters a shared set when constructed and leaves
// it when destroyed, which lets fromHandle turn a window handle back into its object, or into null
// once that object is gone. Painting, clicks and visibleCells all take column positions from
// columnWidth, so they agree on where a column lies.
IMPLEMENT_DYNCREATE(CSheetDoc, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CSheetDoc, CMDIChildWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace zylsheet_window {

std::set<CSheetDoc*>& live() {
    static auto* windows = new std::set<CSheetDoc*>;  // windows may go at the process' end
    return *windows;
}


void fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT rect{l, t, r, b};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void cellText(HDC dc, const std::string& text, RECT r, UINT format, UINT style,
              COLORREF colour = RGB(0, 0, 0)) {
    // A negative height asks for characters 12 pixels high, not a line cell of 12 pixels.
    HFONT font = CreateFont(-12, 0, 0, 0, (style & SHSTYLE_BOLD) ? FW_BOLD : FW_NORMAL, (style & SHSTYLE_ITALIC) != 0, 0,
                            0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, CSheetDoc::kFontFace);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    r.left += 3;
    r.right -= 3;
    // DT_NOPREFIX draws an ampersand as it is written instead of underlining the next letter;
    // DT_VCENTER works only together with DT_SINGLELINE.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The font must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace zylsheet_window

COLORREF zylsheet::colourOfIndex(UINT index) {
    static const COLORREF standard[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    // The mask keeps the lookup inside the table for larger indices: 25 & 15 is 9, red.
    return standard[index & 15];
}

CSheetDoc::CSheetDoc() { zylsheet_window::live().insert(this); }

CSheetDoc::~CSheetDoc() { zylsheet_window::live().erase(this); }

// The object frees itself once its native window is gone, so it has to be made with new, and
// pointers to it end here.
void CSheetDoc::PostNcDestroy() { delete this; }

CSheetDoc* CSheetDoc::fromHandle(HWND window) {
    for (CSheetDoc* s : zylsheet_window::live())
        if (s->m_hWnd == window && window) return s;
    return nullptr;
}

int CSheetDoc::columnCharacters(int column) const {
    // Hiding is kept apart from the width, so a hidden column reads 0 here while its entry in
    // widths survives.
    if (column < 0 || hidden.count(column)) return 0;
    auto it = widths.find(column);
    return it == widths.end() ? defaultWidth : it->second;
}

int CSheetDoc::columnWidth(int column) const {
    const int characters = columnCharacters(column);
    // 10 characters make 86 pixels, 14 make 118. A hidden column must give 0, not the bare 6 of
    // the margins.
    return characters ? characters * 8 + 6 : 0;
}

void CSheetDoc::visibleCells(int& rows, int& columns) const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Only whole rows below the header count: a client height of 200 gives (200 - 18) / 18 = 10. A
    // window lower than its header gives 0.
    rows = std::max(0, (client.bottom - rowHeight()) / rowHeight());
    columns = 0;
    for (int x = labelWidth(), c = leftColumn; x + columnWidth(c) <= client.right; x += columnWidth(c), ++c) ++columns;
}

std::string CSheetDoc::shownText(const zylsheet::Cell& cell) const {
    if (cell.type == SHCELL_TEXT) return cell.text;
    if (cell.type != SHCELL_NUMBER) return {};
    char text[64];
    // 2.5 with 2 decimals reads "2.50".
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(std::min(cell.decimals, 12u)), cell.number);
    return text;
}

void CSheetDoc::repaint() {
    // A request made while holdRepaint is set is dropped, not kept for later. The window test
    // matters because invalidating a null handle would redraw every window.
    if (!holdRepaint && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// OnPaint covers the whole client area, so erasing beforehand would only add flicker.
BOOL CSheetDoc::OnEraseBkgnd(CDC*) { return TRUE; }

void CSheetDoc::OnPaint() {
    namespace zw = zylsheet_window;
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    zw::fill(dc, 0, 0, client.right, client.bottom, RGB(255, 255, 255));
    const COLORREF headerColour = RGB(224, 224, 224), selected = RGB(180, 200, 240),
                   markedGround = RGB(255, 200, 200);
    zw::fill(dc, 0, 0, client.right, rowHeight(), headerColour);
    zw::fill(dc, 0, 0, labelWidth(), client.bottom, headerColour);
    HPEN grid = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    HGDIOBJ oldPen = SelectObject(dc, grid);
    // Text without a ground of its own lets the selection, fill and mark colours show between the
    // letters.
    SetBkMode(dc, TRANSPARENT);
    // The selected row's ground, under the cells.
    if (selectionKind == SHSEL_ROW && selectionIndex >= topRow) {
        // With topRow 0, row 2 begins at 18 * (1 + 2) = 54. A row above topRow is left out, as it
        // would land on the header or higher.
        const int top = rowHeight() * (1 + selectionIndex - topRow);
        zw::fill(dc, labelWidth(), top, client.right, top + rowHeight(), selected);
    }
    // Columns: the header, the selection, the cells.
    int x = labelWidth();
    for (int c = leftColumn; x < client.right; x += columnWidth(c), ++c) {
        const int w = columnWidth(c);
        // Without this a hidden column would still draw its header text and a grid line.
        if (w == 0) continue;
        const bool columnSelected = selectionKind == SHSEL_COLUMN && selectionIndex == c;
        if (columnSelected) zw::fill(dc, x, rowHeight(), x + w, client.bottom, selected);
        auto header = headers.find(c);
        char letter[16];
        // The letters repeat after Z: column 27 shows "B".
        std::snprintf(letter, sizeof letter, "%c", 'A' + c % 26);
        zw::cellText(dc, header != headers.end() ? header->second : letter, RECT{x, 0, x + w, rowHeight()}, DT_CENTER,
                     SHSTYLE_BOLD);
        int y = rowHeight();
        for (int r = topRow; y < client.bottom; y += rowHeight(), ++r) {
            auto cell = cells.find({r, c});
            if (cell == cells.end()) continue;
            const zylsheet::Cell& shown = cell->second;
            const UINT align = shown.align == SHALIGN_LEFT     ? DT_LEFT
                               : shown.align == SHALIGN_CENTRE ? DT_CENTER
                               : shown.align == SHALIGN_RIGHT  ? DT_RIGHT
                               : shown.type == SHCELL_NUMBER   ? DT_RIGHT
                                                               : DT_LEFT;
            if (shown.filled) zw::fill(dc, x, y, x + w - 1, y + rowHeight() - 1, headerColour);
            // Painted after the fill, so the mark wins on a cell that has both. Both stop one
            // pixel short, where the grid lines run.
            if (shown.mark == SHMARK_MARKED) zw::fill(dc, x, y, x + w - 1, y + rowHeight() - 1, markedGround);
            zw::cellText(dc, shownText(shown), RECT{x, y, x + w, y + rowHeight()}, align, shown.style,
                         zylsheet::colourOfIndex(cell->second.colour));
        }
        MoveToEx(dc, x + w - 1, 0, nullptr);
        LineTo(dc, x + w - 1, client.bottom);
    }
    // Rows: the label and the grid line.
    int y = rowHeight();
    for (int r = topRow; y < client.bottom; y += rowHeight(), ++r) {
        char label[16] = "";
        // Row 0 has no label and row 1 shows rowLabelStart: with a start of 5, row 3 reads 7.
        if (r > 0) std::snprintf(label, sizeof label, "%d", r - 1 + rowLabelStart);
        zw::cellText(dc, label, RECT{0, y, labelWidth(), y + rowHeight()}, DT_RIGHT, 0);
        MoveToEx(dc, 0, y + rowHeight() - 1, nullptr);
        LineTo(dc, client.right, y + rowHeight() - 1);
    }
    SelectObject(dc, oldPen);
    DeleteObject(grid);
    ::EndPaint(m_hWnd, &ps);
}

void CSheetDoc::OnLButtonDown(UINT, CPoint point) {
    if (point.y < rowHeight() && point.x >= labelWidth()) {
        int x = labelWidth();
        for (int c = leftColumn;; ++c) {
            // A hidden column cannot be hit: its right edge equals x, and the point is already
            // known to lie at or beyond x.
            if (point.x < x + columnWidth(c)) {
                shSetSelection(m_hWnd, SHSEL_COLUMN, c);
                return;
            }
            x += columnWidth(c);
        }
    }
    // With topRow 0, a click at y 60 gives (60 - 18) / 18 = 2, the row drawn at 54 to 71. The
    // corner above the labels selects nothing.
    if (point.x < labelWidth() && point.y >= rowHeight())
        shSetSelection(m_hWnd, SHSEL_ROW, topRow + (point.y - rowHeight()) / rowHeight());
}
