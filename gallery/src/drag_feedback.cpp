/*
 * Gives a list its behaviour under a drag: listDragFeedback takes old outlines away, checks the
 * source, asks for the cursor, scrolls while the pointer rests near an edge, and draws the
 * outlines again. That order matters because the outlines are inverted pixels, which must be
 * removed before the rows beneath them move. The state of the drawn outlines is one global shared
 * by the lists, so it describes a single drag at a time.
 */
#include "drag_feedback.h"

#include "drag_support.h"
#include "item_table.h"
#include "win/message_wait.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

// A message that ends the wait: keys, the left button released, drag
// messages and dropped files.
bool waitBreaker() {
    // The messages are only looked at and stay in the queue, so the normal message loop still
    // handles whatever ended the wait.
    MSG m;
    return ::PeekMessage(&m, nullptr, WM_KEYFIRST, 0x108, PM_NOREMOVE) ||
           ::PeekMessage(&m, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) ||
           ::PeekMessage(&m, nullptr, WM_DRAGFEEDBACK, WM_DRAGDONE, PM_NOREMOVE) ||
           ::PeekMessage(&m, nullptr, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE);
}

struct OutlineState {
    bool drawn = false;
    POINT at{};
    OutlineGeometry geometry{};
};
// Keeps the pointer and geometry of the last drawing, because erasing must invert exactly the same
// pixels.
OutlineState g_outlines;

void invertRect(HDC dc, int x, int y, int w, int h) { ::PatBlt(dc, x, y, w, h, DSTINVERT); }

// Each selected item keeps its distance in rows from the start item; the
// rows move with the pointer's offset from the drag start.
void paintOutlines(HWND window, ItemTable& table, POINT at, const OutlineGeometry& g) {
    HDC dc = ::GetDC(window);
    const int dx = at.x - g.startX, dy = at.y - g.startY;
    // With start item 3, first visible row 0 and rows 20 high, startTop is (3 - 1 - 0) * 20 = 40.
    // Selected item 5, with the pointer moved down 10, is drawn at 40 + 2 * 20 + 10 = 90.
    const int startTop = (g.startItem - 1 - g.firstVisible) * g.rowHeight;
    for (int k = 0;; ++k) {
        const WORD item = table.selectedAt(k);
        if (item == 255) break;
        const int x = g.left + dx;
        const int y = startTop + (item - g.startItem) * g.rowHeight + dy;
        invertRect(dc, x, y, g.cellWidth, 1);
        invertRect(dc, x, y + g.rowHeight - 1, g.cellWidth, 1);
        // The sides leave out the top and bottom pixels, since a corner inverted twice would
        // vanish from the outline.
        invertRect(dc, x, y + 1, 1, g.rowHeight - 2);
        invertRect(dc, x + g.cellWidth - 1, y + 1, 1, g.rowHeight - 2);
        if (g.lineLength > 0) invertRect(dc, x + g.cellWidth, y + g.rowHeight / 2, g.lineLength, 1);
    }
    ::ReleaseDC(window, dc);
}

}  // namespace

