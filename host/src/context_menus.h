#pragma once
// The user's definition of the context menus: which of a menu's commands it
// shows. Command 7201 ("Define Context Menu...") lists the commands of the
// context menu shown last (the image manager's when none was) in a dialog
// in which the user selects the ones to show. The definitions are kept in
// the user profile, section "ContextMenus", key "Menu" and the menu id,
// as the hidden command ids separated by commas, and applied at start.

namespace host {

// Registers command 7201 and applies the kept definitions.
void startContextMenus();

}  // namespace host
