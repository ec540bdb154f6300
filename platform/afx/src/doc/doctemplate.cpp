/*
 * Creates documents with their frames and views from runtime classes, and keeps track of the
 * documents made. CreateDocumentAndFrame builds the document first and passes it to the frame in a
 * CCreateContext, through which new views can attach to it; OpenDocumentFile then fills the
 * document and runs the initial update. CMultiDocTemplate holds a list and makes a new document
 * for each open, while CSingleDocTemplate holds one pointer and reuses its document. Both
 * constructors call LoadTemplate, which reads the newline-separated string that GetDocString
 * splits.
 */
#include "afx/doctemplate.h"

#include "afx/document.h"
#include "afx/extension.h"
#include "afx/frame.h"
#include "afx/mdi.h"
#include "afx/view.h"
#include "afx/winapp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {
bool samePath(const CString& a, LPCSTR b) { return !a.IsEmpty() && a == b; }
}  // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(nIDResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) {
        HINSTANCE previous = AfxGetResourceHandle();
        // The module found for the string is made current just for LoadString; without the
        // restore, later resource loads would go to it as well.
        AfxSetResourceHandle(AfxFindStringResourceHandle(m_nIDResource));
        m_strDocStrings.LoadString(m_nIDResource);
        AfxSetResourceHandle(previous);
    }
}

// Skips index newlines and returns the text up to the next one or the end. With "a\nb\nc" and
// index 1, the newline at 1 moves start to 2, the next is at 3, and Mid(2, 1) gives "b". A missing
// or empty field gives FALSE and leaves value empty.
BOOL CDocTemplate::GetDocString(CString& value, DocStringIndex index) const {
    value.Empty();
    const CString& all = m_strDocStrings;
    int start = 0;
    for (int i = 0; i < int(index); ++i) {
        int newline = all.Find('\n', start);
        if (newline < 0) return FALSE;
        start = newline + 1;
    }
    int end = all.Find('\n', start);
    value = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
    return !value.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc) { doc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!object || !object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object;
        return nullptr;
    }
    auto* doc = static_cast<CDocument*>(object);
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!object || !object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(object);
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    if (frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
        auto* child = static_cast<CMDIChildWnd*>(frame);
        // Child frames share the template's menu and accelerator handles, which
        // CMultiDocTemplate's destructor frees, so they are valid only as long as the template.
        child->m_hMenuShared = m_hMenuShared;
        if (m_hAccelTable) child->m_hAccelTable = m_hAccelTable;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    frame->InitialUpdateFrame(doc, makeVisible);
}

// Ranks the template for a path: an open document comes before a matching extension, and anything
// else is still yesAttemptForeign, so a file with an unknown extension can be opened too. match is
// set only with yesAlreadyOpen.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR pathName, CDocument*& match) {
    match = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (samePath(doc->GetPathName(), pathName)) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        // One or more ";"-separated extensions such as ".tif;.tiff".
        CString path(pathName);
        int dot = path.ReverseFind('.');
        CString fileExt = dot >= 0 ? path.Mid(dot) : CString();
        // For ".TIFF" against "*.tif;.tiff", the first piece loses its star and fails as ".tif";
        // start becomes 6 and ".tiff" matches regardless of case. Empty pieces are skipped, so a
        // trailing semicolon cannot match a file without an extension.
        for (int start = 0; start <= ext.GetLength();) {
            int end = ext.Find(';', start);
            CString one = end < 0 ? ext.Mid(start) : ext.Mid(start, end - start);
            if (one.Left(1) == "*") one = one.Mid(1);
            if (!one.IsEmpty() && fileExt.CompareNoCase(one) == 0) return yesAttemptNative;
            if (end < 0) break;
            start = end + 1;
        }
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Each pass starts again from the first position, because closing takes the document out of
    // the template and would leave a saved position stale.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* doc = GetNextDoc(pos);
        // Read before closing, since OnCloseDocument deletes an auto-delete document and doc may
        // not be touched after that.
        BOOL autoDelete = doc->m_bAutoDelete;
        doc->OnCloseDocument();
        if (!autoDelete) RemoveDocument(doc);  // kept alive by its owner, but no longer ours
    }
}

void CDocTemplate::OnIdle() {}

