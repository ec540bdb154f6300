// The calls the control's users make: each finds the grid of the window and
// changes or reads it; changes repaint.
#include <algorithm>
#include <cstring>

#include "grid.h"
#include "spread/spread.h"

using spread::Grid;
using spread::gridOf;

namespace {

// Keeps the active cell, the top-left cell and the marks inside the grid
// after its size changed.
void clampToSize(Grid& g) {
    // Marks are plain row numbers, so a change in the column count leaves them alone; cutting 30
    // rows to 12 drops a mark on row 20.
    std::erase_if(g.marks, [&](int row) { return row > g.rows; });
    g.activeRow = std::min(g.activeRow, g.rows);
    g.activeColumn = std::min(g.activeColumn, g.columns);
    // The active cell is lifted to 1 once both counts are above 0. With 5 columns set first and 30
    // rows after them, the first call leaves it at (0, 0) and the second makes it (1, 1).
    if (g.rows > 0 && g.columns > 0) {
        g.activeRow = std::max(g.activeRow, 1);
        g.activeColumn = std::max(g.activeColumn, 1);
    }
    // std::clamp needs an upper bound no lower than its lower one, hence max(1, ...): a grid
    // without rows still has top row 1.
    g.topRow = std::clamp(g.topRow, 1, std::max(1, g.rows));
    g.leftColumn = std::clamp(g.leftColumn, 1, std::max(1, g.columns));
    // inGrid accepts 0, so the names of the remaining columns survive. Texts outside are gone for
    // good: cutting to 10 rows and going back to 30 leaves row 30 empty.
    std::erase_if(g.texts, [&](const auto& cell) { return !g.inGrid(cell.first.first, cell.first.second); });
}

// Sets the row or the column count (never below 0) and keeps the rest inside.
void setCount(HWND grid, int Grid::*count, int value) {
    if (Grid* g = gridOf(grid)) {
        // The count must be stored before the clamp, which reads it to decide what still fits.
        g->*count = std::max(0, value);
        clampToSize(*g);
        g->repaint();
    }
}

int getCount(HWND grid, int Grid::*count) {
    Grid* g = gridOf(grid);
    return g ? g->*count : 0;
}

}  // namespace

void spreadSetRowCount(HWND grid, int rows) { setCount(grid, &Grid::rows, rows); }

int spreadGetRowCount(HWND grid) { return getCount(grid, &Grid::rows); }

void spreadSetColumnCount(HWND grid, int columns) { setCount(grid, &Grid::columns, columns); }

int spreadGetColumnCount(HWND grid) { return getCount(grid, &Grid::columns); }

void spreadSetFirstRowNumber(HWND grid, int number) {
    if (Grid* g = gridOf(grid)) {
        g->firstRowNumber = number;
        g->repaint();
    }
}

BOOL spreadSetText(HWND grid, int column, int row, LPCSTR text) {
    Grid* g = gridOf(grid);
    if (!g || !g->inGrid(column, row)) return FALSE;
    // Null and empty text both remove the entry, so an empty cell is one that is absent from the
    // map; readers treat a missing entry as "".
    if (text && *text)
        g->texts[{column, row}] = text;
    else
        g->texts.erase({column, row});
    g->repaint();
    return TRUE;
}

