#include "image_documents.h"

#include "afx/frame.h"
#include "kpx/buffers.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"

namespace zylbase {

CDocument* openImageDocument(LPCSTR path, DWORD subDoc) {
    // The viewport library is loaded by name: without it there is no
    // window that shows image buffers.
    HMODULE viewports = ::GetModuleHandle("multiview");
    auto windowOf = viewports ? reinterpret_cast<HWND (*)()>(::GetProcAddress(viewports, "mvpGetMDIWindow")) : nullptr;
    HWND window = windowOf ? windowOf() : nullptr;
    auto* frame = window ? DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(window)) : nullptr;
    if (!frame) return nullptr;
    if (subDoc >= 1 && subDoc < KPX_NO_BUFFER) {
        if (!imgLoadTitled(WORD(subDoc), path)) return nullptr;
    } else {
        // A new image is shown at once.
        const WORD buffer = imgLoadIntoFreeBuffer(path);
        if (buffer == KPX_NO_BUFFER) return nullptr;
        opSetDisplay(buffer);
    }
    return frame->GetActiveDocument();
}

}  // namespace zylbase
