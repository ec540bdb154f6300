#pragma once
// The host's menu bar and short-cut keys, built from the host's own
// resources and from what the modules registered (hosa/host.h).
#include <vector>

#include "hosa/host.h"

namespace host {

// The menu bar: the host's own menu (File first, Window and Help last) with
// the registered menus that belong to the bar in between. A registered
// menu belongs to the bar when its target is 0; each top-level item of it
// goes into the bar (the first one titled with the menu's title string,
// when it has one), before the host's Window menu, or at the given position
// counted from the bar's start when that lies after File and before Window.
// Menus with a target are the host's context menus and stay out of the bar.
// The caller owns the bar; it shares nothing with the registered menus.
HMENU buildMenuBar(HINSTANCE hostResources, UINT hostMenuId, const std::vector<hosa::RegisteredMenu>& menus);

// The host's short-cut keys followed by the registered ones of the table
// `registered` (hosa::acceleratorTable()); a key the host uses already
// keeps the host's command. The caller owns the table; null when there are
// no keys.
HACCEL buildAccelerators(HINSTANCE hostResources, UINT hostAccelId, HACCEL registered);

// A copy of a menu with every popup in it.
HMENU copyMenu(HMENU source, bool popup);

}  // namespace host
