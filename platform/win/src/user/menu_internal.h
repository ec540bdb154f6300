#pragma once
// Menus: our own objects behind HMENU handles.
#include "user/user_internal.h"

namespace orv_user {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_* bits
    UINT state = 0;          // MFS_* bits
    UINT id = 0;
    HMENU submenu = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu* menuFromHandle(HMENU menu);
// Finds an item by command (searching submenus too) or by position. Returns
// the menu that holds it and its index there.
bool findMenuItem(HMENU menu, UINT item, bool byPosition, HMENU& holder, int& index);
// The popup that holds the command (directly), or nullptr.
HMENU popupHoldingCommand(HMENU menu, UINT command, int& position);

}  // namespace orv_user
