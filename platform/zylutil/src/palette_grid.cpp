// The palette grid control: a colour table shown as cells, one current.
#include "zylutil/palette_grid.h"

#include <algorithm>
#include <array>

namespace palette_grid_local {

constexpr const char kGridClassName[] = "ZylPalCtl32";
constexpr int kMaxCells = 256;

// The state of one window, owned through its user data from WM_NCCREATE to WM_NCDESTROY. There are
// no cells until PALM_SETCOLORS succeeds; `current` is -1 or a valid cell index.
struct Grid {
    int columns = 0, rows = 0;
    int current = -1;
    std::array<COLORREF, kMaxCells> colours{};
    int cells() const { return columns * rows; }
};

Grid* gridOf(HWND window) { return reinterpret_cast<Grid*>(GetWindowLongPtr(window, GWLP_USERDATA)); }

// Needs a grid with at least one column and row, as it divides by both. Multiplying before
// dividing makes neighbours share an edge: with 8 columns in 100 pixels, cell 0 spans 0 to 12,
// cell 1 spans 12 to 25, and the last ends at 100.
RECT cellRect(HWND window, const Grid& grid, int index) {
    RECT client{};
    GetClientRect(window, &client);
    const int x = index % grid.columns, y = index / grid.columns;
    // Cells share the client area evenly; the last ones take the remainder.
    return RECT{int(client.right * x / grid.columns), int(client.bottom * y / grid.rows),
                int(client.right * (x + 1) / grid.columns), int(client.bottom * (y + 1) / grid.rows)};
}

// Tests the same rectangles that paint draws, so a hit matches what is seen. PtInRect leaves out
// the right and bottom edges, so a shared edge belongs to the later cell alone. Gives -1 outside
// the cells or for an empty grid.
int cellAt(HWND window, const Grid& grid, POINT at) {
    for (int i = 0; i < grid.cells(); ++i) {
        const RECT cell = cellRect(window, grid, i);
        if (PtInRect(&cell, at)) return i;
    }
    return -1;
}

void invalidateCell(HWND window, const Grid& grid, int index) {
    if (index < 0 || index >= grid.cells()) return;
    RECT cell = cellRect(window, grid, index);
    // The frame of the current cell reaches one pixel beyond it, and that pixel has to be redrawn
    // too.
    InflateRect(&cell, 1, 1);
    InvalidateRect(window, &cell, FALSE);
}

// Repaints both the cell left and the cell entered; an index of -1 is ignored by invalidateCell.
// It does not notify the parent, which is left to the mouse and keyboard handling.
void setCurrent(HWND window, Grid& grid, int index) {
    invalidateCell(window, grid, grid.current);
    grid.current = index >= 0 && index < grid.cells() ? index : -1;
    invalidateCell(window, grid, grid.current);
}

void notifyParent(HWND window, int code) {
    SendMessage(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void paint(HWND window, const Grid& grid) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    fill(dc, client, GetSysColor(COLOR_BTNFACE));
    // All cells are drawn before the frame, since the frame overlaps the neighbours and would be
    // painted over by them.
    for (int i = 0; i < grid.cells(); ++i) {
        RECT cell = cellRect(window, grid, i);
        fill(dc, cell, RGB(96, 96, 96));  // the cells' dividing lines
        InflateRect(&cell, -1, -1);
        fill(dc, cell, grid.colours[size_t(i)]);
    }
    if (grid.current >= 0) {
        // The current cell: a black frame inside a white one, seen on every colour.
        RECT cell = cellRect(window, grid, grid.current);
        // Three nested one-pixel frames: white just outside the cell, black on its dividing line,
        // white just inside.
        InflateRect(&cell, 1, 1);
        FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        InflateRect(&cell, -1, -1);
        FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&cell, -1, -1);
        FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    EndPaint(window, &ps);
}

// The index the arrow key moves the current cell to; the first cell when none is current.
int stepped(const Grid& grid, UINT key) {
    // Moves stop at the edges rather than wrap: with 8 columns, Right at cell 7 stays at 7. With a
    // current cell, other keys return it unchanged, which the caller takes as nothing to do.
    if (grid.current < 0) return 0;
    const int x = grid.current % grid.columns, y = grid.current / grid.columns;
    switch (key) {
        case VK_LEFT: return x > 0 ? grid.current - 1 : grid.current;
        case VK_RIGHT: return x + 1 < grid.columns ? grid.current + 1 : grid.current;
        case VK_UP: return y > 0 ? grid.current - grid.columns : grid.current;
        case VK_DOWN: return y + 1 < grid.rows ? grid.current + grid.columns : grid.current;
        default: return grid.current;
    }
}

LRESULT CALLBACK gridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Grid* grid = gridOf(window);
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when no state
    // exists yet.
    if (!grid && message != WM_NCCREATE) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_NCCREATE:
            SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Grid));
            return DefWindowProc(window, message, wParam, lParam);
        case WM_NCDESTROY:
            // Cleared before the delete so that no later message can find the freed state.
            SetWindowLongPtr(window, GWLP_USERDATA, 0);
            delete grid;
            return DefWindowProc(window, message, wParam, lParam);
        case PALM_SETCOLORS: {
            // The low byte holds the columns and the next byte the rows: 0x0410 is 16 columns by 4
            // rows.
            const int columns = int(wParam & 0xFF), rows = int((wParam >> 8) & 0xFF);
            const auto* colours = reinterpret_cast<const COLORREF*>(lParam);
            // Checked before anything is stored, so a refused call leaves the old grid as it was.
            if (!colours || columns == 0 || rows == 0 || columns * rows > kMaxCells) return FALSE;
            grid->columns = columns;
            grid->rows = rows;
            // The colours are copied; the caller's array is not needed after the call and must
            // hold columns times rows entries.
            std::copy_n(colours, columns * rows, grid->colours.begin());
            grid->current = -1;
            InvalidateRect(window, nullptr, FALSE);
            return TRUE;
        }
        case PALM_GETCURSEL: return grid->current;
        case PALM_SETCURSEL: {
            // Returns the cell that was current before, -1 for none. An index outside the grid
            // clears the selection, and the parent gets no notification.
            const int former = grid->current;
            setCurrent(window, *grid, int(INT_PTR(wParam)));
            return former;
        }
        case PALM_SETCOLOR: {
            const int index = int(INT_PTR(wParam));
            if (index < 0 || index >= grid->cells()) return FALSE;
            grid->colours[size_t(index)] = COLORREF(lParam);
            invalidateCell(window, *grid, index);
            return TRUE;
        }
        case PALM_GETCOLOR: {
            const int index = int(INT_PTR(wParam));
            // 0 is also the value of black, so the result alone does not show that the index was
            // out of range.
            return index >= 0 && index < grid->cells() ? grid->colours[size_t(index)] : 0;
        }
        // Without this a dialog would use the arrow keys to move between controls.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Takes the focus so that the arrow keys arrive here after a click.
            SetFocus(window);
            const int index = cellAt(window, *grid, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
            if (index < 0) return 0;
            // Only a real change is reported. On a double-click the change, if any, is reported
            // before PALN_DBLCLK, so the parent finds the right cell current.
            if (index != grid->current) {
                setCurrent(window, *grid, index);
                notifyParent(window, PALN_SELCHANGE);
            }
            if (message == WM_LBUTTONDBLCLK) notifyParent(window, PALN_DBLCLK);
            return 0;
        }
        case WM_KEYDOWN: {
            // For an empty grid `stepped` would return cell 0, which does not exist.
            if (grid->cells() == 0) return 0;
            const int index = stepped(*grid, UINT(wParam));
            if (index != grid->current) {
                setCurrent(window, *grid, index);
                notifyParent(window, PALN_SELCHANGE);
            }
            return 0;
        }
        case WM_PAINT: paint(window, *grid); return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace palette_grid_local

BOOL utlRegisterPaletteGrid(void) {
    WNDCLASS existing{};
    using namespace palette_grid_local;
    if (GetClassInfo(nullptr, kGridClassName, &existing)) return TRUE;
    WNDCLASS wc{};
    // Windows sends WM_LBUTTONDBLCLK only to classes with this style.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = gridProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kGridClassName;
    return RegisterClass(&wc) != 0;
}
