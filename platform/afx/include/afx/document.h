#pragma once
// Documents: the data behind one or more views. A document is made by its
// template, reads and writes itself with Serialize through a CArchive, and
// closes (deleting itself when m_bAutoDelete) when its last view goes.
#include "afx/archive.h"
#include "afx/cmdtarget.h"
#include "afx/collections.h"
#include "afx/file.h"

class CView;
class CFrameWnd;
class CDocTemplate;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    ~CDocument() override;

    // ---- names ----------------------------------------------------------------
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path, the title (the file's name) and, when addToMRU, the
    // application's recent-file list.
    virtual void SetPathName(LPCSTR pathName, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // ---- modified flag ------------------------------------------------------
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // ---- views ------------------------------------------------------------------
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& pos) const { return static_cast<CView*>(m_viewList.GetNext(pos)); }
    // Calls OnUpdate of every view except `sender`.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    virtual void OnChangedViewList();
    // Sends the frames' title updates after a name change.
    virtual void UpdateFrameCounts();

    // ---- life cycle -------------------------------------------------------
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR pathName);
    virtual BOOL OnSaveDocument(LPCSTR pathName);
    // Destroys every frame showing the document, then deletes it when
    // m_bAutoDelete.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void ReportSaveLoadException(LPCSTR pathName, CException* e, BOOL saving, UINT defaultPromptId);
    virtual CFile* GetFile(LPCSTR fileName, UINT openFlags, CFileException* error);
    virtual void ReleaseFile(CFile* file, BOOL abort);

    // ---- closing and saving ---------------------------------------------------
    // FALSE when the user cancels. Asks "Save changes to <title>?" with
    // Yes/No/Cancel when the document is modified.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame);
    // Saves under `pathName`, or asks for a name when NULL (or replace).
    virtual BOOL DoSave(LPCSTR pathName, BOOL replace = TRUE);
    // Saves under the current path, asking for one when there is none.
    virtual BOOL DoFileSave();
    virtual HMENU GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();

    // The document first, then its template.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    CDocument() = default;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;

    friend class CDocTemplate;

    DECLARE_MESSAGE_MAP()
};
