#include "viewport_documents.h"

#include <multiview/multiview.h>
#include <zylpal/palette.h>

namespace host {

bool startViewports() {
    palInitPalette();
    if (!mvpInitDLL(0, 0, 0)) return false;
    return mvpNewDocument() != nullptr;
}

void endViewports() {
    mvpExitDLL();
    palExitPalette();
}

}  // namespace host
