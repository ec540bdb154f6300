// The viewport window's document: no data of its own; its documents are
// image buffers, the window's sub-documents.
#include "mvp_internal.h"

#include <kpx/buffers.h>
#include <zylmain/documents.h>

IMPLEMENT_DYNCREATE(CMvpDoc, CDocument)

BEGIN_MESSAGE_MAP(CMvpDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, &CMvpDoc::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CMvpDoc::OnFileSaveAs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CMvpDoc::OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, &CMvpDoc::OnUpdateFileSave)
END_MESSAGE_MAP()

namespace mvp {

namespace {

HWND frameOf(CDocument* document) {
    POSITION pos = document->GetFirstViewPosition();
    CFrameWnd* frame = pos ? document->GetNextView(pos)->GetParentFrame() : nullptr;
    return frame ? frame->m_hWnd : nullptr;
}

}  // namespace

}  // namespace mvp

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

void CMvpDoc::OnFileSave() { docSave(mvp::frameOf(this), FALSE, 0); }

void CMvpDoc::OnFileSaveAs() { docSave(mvp::frameOf(this), TRUE, 0); }

void CMvpDoc::OnUpdateFileSave(CCmdUI* cmdUI) {
    HWND frame = mvp::frameOf(this);
    cmdUI->Enable(frame && bmpGetType(WORD(docGetActiveSubDoc(frame))) != 0);
}
