// Where rows and columns lie: widths, the visible part, hit testing.
#include <algorithm>

#include "grid.h"

namespace spread {

int Grid::columnWidth(int column) const {
    if (column == 0) return headerColumnWidth;
    auto it = columnWidths.find(column);
    return it == columnWidths.end() ? defaultColumnWidth : it->second;
}

bool Grid::isLocked(int column, int row) const {
    if (allLocked) return !unlocked.count({column, row});
    return locked.count({column, row}) > 0;
}

std::pair<int, int> Grid::bottomRight() const {
    RECT client{};
    ::GetClientRect(window, &client);
    int column = leftColumn;
    // x is the right edge of the current column. With a 400-pixel client, header 40 and columns of
    // 80 it runs 120, 200, 280, 360; 440 is too far, so column 4 is the last.
    for (int x = headerColumnWidth + columnWidth(leftColumn); column < columns; ++column) {
        x += columnWidth(column + 1);
        if (x > client.right) break;
    }
    const int wholeRows = std::max(1, (client.bottom - headerRowHeight) / std::max(1, rowHeight));
    int row = std::min(topRow + wholeRows - 1, std::max(rows, topRow));
    return {std::min(column, std::max(columns, leftColumn)), row};
}

bool Grid::cellFromPoint(int x, int y, int& column, int& row) const {
    if (x < 0 || y < 0) return false;
    if (x < headerColumnWidth) {
        column = 0;
    } else {
        int left = headerColumnWidth;
        // The right edge belongs to the next column: with column 2 from 40 and 100 wide, x = 140
        // gives column 3. A column of width 0 is stepped over.
        for (column = leftColumn; column <= columns && x >= left + columnWidth(column); ++column)
            left += columnWidth(column);
        if (column > columns) return false;
    }
    if (y < headerRowHeight) {
        row = 0;
    } else {
        row = topRow + (y - headerRowHeight) / std::max(1, rowHeight);
        if (row > rows) return false;
    }
    return true;
}

void Grid::showActiveCell() {
    if (activeRow < 1 || activeColumn < 1) return;
    if (activeRow < topRow) topRow = activeRow;
    if (activeColumn < leftColumn) leftColumn = activeColumn;
    auto [right, bottom] = bottomRight();
    // Data rows share one height, so a single step is enough: active row 11 with bottom row 10
    // moves the top down by 1.
    if (activeRow > bottom) topRow += activeRow - bottom;
    // Column widths differ, so the view is measured again after each step. A column wider than the
    // window ends the loop as the leftmost.
    while (activeColumn > right && leftColumn < activeColumn) {
        ++leftColumn;
        right = bottomRight().first;
    }
}

void Grid::repaint() const { ::InvalidateRect(window, nullptr, FALSE); }

}  // namespace spread
