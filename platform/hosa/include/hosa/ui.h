#pragma once
// Menus, tool tips, bars, button bitmaps and short-cut keys that modules
// register with the host. The host builds its menu bar, bars and
// accelerators from them (hosa/host.h).
#include "hosa/records.h"

extern "C" {

// Loads each menu from the instance's resources and keeps it; a menu id
// that the same instance registers again replaces its earlier one (modules
// may use the same id). FALSE when a menu is missing.
BOOL HOSARegisterMenus(HINSTANCE instance, const tagHOSAMENU* menus, UINT count);
// Names the string block of a menu's tool tips.
BOOL HOSARegisterToolTips(UINT menuID, UINT stringID);
// Gives a menu of the host its title string.
BOOL HOSASetMenuResourceIDs(UINT menuID, UINT titleID, DWORD reserved);
// Gives a bar its title string.
BOOL HOSASetBarNameResourceID(UINT barID, UINT titleID);
// Keeps the bars and their buttons; a bar id registered again replaces the
// earlier one. FALSE without bars.
BOOL HOSARegisterBars(HINSTANCE instance, const tagHOSABAR* bars, UINT count);
// Keeps the ids of button bitmaps. FALSE without entries.
BOOL HOSARegisterBitmaps(const tagHOSABITMAP* bitmaps, UINT count);
// Adds short-cut keys; a key and modifier pair registered again takes the
// new command. FALSE without entries.
BOOL HOSARegisterAccels(const tagHOSAACCEL* accels, UINT count);
// Keeps the dynamic menus; one with the same first id registered again
// replaces the earlier one. FALSE without entries, or for a record without
// commands or label procedure.
BOOL HOSARegisterDynMenus(const tagHOSADYNMENU* menus, UINT count);
// Deletes the entries of a command from every registered menu (also from
// their submenus). FALSE when no menu held it.
BOOL HOSADeleteMenuID(UINT id);

}