// ---- many documents ---------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(nIDResource, docClass, frameClass, viewClass) {
    LoadTemplate();
}

// Deleting a document runs its destructor, which calls RemoveDocument and so takes it off the
// list; that is what ends the loop.
CMultiDocTemplate::~CMultiDocTemplate() {
    while (!m_docList.IsEmpty()) delete static_cast<CDocument*>(m_docList.GetHead());
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    LPCSTR name = MAKEINTRESOURCE(m_nIDResource);
    // Handles already loaded are kept, so a repeated call does not leak them. FindResource is
    // asked first because a template may have no menu or accelerators.
    if (!m_hMenuShared) {
        HINSTANCE module = AfxFindResourceHandle(name, RT_MENU);
        if (::FindResource(module, name, RT_MENU)) m_hMenuShared = ::LoadMenu(module, name);
    }
    if (!m_hAccelTable) {
        HINSTANCE module = AfxFindResourceHandle(name, RT_ACCELERATOR);
        if (::FindResource(module, name, RT_ACCELERATOR)) m_hAccelTable = ::LoadAccelerators(module, name);
    }
}

void CMultiDocTemplate::AddDocument(CDocument* doc) {
    CDocTemplate::AddDocument(doc);
    m_docList.AddTail(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    if (POSITION pos = m_docList.Find(doc)) m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    // The counter is raised before use, so the first untitled document is numbered 1, as in
    // "Untitled1".
    name.AppendFormat("%u", ++m_nUntitledCount);
    doc->SetTitle(name);
}

CFrameWnd* CDocTemplate::CreateDocumentAndFrame(CDocument*& doc) {
    doc = CreateNewDocument();
    if (!doc) return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    // If the frame is destroyed half-built, its view leaves the document, and OnChangedViewList
    // would delete an auto-delete document that is still needed here. With the flag off, the
    // explicit delete below is the only one.
    doc->m_bAutoDelete = FALSE;  // the frame must not delete it if it fails
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        doc = nullptr;
    }
    return frame;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL makeVisible) {
    CDocument* doc = nullptr;
    CFrameWnd* frame = CreateDocumentAndFrame(doc);
    if (!frame) return nullptr;
    if (!pathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(pathName)) {
            frame->DestroyWindow();  // closes (and deletes) the document with its last view
            return nullptr;
        }
        doc->SetPathName(pathName);
    }
    // Runs last so that the views' first update sees the loaded contents.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

// ---- one document -------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(nIDResource, docClass, frameClass, viewClass) {
    LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate() { delete m_pOnlyDoc; }

void CSingleDocTemplate::AddDocument(CDocument* doc) {
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

// Lets the base class walk one document like a list: BEFORE_START_POSITION stands for the only
// element, and GetNextDoc sets the position to null after returning it, which ends the loops.
POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const {
    CDocument* doc = pos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    pos = nullptr;
    return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    doc->SetTitle(name);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL makeVisible) {
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // Reuse the document: it must agree to give up its contents.
        if (!doc->SaveModified()) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        // A document without a view gives a null frame; the load still runs, and the initial
        // update below is skipped.
        frame = pos ? doc->GetNextView(pos)->GetParentFrame() : nullptr;
    } else {
        frame = CreateDocumentAndFrame(doc);
        if (!frame) return nullptr;
        created = true;
    }
    if (!pathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (created) frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // Loading marks the document modified until it is done, so a
        // failure shows whether the old contents were touched.
        BOOL wasModified = doc->IsModified();
        // Cleared so that a set flag after a failure can only come from the load itself:
        // CDocument::OnOpenDocument raises it once the file is open and the old contents are
        // dropped.
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(pathName)) {
            if (created) {
                frame->DestroyWindow();
            } else if (!doc->IsModified()) {
                // The file did not open and the contents are intact, so the flag cleared above
                // gets its old value back.
                doc->SetModifiedFlag(wasModified);
            } else {
                // The old contents are gone: an empty, untitled document
                // takes their place, so no save can write it over their file.
                SetDefaultTitle(doc);
                if (doc->OnNewDocument()) doc->UpdateAllViews(nullptr);
            }
            return nullptr;
        }
        doc->SetPathName(pathName);
    }
    CWinApp* app = AfxGetApp();
    if (created && app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    if (frame) InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
