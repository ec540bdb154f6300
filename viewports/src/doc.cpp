// The viewport window's document: no data of its own.
#include "mvp_internal.h"

IMPLEMENT_DYNCREATE(CMvpDoc, CDocument)

BOOL CMvpDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    if (CMvpView* view = mvp::view()) view->UpdateTitle(-1);
    return TRUE;
}

void CMvpDoc::OnCloseDocument() {
    // Closing the window only minimises it (CMvpWnd::OnClose); what asks
    // the document itself to close is the application closing all its
    // documents at exit, which goes on until none is left: it closes.
    CDocument::OnCloseDocument();
}
