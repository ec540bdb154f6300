#pragma once
// The host's menu bar and short-cut keys, built from the host's own
// resources and from what the modules registered (hosa/host.h).
#include <functional>
#include <vector>

#include "hosa/host.h"

namespace host {

// The menu bar: the host's own menu (File first, Window and Help last) with
// the registered menus, in the order of their registration, by their target:
//  - 0: each top-level item of the menu goes into the bar itself (the first
//    titled with the menu's title string: the record's, else the one that
//    HOSASetMenuResourceIDs gave its id), before the host's Window menu, or
//    at the given position counted from the bar's start when that lies
//    after File and before Window (0, -1, -2 and positions beyond: before
//    Window);
//  - the id of a menu of the bar (the host's menus and submenus carry ids;
//    a registered menu placed earlier goes by its menu id): the items of the
//    menu's popups merge into that menu, after a separator, before the item
//    at the given position or, for 0, -1, -2 and positions beyond its end,
//    at its end; a command that the bar holds already is not repeated, and
//    the menu keeps its title;
//  - any other id: the menu is a context menu that the host opens by its id
//    (HOSATrackMenu), outside the bar.
// Afterwards the bar is tidied: an item whose command is not `offered` (no
// module registered it and no window carries it out) goes, so does a menu or
// submenu left without items, and so do separators at the start or end of a
// menu and doubled ones.
// The caller owns the bar; it shares nothing with the registered menus.
HMENU buildMenuBar(HINSTANCE hostResources, UINT hostMenuId, const std::vector<hosa::RegisteredMenu>& menus,
                   const std::function<bool(UINT command)>& offered);

// The host's short-cut keys followed by the registered ones of the table
// `registered` (hosa::acceleratorTable()); a key the host uses already
// keeps the host's command. The caller owns the table; null when there are
// no keys.
HACCEL buildAccelerators(HINSTANCE hostResources, UINT hostAccelId, HACCEL registered);

// A copy of a menu with every popup in it.
HMENU copyMenu(HMENU source, bool popup);

}  // namespace host
