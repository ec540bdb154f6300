// The grid control's state, kept with its window, and its geometry.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace spread {

struct Grid {
    HWND window = nullptr;
    int rows = 0;
    int columns = 0;
    int firstRowNumber = 1;
    std::map<std::pair<int, int>, std::string> texts;  // (column, row)
    bool allLocked = false;
    std::set<std::pair<int, int>> locked;    // (column, row), when not all locked
    std::set<std::pair<int, int>> unlocked;  // (column, row), when all locked
    std::map<int, BOOL> bools;
    int mode = 0;
    std::map<int, LONG> options;
    HFONT cellFont = nullptr;
    HFONT headerRowFont = nullptr;
    HFONT headerColumnFont = nullptr;
    COLORREF background = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
    int headerRowHeight = 20;
    int rowHeight = 20;
    int headerColumnWidth = 40;
    int defaultColumnWidth = 80;
    std::map<int, int> columnWidths;
    int activeColumn = 0;
    int activeRow = 0;
    int topRow = 1;
    int leftColumn = 1;
    std::set<int> marks;

    bool inGrid(int column, int row) const { return column >= 0 && column <= columns && row >= 0 && row <= rows; }
    int columnWidth(int column) const;
    bool isLocked(int column, int row) const;
    // The last row and column wholly shown in the client area.
    std::pair<int, int> bottomRight() const;
    bool cellFromPoint(int x, int y, int& column, int& row) const;
    // Scrolls so that the active cell is wholly shown.
    void showActiveCell();
    void repaint() const;
};

// The grid of a window of the control's class, null for any other window.
Grid* gridOf(HWND window);

void paint(Grid& grid, HDC dc);

}  // namespace spread
