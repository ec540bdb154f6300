// Activating and arranging document windows, and the base procedure of
// the document windows.
#include <afx/winapp.h>

#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace {

BOOL sysCommand(HWND window, WPARAM command) {
    DWORD subDoc = 0;
    resolveActiveWindow(window, subDoc);
    if (!::IsWindow(window)) return FALSE;
    ::SendMessage(window, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

}  // namespace

extern "C" {

BOOL docSetActive(HWND window, DWORD subDoc) {
    if (!window) return docSetActiveType(DOCTYPE_VIEWPORT);
    HWND client = mdiClient();
    if (!client || !::IsWindow(window)) return FALSE;
    ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    if (subDoc) docSetActiveSubDoc(window, subDoc);
    return TRUE;
}

BOOL docSetActiveSubDoc(HWND window, DWORD subDoc) {
    if (!subDoc) return TRUE;
    if (!window) window = docGetActive(nullptr);
    CZylMDI* mdi = zylMdiFromHandle(window);
    return mdi ? mdi->SetActiveSubDoc(subDoc) : FALSE;
}

HWND docActivate(const char* text, WORD type, DWORD* subDoc) {
    HWND window = docFindWindow(text, type, subDoc);
    if (window) docSetActive(window, subDoc ? *subDoc : 0);
    return window;
}

BOOL docSetActiveType(WORD type) {
    HWND window = type == DOCTYPE_VIEWPORT ? docGetActiveImage() : docGetFirstWindow(type);
    return window ? docSetActive(window, 0) : FALSE;
}

BOOL docNext(HWND window) { return sysCommand(window, SC_NEXTWINDOW); }
BOOL docPrevious(HWND window) { return sysCommand(window, SC_PREVWINDOW); }
BOOL docMinimize(HWND window) { return sysCommand(window, SC_MINIMIZE); }
BOOL docRestore(HWND window) { return sysCommand(window, SC_RESTORE); }

BOOL docMaximize(HWND window) {
    DWORD subDoc = 0;
    resolveActiveWindow(window, subDoc);
    if (!::IsWindow(window) || ::IsZoomed(window)) return FALSE;
    return sysCommand(window, SC_MAXIMIZE);
}

LRESULT docCallBaseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message, creation and the last one included, reaches the
    // window's framework procedure: that is where the window makes its
    // views and where its object is freed.
    CZylMDI* mdi = zylMdiFromHandle(window);
    return mdi ? mdi->CallBaseWindowProc(message, wParam, lParam) : ::DefMDIChildProc(window, message, wParam, lParam);
}

}  // extern "C"
