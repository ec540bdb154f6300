// The viewport window's document: no data of its own.
#include "mvp_internal.h"

IMPLEMENT_DYNCREATE(CMvpDoc, CDocument)

BOOL CMvpDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    if (CMvpView* view = mvp::view()) view->UpdateTitle(-1);
    return TRUE;
}

void CMvpDoc::OnCloseDocument() {
    // The window never closes while its grid exists (closing minimises it).
    POSITION pos = GetFirstViewPosition();
    if (pos != nullptr && GetNextView(pos) != nullptr) return;
    CDocument::OnCloseDocument();
}
