// System colours (the classic grey scheme) and their stock brushes.
#include "gdi_objects.h"
#include "win/user.h"

namespace gdi {
namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;

// The classic grey scheme; SetSysColors changes it for the process.
COLORREF* colorTable() {
    static COLORREF colors[kColorCount] = {
        RGB(192, 192, 192),  // scroll bar
        RGB(0, 128, 128),    // desktop
        RGB(0, 0, 128),      // active caption
        RGB(128, 128, 128),  // inactive caption
        RGB(192, 192, 192),  // menu
        RGB(255, 255, 255),  // window
        RGB(0, 0, 0),        // window frame
        RGB(0, 0, 0),        // menu text
        RGB(0, 0, 0),        // window text
        RGB(255, 255, 255),  // caption text
        RGB(192, 192, 192),  // active border
        RGB(192, 192, 192),  // inactive border
        RGB(128, 128, 128),  // application work space
        RGB(0, 0, 128),      // highlight
        RGB(255, 255, 255),  // highlight text
        RGB(192, 192, 192),  // button face
        RGB(128, 128, 128),  // button shadow
        RGB(128, 128, 128),  // grey text
        RGB(0, 0, 0),        // button text
        RGB(192, 192, 192),  // inactive caption text
        RGB(255, 255, 255),  // button highlight
        RGB(0, 0, 0),        // 3D dark shadow
        RGB(223, 223, 223),  // 3D light
        RGB(0, 0, 0),        // info text
        RGB(255, 255, 225),  // info background
        RGB(192, 192, 192),  // (unused index 25)
        RGB(0, 0, 255),      // hot-tracked item
        RGB(16, 132, 208),   // active caption gradient
        RGB(181, 181, 181),  // inactive caption gradient
        RGB(0, 0, 128),      // menu highlight
        RGB(192, 192, 192),  // menu bar
    };
    return colors;
}

COLORREF colorOf(int index) { return colorTable()[index]; }

}  // namespace

Brush* sysColorBrush(int index) {
    static Brush** brushes = [] {
        auto** b = new Brush*[kColorCount];
        for (int i = 0; i < kColorCount; ++i) {
            b[i] = make<Brush>();
            b[i]->stock = true;
            b[i]->color = colorOf(i);
        }
        return b;
    }();
    return (index >= 0 && index < kColorCount) ? brushes[index] : nullptr;
}

}  // namespace gdi

BOOL SetSysColors(int count, const int* elements, const COLORREF* values) {
    if (count < 0 || (count > 0 && (!elements || !values))) return FALSE;
    for (int i = 0; i < count; ++i) {
        if (elements[i] < 0 || elements[i] >= gdi::kColorCount) continue;
        gdi::colorTable()[elements[i]] = values[i];
        gdi::sysColorBrush(elements[i])->color = values[i];
    }
    // Every top-level window hears of it, as on Windows.
    EnumWindows(
        [](HWND window, LPARAM) {
            SendMessage(window, WM_SYSCOLORCHANGE, 0, 0);
            return TRUE;
        },
        0);
    return TRUE;
}

DWORD GetSysColor(int index) { return (index >= 0 && index < gdi::kColorCount) ? gdi::colorOf(index) : 0; }

HBRUSH GetSysColorBrush(int index) { return gdi::handleOf<HBRUSH__>(gdi::sysColorBrush(index)); }
