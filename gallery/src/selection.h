#pragma once
// The selection of image buffers by plain, Shift and Ctrl clicks in the
// manager's lists, kept in the base library's selection and mirrored into
// the pages' item tables.
#include <windows.h>

namespace zylgal {

// Shared by every list of the library, surviving between clicks.
struct SelectionState {
    int state = 1;
    WORD direction = 0x100;  // 0x201 toward lower items, 0x402 higher, 0x100 not set
    WORD mode = 0x1000;      // 0x1000 plain, 0x2000 Shift, 0x4000 Ctrl
};
SelectionState& selectionState();

// Whether the key was held when the click or key being handled happened.
bool keyHeldAtInput(int key);
// Applies a click on `item` with the keys held when it happened.
void applySelectionRule(WORD item);
// Sets a buffer's selection in the base library and the item's property 109.
void setItemSelection(WORD buffer, bool on);
// Tells the visible tab that the selected buffers go, from `first`, then
// deletes the base library's multiple selection.
void deleteSelectedItems(WORD first);

}  // namespace zylgal
