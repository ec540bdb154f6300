#pragma once
// Tool tips of the manager's tab control: over a tab whose drawn label was
// shortened, the tab's full title.
#include <windows.h>

#include <string>

namespace zylgal {

// Gives the tab control its tip; the tip goes with the control.
void attachTabTips(HWND tabs);
// The tip text at a client point of the tab control: the full title of the
// tab there when its label differs from it, else empty.
std::string tabTipTextAt(HWND tabs, int x, int y);

}  // namespace zylgal
