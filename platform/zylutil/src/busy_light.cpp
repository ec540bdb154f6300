// The busy light control: the lamp's state lives in the window's user data.
#include "zylutil/busy_light.h"

namespace {

constexpr char kClassName[] = "ZylBusyLight";

// The user data of a new window is 0, so the lamp is grey until the first BUSYLIGHT_SETSTATE with
// a non-zero wParam.
void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // The shorter client side sets the circle, drawn from the top left corner: a 40 by 20 client
    // gives side 20 and an ellipse from 1 to 19 both ways.
    const int side = client.right < client.bottom ? client.right : client.bottom;
    const bool on = GetWindowLongPtr(window, GWLP_USERDATA) != 0;
    HBRUSH lamp = CreateSolidBrush(on ? RGB(0, 176, 80) : RGB(160, 160, 160));
    HGDIOBJ oldBrush = SelectObject(dc, lamp);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 1, 1, side - 1, side - 1);
    // The old pen and brush go back first, since a brush still selected into a device context must
    // not be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(lamp);
    EndPaint(window, &ps);
}

LRESULT CALLBACK lightProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BUSYLIGHT_SETSTATE:
        SetWindowLongPtr(window, GWLP_USERDATA, wParam ? 1 : 0);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case BUSYLIGHT_GETSTATE: return GetWindowLongPtr(window, GWLP_USERDATA);
    case WM_PAINT: paint(window); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

BOOL utlRegisterBusyLight(void) {
    WNDCLASS existing{};
    // Registering the same class name twice fails, so a class that is already there counts as
    // success and repeated calls return TRUE.
    if (GetClassInfo(nullptr, kClassName, &existing)) return TRUE;
    WNDCLASS wc{};
    wc.lpfnWndProc = lightProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
}
