/*
 * Turns a click into selection changes in two steps. applySelectionRule compares the item with the
 * lowest and highest selected buffers and the held keys to choose a state number, then a switch
 * carries that state out through the range helpers. The changes go through setItemSelection, which
 * keeps the base library and the item tables in step. The mode and direction stored by one click
 * decide how the next Shift click is read.
 */
#include "selection.h"

#include "kpx/monitors.h"
#include "zylbase/image_buffers.h"
#include "zylgal/requests.h"

namespace zylgal {

namespace {

constexpr WORD kTowardLower = 0x201, kTowardHigher = 0x402, kNoDirection = 0x100;
constexpr WORD kPlain = 0x1000, kShift = 0x2000, kCtrl = 0x4000;

// Selection changes leave the active buffer alone in states 2 to 64.
void toggleRange(int from, int to, WORD active) {
    // int counters allow an empty range: state 16 on item 0 passes to = -1 and the loop does not
    // run.
    for (int b = from; b <= to; ++b)
        if (b != active) setItemSelection(static_cast<WORD>(b), !imgGetSelection(static_cast<WORD>(b)));
}

void selectRange(int from, int to, WORD active) {
    for (int b = from; b <= to; ++b)
        if (b != active) setItemSelection(static_cast<WORD>(b), true);
}

void deselectAllBut(WORD kept) {
    // The next buffer is asked for after b may have been deselected, so that call has to work from
    // a b that is no longer selected.
    for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b))
        if (b != kept) setItemSelection(b, false);
}

bool singleViewportLocked() {
    if (!monGetProp(0, 15, 0)) return false;
    int columns = 0, rows = 0;
    monGetGrid(0, &columns, &rows);
    return columns == 1 && rows == 1;
}

}  // namespace

// The state the key messages taken so far left, not the display's state now:
// a busy program takes a click after the user may already have pressed the
// next key (Shift for the Shift+click that follows).
bool keyHeldAtInput(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

SelectionState& selectionState() {
    static SelectionState state;
    return state;
}

void setItemSelection(WORD buffer, bool on) {
    if (static_cast<bool>(imgGetSelection(buffer)) != on) imgSetSelection(buffer, on);
    // Written even when the base library already agrees, so a repeated call still refreshes the
    // item table.
    tbSetList(TBTYPE_IMAGE, buffer, TBPROP_SELECTION, on ? 1 : 0, 1);
}

void deleteSelectedItems(WORD first) {
    // Sent first, while the selection still exists. The high word carries first, the low word 5.
    tbSendNotification(WM_TBNOTIFY, 1000, (static_cast<LPARAM>(first) << 16) | 5);
    imgDeleteMultiSel();
}

void applySelectionRule(WORD item) {
    if (tbGetVisibleType() != TBTYPE_IMAGE) {
        tbSendNotification(WM_TBNOTIFY, TBN_OTHERTYPECLICK, item);
        return;
    }
    const WORD first = imgGetFirstSelectedFB();
    const WORD last = imgGetLastSelectedFB();
    const WORD active = tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT);
    const bool after = last < item;
    const bool before = item < first;
    // Returns before selectionState is touched, so such a click leaves mode and direction as they
    // were.
    if (singleViewportLocked()) return;

    SelectionState& s = selectionState();
    int rangeFrom = 0, rangeTo = -1;
    if (keyHeldAtInput(VK_SHIFT)) {
        // With a single selected buffer there is no side to extend from, so the stored direction
        // is ignored.
        const WORD d = first == last ? kNoDirection : s.direction;
        const bool previousShift = s.mode == kShift;
        // Example with only the active buffer 3 selected by a plain click: Shift+click on 6
        // selects 3 to 6 (state 128); 8 then adds 7 and 8 (32); 5 switches 6 to 8 off (64); 1 lies
        // on the other side, so state 4 toggles 1 to 5 except 3, which leaves 1 to 3.
        if (after && !previousShift) {
            s.state = 128, s.direction = kTowardHigher, rangeFrom = active, rangeTo = item;
        } else if (before && !previousShift) {
            s.state = 128, s.direction = kTowardLower, rangeFrom = item, rangeTo = active;
        } else if (after && d != kTowardLower) {
            s.state = 32, s.direction = kTowardHigher;
        } else if (before && d != kTowardHigher) {
            s.state = 8, s.direction = kTowardLower;
        } else if (!after && !before && d != kTowardLower) {
            s.state = 64, s.direction = kTowardHigher;
        } else if (!after && !before) {
            s.state = 16, s.direction = kTowardLower;
        } else {
            s.state = 4, s.direction = before ? kTowardLower : kTowardHigher;
        }
        s.mode = kShift;
    } else if (keyHeldAtInput(VK_CONTROL)) {
        // Leaving Shift mode makes the next Shift click outside the selection start a new range
        // from the active buffer.
        s.state = 2, s.mode = kCtrl;
    } else {
        s.state = 1, s.mode = kPlain;
    }

    switch (s.state) {
    case 1:
        deselectAllBut(item);
        setItemSelection(item, true);
        tbSendNotification(WM_TBNOTIFY, TBN_ITEM, (static_cast<LPARAM>(item) << 16) | 1);
        break;
    case 2:
        if (item != active) setItemSelection(item, !imgGetSelection(item));
        break;
    case 4: toggleRange(before ? item : first, after ? item : last, active); break;
    case 8: selectRange(item, first - 1, active); break;
    case 16: toggleRange(first, item - 1, active); break;
    case 32: selectRange(last + 1, item, active); break;
    case 64: toggleRange(item + 1, last, active); break;
    case 128:
        deselectAllBut(active);
        for (int b = rangeFrom; b <= rangeTo; ++b) setItemSelection(static_cast<WORD>(b), true);
        break;
    }
}

}  // namespace zylgal
