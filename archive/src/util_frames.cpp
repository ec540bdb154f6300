#include <afx/view.h>

#include "document.h"
#include "main_window.h"
#include "util.h"

CArcMainMDI* CArcUtil::GetActiveFrame() {
    CArcMainMDI* frame = arcGetArchiveFrame();
    return frame && ::IsWindow(frame->m_hWnd) ? frame : nullptr;
}

CArcDoc* CArcUtil::GetValidActiveDoc() {
    // An archive open without a window (a macro run without the workbench)
    // is valid as long as it is open; one shown in a window only while
    // that window exists.
    if (arcGetArchiveFrame() && !GetActiveFrame()) return nullptr;
    return GetActiveDoc();
}

CWnd* CArcUtil::GetDocFrame(CArcDoc* doc) {
    if (!doc) return nullptr;
    for (POSITION at = doc->GetFirstViewPosition(); at;)
        if (CWnd* parent = doc->GetNextView(at)->GetParent()) return parent;
    return nullptr;
}
