#include "viewport_documents.h"

#include <multiview/multiview.h>
#include <zylpal/palette.h>

namespace host {

bool startViewports() {
    palInitPalette();
    return mvpInitDLL(0, 0, 0) != FALSE && mvpNewDocument() != nullptr;
}

bool openViewportWindow() {
    return mvpGetMDIWindow() != nullptr || mvpNewDocument() != nullptr;
}

void endViewports() {
    mvpExitDLL();
    palExitPalette();
}

}  // namespace host
