#pragma once
// The combo box and its list ("ComboLBox"): for the drop-down styles the
// list is a pop-up window of its own over everything, owned by the combo
// box's top-level window; for CBS_SIMPLE it is a child below the field.
#include "user/control_common.h"
#include "user/item_list.h"
#include "user/type_ahead.h"

#include <string>

namespace orv_user::combo {

struct State : FontHolder {
    ItemList list;
    int current = -1;
    bool dropped = false;
    int itemHeight = 16;
    int fieldHeight = 18;
    int droppedWidth = 0;
    int droppedHeight = 0;  // the list's height below the field, from the created height
    int minVisible = 30;    // CB_SETMINVISIBLE
    HWND edit = nullptr;
    bool focused = false;
    HWND listWindow = nullptr;
    int hot = -1;      // the item the dropped list marks
    int listTop = 0;   // the list's first shown item
    TypeAhead typed;
};

bool ownerDrawn(HWND combo);

// The list window's class, and the list of a combo box (made on first use).
void registerListClass();
HWND listWindowOf(HWND combo, State* s);
// Places the dropped list below the field on the screen (above it when the
// screen ends first), sized for the rows it shows.
void placeList(HWND combo, State* s);
int rowsShown(HWND combo, State* s);
// Scrolls the list so that item `i` shows.
void showItem(HWND combo, State* s, int i);

// Ends the dropped state: with `accept` the marked item becomes the
// selection (CBN_SELENDOK), otherwise it stays (CBN_SELENDCANCEL).
void closeList(HWND combo, bool accept);
// The item the simple style's list was clicked on becomes the selection.
void pickItem(HWND combo, int index);

}  // namespace orv_user::combo
