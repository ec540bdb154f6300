// The phase colour control.
#include "colour_control.h"

#include <zylutil/colour_dropdown.h>
#include <zylutil/palette16.h>

namespace imgproc {

namespace colour_control_local {

// Talks to the colour drop-down by messages, each carrying a record built by one helper. Setting
// looks the colour up in the 16-colour table first, and getting turns a negative index into the
// value for no colour.
constexpr DWORD kKind = 1004;

COLOURDD_RECORD record(DWORD mask)
{
    COLOURDD_RECORD r{};
    r.size = sizeof r;
    r.mask = mask;
    r.kind = mask != 0 ? kKind : 0;
    return r;
}

}  // namespace colour_control_local

void colourControlInit(HWND control)
{
    COLOURDD_RECORD r = colour_control_local::record(0x1011);
    SendMessage(control, CDD_INIT, 0, reinterpret_cast<LPARAM>(&r));
}

COLORREF colourControlSet(HWND control, COLORREF colour, BOOL advance)
{
    // Index 16 marks a colour outside the table, so the record carries the colour as well.
    int index = 16;
    for (int i = 0; i < 16; ++i)
        if (utlPalette16Color(i) == (colour & 0xFFFFFF)) {
            index = i;
            break;
        }
    if (advance) {
        // Entry 3 advances to 4, while the last entry, 15, and a colour outside the table both go
        // on to entry 0.
        index = index >= 15 ? 0 : index + 1;
        colour = utlPalette16Color(index);
    }
    COLOURDD_RECORD r = colour_control_local::record(1);
    r.index = index;
    r.colour = colour;
    SendMessage(control, CDD_SET, 0, reinterpret_cast<LPARAM>(&r));
    return colour;
}

COLORREF colourControlGet(HWND control)
{
    COLOURDD_RECORD r = colour_control_local::record(0);
    SendMessage(control, CDD_GET, 0, reinterpret_cast<LPARAM>(&r));
    return r.index >= 0 ? COLORREF(r.colour) : COLORREF(-1);
}

}  // namespace imgproc
