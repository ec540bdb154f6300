// Files dropped from outside: a window that accepts files gets WM_DROPFILES
// with a drop handle listing them.
#include "user/user_internal.h"

#include <cstring>

// Allocated by winDropFiles and owned by the receiver of WM_DROPFILES once posted; DragFinish
// frees it. `point` is in the client coordinates of the window that accepted the drop.
struct HDROP__ {
    std::vector<std::string> files;
    POINT point;
};

using namespace orv_user;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    Window* w = fromHandle(hwnd);
    if (!w) return;
    w->acceptFiles = accept != FALSE;
    if (accept)
        w->exStyle |= WS_EX_ACCEPTFILES;
    else
        w->exStyle &= ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
}

// Index 0xFFFFFFFF asks for the number of files, and a null `file` for the length of the name
// without its terminator.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size) {
    if (!drop) return 0;
    if (index == 0xFFFFFFFF) return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size()) return 0;
    const std::string& name = drop->files[index];
    if (!file) return static_cast<UINT>(name.size());
    return static_cast<UINT>(copyText(name, file, static_cast<int>(size)));
}
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) { return DragQueryFile(drop, index, file, size); }

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
    if (!drop || !point) return FALSE;
    *point = drop->point;
    return TRUE;
}

void DragFinish(HDROP drop) { delete drop; }

BOOL winDropFiles(HWND hwnd, const char* const* paths, UINT count, POINT clientPoint) {
    // The drop goes to the window or its nearest ancestor that accepts files.
    Window* w = fromHandle(hwnd);
    // Each step up converts the point through the screen into the parent's client coordinates, so
    // it fits whichever window finally accepts.
    while (w && !w->acceptFiles) {
        if (!w->parent) break;
        POINT p = clientPoint;
        ClientToScreen(w->handle, &p);
        ScreenToClient(w->parent->handle, &p);
        clientPoint = p;
        w = w->parent;
    }
    if (!w || !w->acceptFiles || !paths || count == 0) return FALSE;
    auto* drop = new HDROP__;
    for (UINT i = 0; i < count; ++i) drop->files.emplace_back(paths[i]);
    drop->point = clientPoint;
    // If posting fails, no window will ever call DragFinish, so the handle is freed here.
    if (!PostMessage(w->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        delete drop;
        return FALSE;
    }
    return TRUE;
}
