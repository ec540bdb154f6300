/*
 * Moves images between the buffers and the clipboard as DIBs. Copying keeps a DIB here and only
 * announces the format; OnRenderImageFormat hands over the data when it is asked for. Pasting
 * takes its own copy of the clipboard's DIB, loads it into a buffer and makes that buffer active.
 */
#include "zylbase/image_clipboard.h"

#include <kpx/dib.h>

#include "base_module.h"
#include "manager_link.h"
#include "resource.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_properties.h"

namespace {


// The image as it was copied; the clipboard asks for it when someone pastes.
HGLOBAL g_copied = nullptr;

// The clipboard's image as a DIB of our own, or null.
HGLOBAL clipboardDib() {
    if (!::OpenClipboard(nullptr)) return nullptr;
    HGLOBAL copy = nullptr;
    // The clipboard owns this handle, so it is copied before the clipboard closes.
    if (auto dib = static_cast<HGLOBAL>(::GetClipboardData(CF_DIB))) copy = dibCopyHandle(dib);
    ::CloseClipboard();
    return copy;
}

bool refusedAsProtected(WORD buffer) {
    if (!imgGetProtection(buffer)) return false;
    using Warning = int (*)(HWND, WORD, WORD);
    // The warning is shown only if the manager offers it; the refusal stands either way.
    if (auto warn = zylbase_image_events::managerFunction<Warning>("tbIsProtectedWarning"))
        warn(::GetActiveWindow(), 1, buffer);
    return true;
}

}  // namespace

extern "C" BOOL imgCopyToClipboard(HWND owner, WORD buffer) {
    // Made before the clipboard is opened, so a failure leaves its contents alone.
    HGLOBAL image = imgIsEmpty(buffer) ? nullptr : bmpToDIB(buffer);
    if (!image) return FALSE;
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(image);
        return FALSE;
    }
    ::EmptyClipboard();
    if (g_copied) ::GlobalFree(g_copied);
    // Kept until the next copy replaces it.
    g_copied = image;
    ::SetClipboardData(CF_DIB, nullptr);
    ::CloseClipboard();
    return TRUE;
}

extern "C" BOOL OnRenderImageFormat(UINT format) {
    if (format != CF_DIB || !g_copied) return FALSE;
    // The system owns what SetClipboardData takes; handing over a copy leaves g_copied for later
    // requests.
    HGLOBAL copy = dibCopyHandle(g_copied);
    return copy && ::SetClipboardData(CF_DIB, copy) ? TRUE : FALSE;
}

extern "C" BOOL imgIsClipboardImage(void) { return ::IsClipboardFormatAvailable(CF_DIB); }

extern "C" WORD imgPasteFromClipboard(WORD buffer) {
    // KPX_NO_BUFFER as the target asks for the first free buffer.
    if (buffer == KPX_NO_BUFFER) buffer = imgGetFirstFree();
    if (buffer == KPX_NO_BUFFER || refusedAsProtected(buffer)) return KPX_NO_BUFFER;
    HGLOBAL dib = clipboardDib();
    const bool taken = dib && bmpFromDIB(buffer, dib, 0);
    if (dib) ::GlobalFree(dib);
    if (!taken) return KPX_NO_BUFFER;
    char title[64] = "";
    ::LoadString(zylbase::baseInstance(), IDS_CLIPBOARD_TITLE, title, sizeof title);
    // A pasted image belongs to no file, so it gets an empty file name and a title from the
    // resources.
    imgSetFileName(buffer, "");
    imgSetPropStr(buffer, IMGPROP_TITLE, title);
    imgSetPropWord(buffer, IMGPROP_MODIFIED, 1);
    // Raised once the properties are set, so that listeners read the new ones.
    imgRaiseChanged(buffer, IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    zylbase_image_events::setActive(buffer);
    return buffer;
}
