/*
 * Holds a document's path, title, modified flag and list of views, and carries it through
 * creation, loading, saving and closing. Views join and leave through AddView and RemoveView, and
 * both end in OnChangedViewList, where losing the last view closes an auto-delete document.
 * Loading and saving go through Serialize on a CArchive, with SaveModified as the gate to pass
 * before contents or frames are given up. Commands the document does not handle go on to its
 * template.
 */
#include "afx/document.h"

#include <cstdio>

#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/view.h"
#include "afx/winapp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {
// The file's name without its folder (either separator).
CString fileTitle(const CString& path) {
    // ReverseFind gives -1 when there is no separator, so slash + 1 is 0 and the whole name comes
    // back. For "a/b\c.txt" the larger of 1 and 3 is taken, leaving "c.txt".
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}
}  // namespace

CDocument::~CDocument() {
    // Views outliving their document forget it.
    for (POSITION pos = GetFirstViewPosition(); pos;) GetNextView(pos)->m_pDocument = nullptr;
    // The template must forget the document before it is gone, or it would later close or delete a
    // dangling pointer.
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

// ---- names ----------------------------------------------------------------

void CDocument::SetTitle(LPCSTR title) {
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR pathName, BOOL addToMRU) {
    m_strPathName = pathName;
    SetTitle(fileTitle(m_strPathName));
    if (addToMRU)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

// ---- views ------------------------------------------------------------------

void CDocument::AddView(CView* view) {
    if (view->m_pDocument == this) return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    POSITION pos = m_viewList.Find(view);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    // May delete this document through OnCloseDocument, so no member can be touched after it.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // The last view gone closes an auto-delete document.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::UpdateFrameCounts() {
    // Number the frames (":1", ":2") when the document shows in several.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CFrameWnd* frame = GetNextView(pos)->GetParentFrame();
        // A split frame with several views of the document is counted once.
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
    }
    // A single frame gets 0; two frames get 1 and 2, in the order of their first views.
    int number = frames.size() > 1 ? 1 : 0;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = number ? number++ : 0;
        frame->m_nIdleFlags |= CFrameWnd::idleTitle;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

// ---- life cycle -------------------------------------------------------------

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and hands it to ReleaseFile, which closes and deletes it. Null
// means the open failed and error holds the reason.
CFile* CDocument::GetFile(LPCSTR fileName, UINT openFlags, CFileException* error) {
    auto* file = new CFile;
    if (!file->Open(fileName, openFlags, error)) {
        delete file;
        return nullptr;
    }
    return file;
}

void CDocument::ReleaseFile(CFile* file, BOOL abort) {
    // Close can throw, and then the delete is not reached; the catch blocks of loading and saving
    // call again with abort set, which frees the file without throwing.
    if (abort)
        file->Abort();
    else
        file->Close();
    delete file;
}

BOOL CDocument::OnOpenDocument(LPCSTR pathName) {
    CFileException error;
    CFile* file = GetFile(pathName, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (!file) {
        ReportSaveLoadException(pathName, &error, FALSE, 0);
        return FALSE;
    }
    // Comes after the open, so a file that cannot be opened leaves the old contents and flag
    // untouched; CSingleDocTemplate depends on this order.
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while loading
    try {
        // If Serialize throws, unwinding destroys ar before the handler runs; bNoFlushOnDelete
        // keeps its destructor from flushing.
        CArchive ar(file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        ReleaseFile(file, FALSE);
    } catch (CException* e) {
        ReleaseFile(file, TRUE);
        DeleteContents();
        ReportSaveLoadException(pathName, e, FALSE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR pathName) {
    // Written beside the target and moved over it only when complete, so a
    // failed save leaves the old file as it was.
    CString partial = CString(pathName) + ".saving";
    CFileException error;
    CFile* file = GetFile(partial, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error);
    if (!file) {
        // The user is told about the requested file, not the temporary one.
        error.m_strFileName = pathName;
        ReportSaveLoadException(pathName, &error, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive ar(file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        ReleaseFile(file, FALSE);
    } catch (CException* e) {
        ReleaseFile(file, TRUE);
        ::remove(partial);
        ReportSaveLoadException(pathName, e, TRUE, 0);
        e->Delete();
        return FALSE;
    }
    if (::rename(partial, pathName) != 0) {
        ::remove(partial);
        CFileException failed(CFileException::OsErrorToException(errno), errno, pathName);
        ReportSaveLoadException(pathName, &failed, TRUE, 0);
        return FALSE;
    }
    // Cleared only after the rename, so a failed save leaves the document marked as modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR, CException* e, BOOL, UINT) {
    if (e) e->ReportError();
}

void CDocument::OnCloseDocument() {
    // Keep the document alive while its frames go, whatever they do.
    BOOL autoDelete = m_bAutoDelete;
    // With the flag off, removing the last view does not start a second OnCloseDocument from
    // within this one.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view that survived its frame leaves the document anyway.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Callers must treat the document as gone after this call when m_bAutoDelete is set.
    if (m_bAutoDelete) delete this;
}

// ---- closing and saving ---------------------------------------------------

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : fileTitle(m_strPathName);
    CString prompt;
    prompt.Format("Save changes to %s?", name.GetString());
    // Yes counts as agreement only if the save succeeds, so a failed save or a cancelled file
    // dialog also stops the close. No drops the changes.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDCANCEL: return FALSE;
        case IDYES: return DoFileSave();
        default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
    // Another frame showing this document keeps it open without asking.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CFrameWnd* other = GetNextView(pos)->GetParentFrame();
        if (other && other != frame) return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(LPCSTR pathName, BOOL replace) {
    CString target = pathName ? pathName : "";
    if (target.IsEmpty()) {
        // The dialog starts from the current path, or from the title of a document that has none.
        target = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(target, 0, 0, FALSE, m_pDocTemplate)) return FALSE;
    }
    if (!OnSaveDocument(target)) return FALSE;
    // With replace off the file is written as a copy and the document keeps its path and title.
    if (replace) SetPathName(target);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    if (m_strPathName.IsEmpty()) return DoSave(nullptr);
    return DoSave(m_strPathName);
}

HMENU CDocument::GetDefaultMenu() { return nullptr; }
HACCEL CDocument::GetDefaultAccelerator() { return nullptr; }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
