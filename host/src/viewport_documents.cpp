#include "viewport_documents.h"

#include <multiview/multiview.h>
#include <zylmain/documents.h>
#include <zylpal/palette.h>

namespace host {
namespace {

// A changed image is asked about (saved or not); FALSE stops the walk when
// the user cancels.
BOOL askAboutImage(HWND window, DWORD buffer, LPARAM goOn) {
    if (!docIsModified(window, buffer) || docSaveModified(window, buffer)) return TRUE;
    *reinterpret_cast<bool*>(goOn) = false;
    return FALSE;
}

}  // namespace

bool startViewports() {
    palInitPalette();
    return mvpInitDLL(0, 0, 0) != FALSE && mvpNewDocument() != nullptr;
}

bool openViewportWindow() {
    return mvpGetMDIWindow() != nullptr || mvpNewDocument() != nullptr;
}

bool askAboutChangedImages() {
    bool goOn = true;
    docEnum(&askAboutImage, reinterpret_cast<LPARAM>(&goOn), DOCTYPE_VIEWPORT, DOCENUM_SUBDOCS);
    return goOn;
}

void endViewports() {
    mvpExitDLL();
    palExitPalette();
}

}  // namespace host
