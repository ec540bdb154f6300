#pragma once
// What the document functions and the document window base share among
// themselves and do not export.
#include <windows.h>

class CFrameWnd;
class CZylMDI;

namespace zylmain {

// The MDI client of the main frame; null without a main frame or a live
// MDI client.
HWND mdiClient();
// The MDI client's current size; FALSE (and 0 × 0) without one.
BOOL mdiClientSize(SIZE* size);

// The CZylMDI object of a live window; null for any other window.
CZylMDI* zylMdiFromHandle(HWND window);
// The frame object of a live window that is a frame; null otherwise.
CFrameWnd* frameFromHandle(HWND window);
// Whether the window is gone, or its handle names another object now (the
// object may be deleted: only its address is compared).
bool windowGone(HWND window, const void* object);
// Whether a window asked to close did: it is gone or it hid itself.
bool windowClosed(HWND window, const void* object);
// A null window stands for the active document window, and the
// sub-document then becomes that window's active sub-document.
void resolveActiveWindow(HWND& window, DWORD& subDoc);

// Saving a frame's active document: 0 nothing done (saving not allowed,
// no frame or no document), 1 saved, 2 not saved.
DWORD frameSave(CFrameWnd* frame, BOOL saveAs);
// Asking a frame's active document to save its changes: nonzero when
// closing may go on.
BOOL frameSaveModified(CFrameWnd* frame, HWND window, DWORD subDoc);

// Whether new windows take and closing windows give back the initial
// rectangles of their types.
bool initialRectsRestored();

// One record of the store of initial rectangles: the rectangle in MDI
// client coordinates and the size of the client area it was taken in.
struct InitialRect {
    DWORD type;
    RECT rect;
    SIZE clientSize;
};
// The record of a type; null when the type has none.
const InitialRect* findInitialRect(DWORD type);
// Replaces the record of the type, or appends one.
void storeInitialRect(const InitialRect& record);
// FALSE when the type had no record.
BOOL removeInitialRect(DWORD type);
void clearInitialRects();

}  // namespace zylmain
