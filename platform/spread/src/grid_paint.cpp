// How the grid looks: grey headers with bold-able fonts, white cells with
// grid lines, marked rows in the highlight colour, the active cell framed.
#include <algorithm>
#include <string>
#include <vector>

#include "grid.h"

namespace spread {

namespace {

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void text(HDC dc, const std::string& s, RECT r, UINT align, HFONT font, COLORREF colour) {
    // The previous font is put back at the end, so the caller's font does not stay selected in the
    // device context. The rectangle is a copy, so the 2-pixel inset leaves the caller's cell as it
    // was.
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetTextColor(dc, colour);
    r.left += 2;
    r.right -= 2;
    ::DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

}  // namespace

void paint(Grid& g, HDC dc) {
    RECT client{};
    ::GetClientRect(g.window, &client);
    // The window answers WM_ERASEBKGND without drawing, so the whole client area has to be filled
    // here; this colour stays visible beyond the last row and column.
    fill(dc, client, ::GetSysColor(COLOR_APPWORKSPACE));
    ::SetBkMode(dc, TRANSPARENT);
    const COLORREF header = ::GetSysColor(COLOR_BTNFACE), marked = ::GetSysColor(COLOR_HIGHLIGHT),
                   markedText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    HPEN gridPen = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    HGDIOBJ oldPen = ::SelectObject(dc, gridPen);

    // The visible columns and rows, the header column and row first.
    struct Span {
        int index, from, to;
    };
    std::vector<Span> columns{{0, 0, g.headerColumnWidth}};
    // The test is on the left edge, so a column cut off by the window is still drawn. x must grow
    // by the width of c before c moves on.
    for (int c = g.leftColumn, x = g.headerColumnWidth; c <= g.columns && x < client.right; x += g.columnWidth(c), ++c)
        columns.push_back({c, x, x + g.columnWidth(c)});
    std::vector<Span> rows{{0, 0, g.headerRowHeight}};
    for (int r = g.topRow, y = g.headerRowHeight; r <= g.rows && y < client.bottom; y += g.rowHeight, ++r)
        rows.push_back({r, y, y + g.rowHeight});

    for (const Span& row : rows) {
        for (const Span& column : columns) {
            const RECT cell{column.from, row.from, column.to, row.to};
            const bool isHeader = row.index == 0 || column.index == 0;
            const bool isMarked = !isHeader && g.marks.count(row.index);
            fill(dc, cell, isHeader ? header : isMarked ? marked : g.background);
            std::string shown;
            // Row numbers are computed, so text stored in the header column below the corner is
            // not shown. First number 101 gives 103 beside row 3; the wider type keeps large
            // numbers from overflowing. The corner takes its text from the map.
            if (column.index == 0 && row.index > 0)
                shown = std::to_string(static_cast<long long>(g.firstRowNumber) + row.index - 1);
            else if (auto it = g.texts.find({column.index, row.index}); it != g.texts.end())
                shown = it->second;
            const HFONT font = row.index == 0 ? g.headerRowFont : column.index == 0 ? g.headerColumnFont : g.cellFont;
            text(dc, shown, cell, isHeader ? DT_CENTER : DT_LEFT, font,
                 isHeader   ? RGB(0, 0, 0)
                 : isMarked ? markedText
                            : g.text);
            // The lines lie on the cell's own last pixels, after the fill that would cover them: a
            // column from 50 to 130 has its line at x = 129.
            line(dc, cell.right - 1, cell.top, cell.right - 1, cell.bottom);
            line(dc, cell.left, cell.bottom - 1, cell.right, cell.bottom - 1);
        }
    }

    // The active cell: a 2-pixel black frame inside the cell.
    for (const Span& row : rows)
        for (const Span& column : columns)
            if (row.index > 0 && row.index == g.activeRow && column.index == g.activeColumn) {
                HPEN framePen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
                HGDIOBJ previous = ::SelectObject(dc, framePen);
                for (int k = 0; k < 2; ++k) {
                    // The 2 leaves the grid line at to - 1 uncovered. For a cell from (130, 100)
                    // to (210, 120) the rings run from (130, 100) to (208, 118) and from (131,
                    // 101) to (207, 117). LineTo leaves out its end point, which the next side of
                    // the ring draws.
                    const int l = column.from + k, t = row.from + k, r = column.to - 2 - k, b = row.to - 2 - k;
                    line(dc, l, t, r, t);
                    line(dc, r, t, r, b);
                    line(dc, r, b, l, b);
                    line(dc, l, b, l, t);
                }
                ::SelectObject(dc, previous);
                ::DeleteObject(framePen);
            }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(gridPen);
}

}  // namespace spread
