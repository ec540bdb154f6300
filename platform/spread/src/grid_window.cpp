// The control's window class: its state lives from WM_NCCREATE to
// WM_NCDESTROY; clicks and keys move the active cell and the row marks and
// are told to the parent.
#include <strings.h>

#include <algorithm>

#include "grid.h"
#include "spread/spread.h"

namespace spread {

namespace {

bool keyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

LRESULT notifyParent(const Grid& g, UINT code, LPARAM lParam) {
    HWND parent = ::GetParent(g.window);
    if (!parent) return 0;
    return ::SendMessage(parent, code, static_cast<WPARAM>(::GetDlgCtrlID(g.window)), lParam);
}

// A press on a data row: plain marks it alone, Control toggles it, Shift
// marks the range from the active row (added to the marks with Control).
void markForClick(Grid& g, int row) {
    const bool shift = keyDown(VK_SHIFT), control = keyDown(VK_CONTROL);
    if (shift && g.activeRow >= 1) {
        if (!control) g.marks.clear();
        for (int r = std::min(row, g.activeRow); r <= std::max(row, g.activeRow); ++r) g.marks.insert(r);
    } else if (control) {
        if (!g.marks.erase(row)) g.marks.insert(row);
    } else {
        g.marks = {row};
    }
}

// The parent may destroy the grid or change it while it is told of the
// click, so the grid is looked up again afterwards.
void press(HWND window, int x, int y) {
    ::SetFocus(window);
    Grid* g = gridOf(window);
    SPREAD_CELL cell{};
    if (!g || !g->cellFromPoint(x, y, cell.column, cell.row)) return;
    notifyParent(*g, SPN_CELLCLICK, reinterpret_cast<LPARAM>(&cell));
    g = gridOf(window);
    if (!g || cell.row < 1 || cell.row > g->rows || cell.column > g->columns) return;
    const int previousRow = g->activeRow;
    markForClick(*g, cell.row);
    g->activeRow = cell.row;
    g->activeColumn = std::max(1, cell.column == 0 ? g->activeColumn : cell.column);
    g->showActiveCell();
    g->repaint();
    SPREAD_ROWCLICK click{cell.column, cell.row, previousRow, cell.row};
    notifyParent(*g, SPN_ROWCLICK, reinterpret_cast<LPARAM>(&click));
}

void key(HWND window, WPARAM virtualKey) {
    if (Grid* before = gridOf(window)) notifyParent(*before, SPN_KEYDOWN, static_cast<LPARAM>(virtualKey & 0xFFFF));
    Grid* found = gridOf(window);  // again: the parent may have destroyed it
    if (!found || found->rows < 1 || found->columns < 1) return;
    Grid& g = *found;
    const int page = std::max(1, g.bottomRight().second - g.topRow + 1);
    int row = std::max(1, g.activeRow), column = std::max(1, g.activeColumn);
    switch (virtualKey) {
        case VK_UP:
            row -= 1;
            break;
        case VK_DOWN:
            row += 1;
            break;
        case VK_LEFT:
            column -= 1;
            break;
        case VK_RIGHT:
            column += 1;
            break;
        case VK_PRIOR:
            row -= page;
            break;
        case VK_NEXT:
            row += page;
            break;
        case VK_HOME:
            row = 1;
            break;
        case VK_END:
            row = g.rows;
            break;
        default:
            return;
    }
    g.activeRow = std::clamp(row, 1, g.rows);
    g.activeColumn = std::clamp(column, 1, g.columns);
    g.showActiveCell();
    g.repaint();
}

// Typing into an unlocked active cell: characters add to its text,
// Backspace takes the last one away.
void type(Grid& g, WPARAM character) {
    if (g.activeRow < 1 || g.activeColumn < 1 || g.isLocked(g.activeColumn, g.activeRow)) return;
    std::string& text = g.texts[{g.activeColumn, g.activeRow}];
    if (character == '\b') {
        if (!text.empty()) text.pop_back();
    } else if (character >= ' ' && character != 0x7F) {
        text += static_cast<char>(character);
    }
    if (text.empty()) g.texts.erase({g.activeColumn, g.activeRow});
    g.repaint();
}

LRESULT CALLBACK gridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* g = new Grid;
        g->window = window;
        ::SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(g));
        return ::DefWindowProc(window, message, wParam, lParam);
    }
    Grid* g = reinterpret_cast<Grid*>(::GetWindowLongPtr(window, GWLP_USERDATA));
    if (!g) return ::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_NCDESTROY:
            ::SetWindowLongPtr(window, GWLP_USERDATA, 0);
            delete g;
            return ::DefWindowProc(window, message, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(window, &ps);
            paint(*g, dc);
            ::EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            press(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_KEYDOWN:
            key(window, wParam);
            return 0;
        case WM_CHAR:
            type(*g, wParam);
            return 0;
        case WM_SIZE:
            g->repaint();
            return 0;
        default:
            return ::DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

Grid* gridOf(HWND window) {
    if (!window || !::IsWindow(window)) return nullptr;
    char name[32] = "";
    ::GetClassName(window, name, sizeof name);
    if (strcasecmp(name, SPREAD_CLASS) != 0) return nullptr;
    return reinterpret_cast<Grid*>(::GetWindowLongPtr(window, GWLP_USERDATA));
}

}  // namespace spread

BOOL spreadRegister() {
    WNDCLASS existing{};
    if (::GetClassInfo(nullptr, SPREAD_CLASS, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = spread::gridProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = SPREAD_CLASS;
    return ::RegisterClass(&wc) != 0;
}
