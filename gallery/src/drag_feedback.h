#pragma once
// What the manager's lists do while a drag is over them: scrolling one line
// when the pointer rests near the top or bottom edge, and the outlines of
// the rows that a drag of several selected items would move.
#include <windows.h>

#include <functional>

struct tagDRAGSTATE;

namespace zylgal {

class ItemTable;

// The wait before a list scrolls under a resting drag pointer.
constexpr DWORD kDragScrollDelay = 120;

// One step of scrolling: the pointer lies within `margin` pixels of the
// list's top or bottom and the list can scroll that way; then waits
// `delay` ms, sleeping on the message queue, and gives up when a key,
// button-up, drag or file-drop message arrives or the pointer moves.
// Scrolls one line (repainted at once with `repaint`); true when the
// position changed, the change written to `change` when given.
bool autoScrollWhileDragging(HWND list, int margin, DWORD delay, int* change, bool repaint);

// The outlines of the selected items (inverted lines, so that drawing them
// twice restores the screen): `state` 1 enter, 2 leave, 3 over; `pointer`
// the client point in state 3; with `erase` the outlines drawn last are
// drawn again (taken away).
struct OutlineGeometry {
    int startX, startY;  // where the drag started (client)
    WORD startItem;      // the item pressed there
    int firstVisible;    // 0-based item at the top row
    int cellWidth, rowHeight, lineLength;
    int left;            // x of the rows' cells
};
void drawDragOutlines(HWND window, ItemTable& table, WPARAM state, const POINT* pointer, const OutlineGeometry& geometry,
                      bool erase);
// Whether outlines are on the screen now (shared by every list).
bool dragOutlinesDrawn();

// What a list's 0x601 does, shared by the lists: outlines drawn before
// taken away, the source checked, `forget` called on entering while the
// list drags nothing, the cursor from `cursorAt` (again after each line
// scrolled while the pointer rests near an edge) and, while the list's own
// drag runs, the outlines drawn at the pointer. The cursor to show.
struct ListDragFeedback {
    HWND list;
    ItemTable* table;
    int margin;
    bool repaint;
    OutlineGeometry geometry;
    bool dragging;
    bool& idle;
};
LRESULT listDragFeedback(const ListDragFeedback& feedback, WPARAM state, LPARAM lParam, const std::function<void()>& forget,
                         const std::function<LRESULT(WPARAM, const tagDRAGSTATE*)>& cursorAt);

}  // namespace zylgal