int spreadGetText(HWND grid, int column, int row, LPSTR buffer, int size) {
    Grid* g = gridOf(grid);
    if (!g || !g->inGrid(column, row)) return -1;
    auto it = g->texts.find({column, row});
    const std::string text = it == g->texts.end() ? std::string() : it->second;
    if (buffer && size > 0) {
        // One byte is kept for the terminator: size 5 and "cell 2,3" give n = min(8, 4), so "cell"
        // is copied while 8 is returned. A null buffer or a size of 0 just measures.
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

void spreadClearData(HWND grid) {
    if (Grid* g = gridOf(grid)) {
        std::erase_if(g->texts, [](const auto& cell) { return cell.first.first > 0 && cell.first.second > 0; });
        g->repaint();
    }
}

void spreadSetLock(HWND grid, int column, int row, BOOL locked) {
    Grid* g = gridOf(grid);
    if (!g) return;
    if (column == SPREAD_ALL && row == SPREAD_ALL) {
        // Setting all cells changes the default and forgets every exception, so locks for single
        // cells have to be set after it. There is no repaint because paint shows nothing of locks.
        g->allLocked = locked != FALSE;
        g->locked.clear();
        g->unlocked.clear();
        return;
    }
    if (!g->inGrid(column, row)) return;
    // Just the cells that differ from the default are stored. With all locked, unlocking (2, 2)
    // inserts it into unlocked, and locking it again erases it there; Grid::isLocked reads the
    // same set.
    auto& differing = g->allLocked ? g->unlocked : g->locked;
    if ((locked != FALSE) == g->allLocked)
        differing.erase({column, row});
    else
        differing.insert({column, row});
}

BOOL spreadIsLocked(HWND grid, int column, int row) {
    Grid* g = gridOf(grid);
    return g && g->inGrid(column, row) && g->isLocked(column, row);
}

void spreadSetBool(HWND grid, int option, BOOL on) {
    if (Grid* g = gridOf(grid)) g->bools[option] = on != FALSE;
}

BOOL spreadGetBool(HWND grid, int option) {
    Grid* g = gridOf(grid);
    if (!g) return FALSE;
    auto it = g->bools.find(option);
    return it != g->bools.end() && it->second;
}

void spreadSetMode(HWND grid, int mode) {
    if (Grid* g = gridOf(grid)) g->mode = mode;
}

int spreadGetMode(HWND grid) {
    Grid* g = gridOf(grid);
    return g ? g->mode : 0;
}

void spreadSetOption(HWND grid, int option, LONG value) {
    if (Grid* g = gridOf(grid)) g->options[option] = value;
}

LONG spreadGetOption(HWND grid, int option) {
    Grid* g = gridOf(grid);
    if (!g) return 0;
    // Unlike operator[], find adds no entry for an option that was not set; such an option reads
    // as 0.
    auto it = g->options.find(option);
    return it == g->options.end() ? 0 : it->second;
}

BOOL spreadSetFont(HWND grid, int column, int row, HFONT font) {
    Grid* g = gridOf(grid);
    if (!g) return FALSE;
    // Setting every cell's font overwrites both header fonts too, so a separate header font has to
    // be set afterwards. A null font makes paint fall back to the stock GUI font.
    if (column == SPREAD_ALL && row == SPREAD_ALL)
        g->cellFont = g->headerRowFont = g->headerColumnFont = font;
    else if (column == SPREAD_ALL && row == SPREAD_HEADER)
        g->headerRowFont = font;
    else if (column == SPREAD_HEADER && row == SPREAD_ALL)
        g->headerColumnFont = font;
    else
        return FALSE;
    g->repaint();
    return TRUE;
}

void spreadSetColors(HWND grid, COLORREF background, COLORREF text) {
    if (Grid* g = gridOf(grid)) {
        g->background = background;
        g->text = text;
        g->repaint();
    }
}

void spreadSetRowHeight(HWND grid, int row, int pixels) {
    Grid* g = gridOf(grid);
    if (!g || pixels < 1) return;
    if (row == SPREAD_HEADER) g->headerRowHeight = pixels;
    if (row == SPREAD_ALL) g->rowHeight = pixels;
    g->repaint();
}

int spreadGetRowHeight(HWND grid, int row) {
    Grid* g = gridOf(grid);
    if (!g) return 0;
    return row == SPREAD_HEADER ? g->headerRowHeight : g->rowHeight;
}

void spreadSetColumnWidth(HWND grid, int column, int pixels) {
    Grid* g = gridOf(grid);
    if (!g || pixels < 0) return;
    // SPREAD_ALL also drops the widths set one by one, so those must follow it. A column beyond
    // the present count may get a width, which applies once the count reaches it.
    if (column == SPREAD_HEADER)
        g->headerColumnWidth = pixels;
    else if (column == SPREAD_ALL)
        g->defaultColumnWidth = pixels, g->columnWidths.clear();
    else if (column > 0)
        g->columnWidths[column] = pixels;
    g->repaint();
}

int spreadGetColumnWidth(HWND grid, int column) {
    Grid* g = gridOf(grid);
    return g && column >= 0 ? g->columnWidth(column) : 0;
}

BOOL spreadSetActiveCell(HWND grid, int column, int row) {
    Grid* g = gridOf(grid);
    if (!g || column < 1 || row < 1 || column > g->columns || row > g->rows) return FALSE;
    g->activeColumn = column;
    g->activeRow = row;
    g->repaint();
    return TRUE;
}

void spreadGetActiveCell(HWND grid, int* column, int* row) {
    Grid* g = gridOf(grid);
    if (column) *column = g ? g->activeColumn : 0;
    if (row) *row = g ? g->activeRow : 0;
}

BOOL spreadSetTopLeft(HWND grid, int column, int row) {
    Grid* g = gridOf(grid);
    // The max(1, ...) lets (1, 1) through on an empty grid, matching what clampToSize leaves
    // there.
    if (!g || column < 1 || row < 1 || column > std::max(1, g->columns) || row > std::max(1, g->rows)) return FALSE;
    g->leftColumn = column;
    g->topRow = row;
    g->repaint();
    return TRUE;
}

void spreadGetTopLeft(HWND grid, int* column, int* row) {
    Grid* g = gridOf(grid);
    if (column) *column = g ? g->leftColumn : 0;
    if (row) *row = g ? g->topRow : 0;
}

void spreadGetBottomRight(HWND grid, int* column, int* row) {
    Grid* g = gridOf(grid);
    const auto cell = g ? g->bottomRight() : std::pair<int, int>{0, 0};
    if (column) *column = cell.first;
    if (row) *row = cell.second;
}

void spreadClearRowMarks(HWND grid) {
    if (Grid* g = gridOf(grid)) {
        g->marks.clear();
        g->repaint();
    }
}

BOOL spreadSetRowMark(HWND grid, int row, BOOL marked) {
    Grid* g = gridOf(grid);
    if (!g || row < 1 || row > g->rows) return FALSE;
    if (marked)
        g->marks.insert(row);
    else
        g->marks.erase(row);
    g->repaint();
    return TRUE;
}

BOOL spreadIsRowMarked(HWND grid, int row) {
    Grid* g = gridOf(grid);
    return g && g->marks.count(row);
}

int spreadGetMarkedRows(HWND grid, int* rows, int max) {
    Grid* g = gridOf(grid);
    if (!g) return 0;
    int n = 0;
    // The set iterates in ascending order, and n goes on counting when the buffer is full: marks
    // {3, 7} with max 1 write 3 and return 2. A null buffer therefore gives the size to allocate.
    for (int row : g->marks)
        if (rows && n < max)
            rows[n++] = row;
        else
            ++n;
    return n;
}

BOOL spreadCellFromPoint(HWND grid, int x, int y, int* column, int* row) {
    Grid* g = gridOf(grid);
    // cellFromPoint can write a column past the last one before it returns false; these locals
    // keep that from the caller, whose variables change on a hit alone.
    int c = 0, r = 0;
    if (!g || !g->cellFromPoint(x, y, c, r)) return FALSE;
    if (column) *column = c;
    if (row) *row = r;
    return TRUE;
}
