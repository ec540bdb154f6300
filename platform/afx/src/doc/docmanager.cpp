/*
 * Keeps the application's list of document templates and answers application-wide requests by
 * walking it: counting, opening, saving, closing and idling all end in calls on the individual
 * templates. Opening asks the templates how well they match a path, then hands the file to the
 * best one or brings forward the document that already has it. The file dialog belongs to the
 * application object, so File Open goes out through CWinApp and not straight to OpenDocumentFile
 * here.
 */
#include "afx/docmanager.h"

#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/frame.h"
#include "afx/view.h"
#include "afx/winapp.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::~CDocManager() {
    // Templates without m_bAutoDelete are only dropped from the list; whoever made them must
    // delete them.
    while (!m_templateList.IsEmpty()) {
        auto* docTemplate = static_cast<CDocTemplate*>(m_templateList.RemoveHead());
        if (docTemplate->m_bAutoDelete) delete docTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate) {
    // A template is listed once at most; a second entry would make the destructor delete it twice.
    if (!m_templateList.Find(docTemplate)) m_templateList.AddTail(docTemplate);
}

BOOL CDocManager::RemoveDocTemplate(CDocTemplate* docTemplate) {
    POSITION pos = m_templateList.Find(docTemplate);
    if (!pos) return FALSE;
    m_templateList.RemoveAt(pos);
    return TRUE;
}

int CDocManager::GetDocumentCount() {
    int count = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = docTemplate->GetFirstDocPosition(); docPos;) {
            docTemplate->GetNextDoc(docPos);
            ++count;
        }
    }
    return count;
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR fileName) {
    if (!fileName || !*fileName) return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        CDocTemplate::Confidence confidence = docTemplate->MatchDocType(fileName, match);
        // Strictly greater, so of several templates with equal confidence the one added first
        // wins. match is taken together with its template, so open is set only when the winner
        // found the document open.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate;
            open = match;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen) break;
    }
    if (open) {
        // Already open: bring its first frame forward.
        POSITION pos = open->GetFirstViewPosition();
        if (pos) {
            CView* view = open->GetNextView(pos);
            if (CFrameWnd* frame = view->GetParentFrame()) frame->ActivateFrame();
        }
        return open;
    }
    return best ? best->OpenDocumentFile(fileName) : nullptr;
}

BOOL CDocManager::SaveAllModified() {
    // The first refusal, such as Cancel in a document's prompt, ends the walk; documents already
    // saved by then stay saved.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession) {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) GetNextDocTemplate(pos)->CloseAllDocuments(endSession);
}

void CDocManager::OnFileNew() {
    // With several templates the first one serves: no type chooser here.
    POSITION pos = GetFirstDocTemplatePosition();
    if (pos) GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
    CString fileName;
    if (!DoPromptFileName(fileName, 0, 0, TRUE, nullptr)) return;
    if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(fileName);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                   CDocTemplate* docTemplate) {
    CWinApp* app = AfxGetApp();
    return app && app->DoPromptFileName(fileName, titleId, flags, openFileDialog, docTemplate);
}

void CDocManager::OnIdle() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) GetNextDocTemplate(pos)->OnIdle();
}
