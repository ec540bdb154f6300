// The colour drop-down control.
#include "zylutil/colour_dropdown.h"

#include "zylutil/palette16.h"

namespace colour_dropdown_local {

constexpr const char kClassName[] = "ZylColourDropDown";

// A negative index means no colour chosen, 0 to 15 an entry of the palette and 16 a free colour
// given by the caller. The object belongs to its window: made in WM_NCCREATE, deleted in
// WM_NCDESTROY.
struct State {
    LONG index = -1;
    COLORREF colour = 0;
};

State* stateOf(HWND window)
{
    return reinterpret_cast<State*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void paint(HWND window, const State& state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&client, -2, -2);
    // Without a chosen colour the box is filled like its surroundings, so just its outline shows.
    HBRUSH brush = CreateSolidBrush(state.index < 0 ? GetSysColor(COLOR_BTNFACE) : state.colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    EndPaint(window, &ps);
}

LRESULT CALLBACK dropDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before WM_NCCREATE and after WM_NCDESTROY, which is why the cases that use the state
    // test it first.
    State* state = stateOf(window);
    // This cast means something for the CDD_ messages alone; other messages carry different data
    // in lParam, so the record must not be read outside those cases.
    auto* record = reinterpret_cast<COLOURDD_RECORD*>(lParam);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State));
        return DefWindowProc(window, message, wParam, lParam);
    case WM_NCDESTROY:
        delete state;
        // Cleared so that a message arriving later finds null rather than the deleted state.
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        return DefWindowProc(window, message, wParam, lParam);
    case CDD_INIT:
        return record != nullptr && record->size == sizeof(COLOURDD_RECORD);
    case CDD_SET:
        if (state == nullptr || record == nullptr || record->size != sizeof(COLOURDD_RECORD))
            return 0;
        state->index = record->index;
        // For a palette index the record's own colour is ignored; for 16 it is taken without its
        // top byte. A negative index leaves the former colour in place, which paint then does not
        // use.
        if (record->index >= 0 && record->index < 16)
            state->colour = utlPalette16Color(record->index);
        else if (record->index == 16)
            state->colour = record->colour & 0xFFFFFF;
        InvalidateRect(window, nullptr, TRUE);
        return 1;
    case CDD_GET:
        if (state == nullptr || record == nullptr || record->size != sizeof(COLOURDD_RECORD))
            return 0;
        record->index = state->index;
        record->colour = state->colour;
        return 1;
    case WM_LBUTTONDOWN:
        if (state != nullptr) {
            // Each click steps to the next palette entry: 3 becomes 4, while 15, the free colour
            // 16 and "none" (-1) all go to 0.
            state->index = state->index >= 0 && state->index < 15 ? state->index + 1 : 0;
            state->colour = utlPalette16Color(state->index);
            InvalidateRect(window, nullptr, TRUE);
            // The parent hears of clicks but not of CDD_SET, so it can set a colour while handling
            // CDDN_CHANGED without starting a loop.
            SendMessage(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CDDN_CHANGED),
                        reinterpret_cast<LPARAM>(window));
        }
        return 0;
    case WM_PAINT:
        if (state != nullptr) {
            paint(window, *state);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace colour_dropdown_local

BOOL utlRegisterColourDropDown(void)
{
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, colour_dropdown_local::kClassName, &existing))
        return TRUE;
    WNDCLASS wc{};
    wc.lpfnWndProc = colour_dropdown_local::dropDownProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = colour_dropdown_local::kClassName;
    return RegisterClass(&wc) != 0;
}
