// Document templates of the modules: no menus or accelerators of their own
// (the host owns all menus), and a template that keeps its type to one
// document.
#include <afx/document.h>
#include <afx/view.h>

#include "zylmain/zylmdi.h"

IMPLEMENT_DYNAMIC(CZylDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNAMIC(CSnglDocTemplate, CMultiDocTemplate)

namespace {

// What the multi-document template loaded besides the document strings.
void dropMenuAndAccelerators(CMultiDocTemplate* docTemplate) {
    if (docTemplate->m_hMenuShared) ::DestroyMenu(docTemplate->m_hMenuShared);
    docTemplate->m_hMenuShared = nullptr;
    if (docTemplate->m_hAccelTable) ::DestroyAcceleratorTable(docTemplate->m_hAccelTable);
    docTemplate->m_hAccelTable = nullptr;
}

}  // namespace

// ---- CZylDocTemplate ----------------------------------------------------------

CZylDocTemplate::CZylDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                 const CRuntimeClass* viewClass)
    : CMultiDocTemplate(nIDResource, docClass, frameClass, viewClass) {
    dropMenuAndAccelerators(this);
}

CZylDocTemplate::~CZylDocTemplate() = default;

void CZylDocTemplate::LoadTemplate() { CDocTemplate::LoadTemplate(); }

// ---- CSnglDocTemplate ---------------------------------------------------------

CSnglDocTemplate::CSnglDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                   const CRuntimeClass* viewClass, CDocument** slot)
    : CMultiDocTemplate(nIDResource, docClass, frameClass, viewClass), m_ppDocument(slot) {
    dropMenuAndAccelerators(this);
}

CSnglDocTemplate::~CSnglDocTemplate() = default;

void CSnglDocTemplate::LoadTemplate() { CDocTemplate::LoadTemplate(); }

CDocument* CSnglDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL makeVisible) {
    if (!m_ppDocument) return nullptr;
    if (!*m_ppDocument) {
        *m_ppDocument = CMultiDocTemplate::OpenDocumentFile(pathName, makeVisible);
        return *m_ppDocument;
    }
    // The one document takes the new contents, if it agrees to give up its own.
    CDocument* doc = *m_ppDocument;
    if (!doc->SaveModified()) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame) return nullptr;
    if (!pathName) {
        SetDefaultTitle(doc);
        if (!makeVisible) doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) return nullptr;
    } else {
        doc->BeginWaitCursor();
        BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(pathName)) {
            // Untouched contents keep their state; spoilt ones make way for an empty document.
            if (!doc->IsModified()) {
                doc->SetModifiedFlag(wasModified);
            } else {
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            doc->EndWaitCursor();
            return nullptr;
        }
        doc->SetPathName(pathName);
        doc->EndWaitCursor();
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
