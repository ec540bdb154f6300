/*
 * Opens an image path by loading it into a buffer and answering the document of the window that
 * shows buffers. That window is looked up first, so nothing loads when there is nowhere to show
 * it. A given buffer number is loaded in place and only repainted; otherwise a free buffer is
 * filled and brought forward. Failures end in one stop box that reads the stored file problem, so
 * that text must be set before.
 */
#include "image_documents.h"

#include "afx/mdi.h"
#include "base_module.h"
#include "kpx/buffers.h"
#include "kpx/views.h"
#include "resource.h"
#include "zylbase/documents.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylutil/messages.h"

namespace zylbase {

namespace {

// The viewport window, from the viewport library (loaded by name): without
// it there is no window that shows image buffers.
CMDIChildWnd* viewportWindow() {
    HMODULE viewports = ::GetModuleHandle("multiview");
    auto windowOf = viewports ? reinterpret_cast<HWND (*)()>(::GetProcAddress(viewports, "mvpGetMDIWindow")) : nullptr;
    HWND window = windowOf ? windowOf() : nullptr;
    // FromHandlePermanent finds only a window that already has an MFC object in the permanent map,
    // and the downcast gives null for one of another class.
    return window ? DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(window)) : nullptr;
}

CDocument* refuse(LPCSTR path) {
    utlWarning(baseInstance(), nullptr, IDS_IMAGE_NOT_OPENED, MB_OK | MB_ICONSTOP, path, imgGetFileProblem());
    return nullptr;
}

// A new image comes forward in the focused viewport, fitted to it.
void showNewImage(CMDIChildWnd* window, WORD buffer) {
    if (window->IsIconic()) window->MDIRestore();
    window->MDIActivate();
    imgSetDisplay(buffer);
    if (const int view = viewGetFocus()) viewSetProp(view, KPX_VIEW_AUTOMATIC_ZOOM, 1);
    bmpInvalidateView(buffer, KPX_INVALIDATE_ALL, 0);
    bmpUpdateView(buffer);
}

}  // namespace

CDocument* openImageDocument(LPCSTR path, DWORD subDoc) {
    CMDIChildWnd* window = viewportWindow();
    if (!window) {
        imgSetFileProblem("there is no image window");
        return refuse(path);
    }
    // Numbers outside this range go on to the free-buffer path, so the casts to WORD cut nothing
    // off.
    if (subDoc >= 1 && subDoc < KPX_NO_BUFFER) {
        if (!imgLoadTitled(WORD(subDoc), path)) return refuse(path);
        bmpUpdateView(WORD(subDoc));
        return window->GetActiveDocument();
    }
    const WORD buffer = imgLoadIntoFreeBuffer(path);
    if (buffer == KPX_NO_BUFFER) return refuse(path);
    showNewImage(window, buffer);
    menuAddToRecentFileList(path, 0);
    return window->GetActiveDocument();
}

}  // namespace zylbase
