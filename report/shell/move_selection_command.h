#pragma once
// The arrow keys' commands: the selection moved by one logical unit (five
// with Shift held) as one undoable command; and the refresh of a time
// shown by the selected auto text.
#include <windows.h>

// Enabled when the open report's page may be changed and every selected
// component on the page itself may be moved.
LRESULT repMoveSelectionState(UINT id);
// Up, down, left or right by the command id; the selection status follows.
LRESULT repMoveSelection(UINT id);

// Enabled when the one selected component is an auto text that shows a
// time (not the page numbers).
LRESULT repRefreshAutoTextState();
LRESULT repRefreshAutoTextTime();
