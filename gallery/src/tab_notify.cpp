// The notify callback of the manager's image buffer tabs: pictures, tool-tip
// texts, empty and protection questions for image buffers; everything else
// goes on to the window registered with tbRegister.
#include <cstdio>
#include <cstring>

#include <afx/wnd.h>

#include "kpx/buffers.h"
#include "kpx/camera.h"
#include "kpx/views.h"
#include "tab_window.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylgal/minipic.h"
#include "zylgal/requests.h"

namespace zylgal {

namespace {

// 0xFFFF stands for no live buffer; the selection loops use the same value as their end mark.
WORD liveBuffer() { return camGetAcquisitionStatus() ? viewGetImage(viewGetFocus()) : 0xFFFF; }

bool lockedBuffer(WORD buffer, WORD live) { return imgGetProtection(buffer) || buffer == live; }

// The dragged buffer, or every selected buffer when it is one of them.
DWORD draggedProtected(WORD buffer) {
    const WORD live = liveBuffer();
    // An unselected buffer is judged alone, even if others are selected.
    if (!imgGetSelection(buffer)) return lockedBuffer(buffer, live) ? 1 : 0;
    for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b))
        if (lockedBuffer(b, live)) return 1;
    return 0;
}

void sizeText(WORD buffer, char* text, size_t size) {
    const int type = bmpGetType(buffer);
    WORD w = 0, h = 0;
    // The low word of the result is taken as the channel count: a 640 x 480 buffer with 3 channels
    // gives "640 x 480 x 24". Types 1280 and 2048 end in a fixed 1 and 32 instead, and type 0
    // gives an empty text.
    const int channels = type ? bmpGetDimension(buffer, &w, &h) & 0xFFFF : 0;
    if (type == 0)
        text[0] = 0;
    else if (type == 1280)
        std::snprintf(text, size, "%d x %d x 1", w, h);
    else if (type == 2048)
        std::snprintf(text, size, "%d x %d x 32", w, h);
    else
        std::snprintf(text, size, "%d x %d x %d", w, h, 8 * channels);
}

// Without a registered window the sender gets 0 as its answer.
LRESULT forward(UINT code, LPARAM value) {
    HWND target = tbGetRegisteredWnd();
    return target ? ::SendMessage(target, WM_TBNOTIFY, code, value) : 0;
}

}  // namespace

LRESULT CALLBACK imageTabNotify(HWND window, UINT message, WPARAM code, LPARAM value) {
    // Requests go back to the tab's own window, or answer 0 once that window is gone.
    if (message == WM_TBREQUEST) return ::IsWindow(window) ? ::SendMessage(window, message, code, value) : 0;
    if (message != WM_TBNOTIFY) return 0;
    switch (code) {
    case TBN_MINIPIC: {
        auto* r = reinterpret_cast<tagTBMINIPIC*>(value);
        // The record brings the wanted size in and takes the size left by utlCreateMiniPic out;
        // the int copies are there for its pointers.
        int w = static_cast<int>(r->dwWidth), h = static_cast<int>(r->dwHeight);
        r->pPicture = utlCreateMiniPic(CWnd::FromHandle(r->hSender), r->wItem, &w, &h);
        r->dwWidth = static_cast<DWORD>(w);
        r->dwHeight = static_cast<DWORD>(h);
        return 0;
    }
    case 25: {
        auto* r = reinterpret_cast<tagTBREQUEST*>(value);
        // Other item types leave dwResult as the sender set it.
        if (r->wType == TBTYPE_IMAGE) r->dwResult = bmpGetType(r->wItem) == 0 ? 1 : 0;
        return 0;
    }
    case TBN_LABELTIP:
    case TBN_PICTURETIP: {
        auto* r = reinterpret_cast<tagTBTIPTEXT*>(value);
        if (!r->pszText || r->dwSize == 0) return 0;
        if (code == TBN_LABELTIP)
            imgGetPropStr(r->wItem, 1, r->pszText, static_cast<int>(r->dwSize));
        else
            sizeText(r->wItem, r->pszText, r->dwSize);
        return 0;
    }
    case TBN_PROTECTED: {
        auto* r = reinterpret_cast<tagTBREQUEST*>(value);
        r->dwResult = draggedProtected(r->wItem);
        return 0;
    }
    case TBN_SHOWINFO:
        // Posted, so the sender does not wait; value may be read after this call has returned and
        // must not point to the sender's local data.
        if (HWND target = tbGetRegisteredWnd()) ::PostMessage(target, WM_TBNOTIFY, TBN_SHOWINFO, value);
        return 0;
    case TBN_CLEARMULTISEL: imgDeleteMultiSel(); return 0;
    default: return forward(static_cast<UINT>(code), value);
    }
}

}  // namespace zylgal
