#pragma once
// The drag service: windows register with a drag id, the ids they accept
// and flags; the service watches a press of the left or the right button
// on a registered window, starts a drag once the pointer has moved beyond
// the drag threshold (asking the window with 0x603), follows the pointer
// to the registered window under it (0x601 enter, over and leave; the
// answer is the cursor), drops there (0x602) unless its last answer was
// the no-drop or the locked cursor (stock cursors 10 and 12), and tells
// the source that the drag ended (0x604, with the window that took the
// drop or none). A target asks the source for its objects with 0x605 and
// a `tagDRAGITEM`.
#include <windows.h>

#define WM_DRAGFEEDBACK 0x0601  // wParam 1 enter (lParam the source), 2 leave, 3 over
#define WM_DRAGDROP 0x0602      // wParam the source window, lParam the drag state
#define WM_DRAGBEGIN 0x0603     // lParam the drag state at the press; 1 starts the drag
#define WM_DRAGEND 0x0604       // wParam the window that took the drop (null none)
#define WM_DRAGREQUEST 0x0605   // lParam a tagDRAGITEM; 1 answered, 0 no such object
#define WM_DRAGDONE 0x0607      // sent by a target to the source after a drop

#define DRAG_FEEDBACK_ENTER 1
#define DRAG_FEEDBACK_LEAVE 2
#define DRAG_FEEDBACK_OVER 3

// Registration flag of a window whose objects are files.
#define DRAG_FILESOURCE 0x10000

// What travels with 0x601 to 0x603: the pointer in the receiving window's
// client coordinates at bytes 4 and 8, then the windows.
struct tagDRAGSTATE {
    DWORD dwSize;
    LONG x;
    LONG y;
    HWND hSource;
    HWND hTarget;
};

// A target asks a source for one of its objects.
struct tagDRAGITEM {
    char szPath[260];  // a dragged file, or empty
    DWORD dwItem;      // an image manager item, 0 none
    DWORD dwIndex;     // the object asked for: 0, 1, 2, ...
    DWORD dwKind;      // 1 only asking whether it is acceptable, 0 loading
    HWND hTarget;      // the asking target
};

extern "C" {

// Registers a window: its flags, drag id, the drag ids it takes drops from
// (none: any) and the cursor shown while nothing else is answered. FALSE
// for a window that does not exist.
BOOL dragRegister(HWND window, DWORD flags, DWORD id, const DWORD* accepted, int count, HCURSOR cursor);
BOOL dragUnregister(HWND window);
// Sends a drag message to a registered window and returns its answer.
// Message 0 asks a source which item it drags: the item number of its
// first object (0x605, index 0), 0 when none.
LRESULT dragRequest(HWND window, UINT message, LPARAM record);
DWORD dragGetID(HWND window);
DWORD dragGetProps(HWND window);
// The window a drag started from, while one runs (null otherwise).
HWND dragGetSource(void);
// TRUE when the running (or last) drag is made with the left button, FALSE
// with the right one.
BOOL dragLeftButton(void);

}  // extern "C"

// Reads object `index` of a drag source for a target (kind 1: asking only
// whether it is acceptable, 0: loading); false when it has no such object.
inline bool dragReadItem(HWND source, HWND target, DWORD index, DWORD kind, tagDRAGITEM& item) {
    item = tagDRAGITEM{};
    item.dwIndex = index;
    item.dwKind = kind;
    item.hTarget = target;
    return dragRequest(source, WM_DRAGREQUEST, reinterpret_cast<LPARAM>(&item)) != 0;
}