bool autoScrollWhileDragging(HWND list, int margin, DWORD delay, int* change, bool repaint) {
    SCROLLINFO before{sizeof(before), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(list, SB_VERT, &before)) return false;
    POINT start;
    ::GetCursorPos(&start);
    POINT p = start;
    ::ScreenToClient(list, &p);
    RECT client;
    ::GetClientRect(list, &client);
    // The drag messages come while the pointer is over the list: a pointer
    // elsewhere scrolls nothing.
    if (!::PtInRect(&client, p)) return false;
    WORD code;
    // With a margin of 20 in a client area 200 high, y from 0 to 19 scrolls up and y from 180 to
    // 199 scrolls down.
    if (p.y < client.top + margin && before.nPos != before.nMin)
        code = SB_LINEUP;
    else if (client.bottom - p.y <= margin && before.nPos != before.nMax)
        code = SB_LINEDOWN;
    else
        return false;

    const DWORD begin = ::GetTickCount();
    for (;;) {
        if (waitBreaker()) return false;
        // The unsigned difference stays right when the tick count wraps. Other messages can end
        // the sleep early, so each pass waits only for the rest: woken after 50 of 120 ms, it
        // sleeps at most 70 more.
        const DWORD elapsed = ::GetTickCount() - begin;
        if (elapsed >= delay) break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, delay - elapsed, QS_ALLINPUT);
    }
    POINT now;
    ::GetCursorPos(&now);
    if (now.x != start.x || now.y != start.y) return false;

    ::SendMessage(list, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    if (repaint) {
        ::InvalidateRect(list, nullptr, TRUE);
        ::UpdateWindow(list);
    }
    SCROLLINFO after{sizeof(after), SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(list, SB_VERT, &after);
    if (change) *change = after.nPos - before.nPos;
    // A scroll message that moved nothing answers false, which also ends the caller's scrolling
    // loop at the end of the list.
    return after.nPos != before.nPos;
}

void drawDragOutlines(HWND window, ItemTable& table, WPARAM state, const POINT* pointer, const OutlineGeometry& geometry,
                      bool erase) {
    const WORD first = table.firstSelected();
    // None or one selected item gets no outlines.
    if (first == 0xFFFF || first == table.lastSelected()) return;
    if (geometry.startItem < 1 || !table.getProperty(geometry.startItem - 1, 109, nullptr)) return;
    if (state == DRAG_FEEDBACK_ENTER) {
        g_outlines.drawn = false;
        return;
    }
    // Erasing repeats the last drawing over the table's present selection, so the selection must
    // stay the same between drawing and erasing.
    if (g_outlines.drawn && erase) {
        paintOutlines(window, table, g_outlines.at, g_outlines.geometry);
        g_outlines.drawn = false;
    } else if (!erase && state == DRAG_FEEDBACK_OVER && pointer) {
        g_outlines.at = *pointer;
        g_outlines.geometry = geometry;
        g_outlines.drawn = true;
        paintOutlines(window, table, *pointer, geometry);
    } else if (state == DRAG_FEEDBACK_LEAVE) {
        g_outlines.drawn = false;
    }
}

bool dragOutlinesDrawn() { return g_outlines.drawn; }

LRESULT listDragFeedback(const ListDragFeedback& f, WPARAM state, LPARAM lParam, const std::function<void()>& forget,
                         const std::function<LRESULT(WPARAM, const tagDRAGSTATE*)>& cursorAt) {
    // Done before the source check, so old outlines go away even when the drag is refused.
    if (f.table && dragOutlinesDrawn()) drawDragOutlines(f.list, *f.table, state, nullptr, f.geometry, true);
    if (!checkDragSource(f.list, state, lParam)) return stockCursorResult(UTL_STOCK_NODROP);
    if (state == DRAG_FEEDBACK_ENTER) {
        // Idle refers to the list's own flag: forget runs once, and not again until a drag of the
        // list's own sets the flag back below.
        if (f.idle && !f.dragging) {
            forget();
            f.idle = false;
        }
        return 0;
    }
    if (state != DRAG_FEEDBACK_LEAVE && state != DRAG_FEEDBACK_OVER) return 0;
    const auto* at = reinterpret_cast<const tagDRAGSTATE*>(lParam);
    LRESULT cursor = cursorAt(state, at);
    // Resting near an edge scrolls line by line; the cursor follows the rows.
    while (state == DRAG_FEEDBACK_OVER && autoScrollWhileDragging(f.list, f.margin, kDragScrollDelay, nullptr, f.repaint)) {
        cursor = cursorAt(state, at);
        ::SetCursor(reinterpret_cast<HCURSOR>(cursor));
    }
    // Drawn after the scrolling has finished, so the outlines lie over the rows in their final
    // place.
    if (f.dragging && f.table && at) {
        const POINT pointer{at->x, at->y};
        drawDragOutlines(f.list, *f.table, state, &pointer, f.geometry, false);
        f.idle = true;
    }
    return cursor;
}

}  // namespace zylgal
