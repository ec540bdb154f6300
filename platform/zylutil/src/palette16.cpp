// The 16-colour palette control.
#include "zylutil/palette16.h"

namespace {

constexpr const char kClassName[] = "ZylPalette16";
constexpr int kColumns = 8, kRows = 2;

// The position in this table is the index that the selection messages and utlPalette16Color use,
// so reordering changes what stored selections mean.
const COLORREF kColours[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// Cells are numbered row by row: index 9 is column 1 of row 1. Whole-pixel division leaves a
// margin: in a client area 100 wide each cell is 12, and the last 4 pixels belong to none.
RECT cellRect(HWND window, int index) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right / kColumns, h = client.bottom / kRows;
    const int x = index % kColumns, y = index / kColumns;
    return RECT{x * w, y * h, x * w + w, y * h + h};
}

// Kept as index plus one, so the zero of a new window's user data reads as -1, no selection.
int selectionOf(HWND window) { return int(GetWindowLongPtr(window, GWLP_USERDATA)) - 1; }

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const int selected = selectionOf(window);
    for (int i = 0; i < 16; ++i) {
        RECT cell = cellRect(window, i);
        InflateRect(&cell, -2, -2);
        HBRUSH brush = CreateSolidBrush(kColours[i]);
        HPEN pen = CreatePen(PS_SOLID, i == selected ? 3 : 1, i == selected ? RGB(0, 0, 0) : RGB(96, 96, 96));
        // The old objects go back into the device context before the new ones are deleted, because
        // a selected pen or brush must not be deleted.
        HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
        Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK paletteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PAL16_SETSEL: {
            const int index = int(INT_PTR(wParam));
            // An index outside 0 to 15 clears the selection. The parent is not told; only a click
            // does that.
            SetWindowLongPtr(window, GWLP_USERDATA, index >= 0 && index < 16 ? index + 1 : 0);
            InvalidateRect(window, nullptr, TRUE);
            return 1;
        }
        case PAL16_GETSEL: return selectionOf(window);
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN: {
            // Mouse coordinates are signed 16-bit values, so they are widened through short.
            const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
            for (int i = 0; i < 16; ++i) {
                const RECT cell = cellRect(window, i);
                if (!PtInRect(&cell, at)) continue;
                // Stored before the parent is notified, so a handler that asks with PAL16_GETSEL
                // gets the new index. Clicking the selected cell notifies again.
                SendMessage(window, PAL16_SETSEL, WPARAM(i), 0);
                SendMessage(GetParent(window), WM_COMMAND,
                            MAKEWPARAM(GetDlgCtrlID(window), PAL16N_SELECT), reinterpret_cast<LPARAM>(window));
                break;
            }
            return 0;
        }
        case WM_PAINT: paint(window); return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

BOOL utlRegisterPalette16(void) {
    WNDCLASS existing{};
    // Repeated calls succeed without registering a second time.
    if (GetClassInfo(nullptr, kClassName, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.lpfnWndProc = paletteProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
}

// Out-of-range indexes give black, the same as index 0.
COLORREF utlPalette16Color(int index) { return index >= 0 && index < 16 ? kColours[index] : RGB(0, 0, 0); }
