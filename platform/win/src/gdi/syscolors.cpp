// System colours (the classic grey scheme) and their stock brushes.
#include "gdi_objects.h"

namespace gdi {
namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;

COLORREF colorOf(int index) {
    static const COLORREF colors[kColorCount] = {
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
    return colors[index];
}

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

DWORD GetSysColor(int index) { return (index >= 0 && index < gdi::kColorCount) ? gdi::colorOf(index) : 0; }

HBRUSH GetSysColorBrush(int index) { return gdi::handleOf<HBRUSH__>(gdi::sysColorBrush(index)); }
